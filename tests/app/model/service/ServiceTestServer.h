#pragma once

#include "loopback/LoopbackServer.h"
#include "loopback/TestCertificates.h"
#include "platform/http/HttpClient.h"
#include "support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace kwibo::testing {

using loopback::LoopbackServer;
using loopback::TestCertificates;

// A loopback HTTPS server standing in for the web API, and a fresh runtime
// per test whose HTTP client trusts its test CA, with limits short enough
// that a stalled server ends a test within about a second, and whose API URL
// is the server's.
class ServiceServerTest : public RuntimeFixture {
protected:
    static void SetUpTestSuite() { certs_ = std::make_unique<TestCertificates>(); }
    static void TearDownTestSuite() { certs_.reset(); }

    void SetUp() override
    {
        caFile_ = certs_->caFile();
        apiUrl_ = server_.url("/");
        RuntimeFixture::SetUp();
    }

    HarnessOptions harnessOptions() const override
    {
        return HarnessOptions().client(HarnessOptions::quickClient(caFile_)).webApi(apiUrl_);
    }

    // A fresh runtime whose client trusts `caFile` (the store starts empty).
    void useClient(const std::string& caFile)
    {
        caFile_ = caFile;
        restart();
    }
    // A fresh runtime whose API URL is `baseUrl` (the store starts empty).
    void useApiUrl(const std::string& baseUrl)
    {
        apiUrl_ = baseUrl;
        restart();
    }

    // Runs frames, which poll the runtime's client as in the app, until
    // `done` or the deadline.
    bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(5))
    {
        return harness().runUntil(done, timeout);
    }

    // Runs frames until nothing is pending, so late events of a request show.
    void drain(std::chrono::milliseconds timeout = std::chrono::seconds(5))
    {
        pumpUntil([this] { return !runtime().http().hasPending(); }, timeout);
    }

    static inline std::unique_ptr<TestCertificates> certs_;
    LoopbackServer server_{certs_->serverCertFile(), certs_->serverKeyFile()};

private:
    std::string caFile_;
    std::string apiUrl_;
};

} // namespace kwibo::testing
