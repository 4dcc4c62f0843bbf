#pragma once

#include "app/model/service/JSONWebService.h"
#include "app/model/service/WebserviceConstants.h"
#include "loopback/LoopbackServer.h"
#include "loopback/TestCertificates.h"
#include "platform/http/HttpClient.h"
#include "support/HttpPump.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kwibo::testing {

using loopback::LoopbackServer;
using loopback::TestCertificates;

// A loopback HTTPS server standing in for the web API, and the app's one
// HTTP client pointed at it, trusting its test CA, with limits short
// enough that a stalled server ends a test within about a second.
class ServiceServerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { certs_ = std::make_unique<TestCertificates>(); }
    static void TearDownTestSuite() { certs_.reset(); }

    void SetUp() override { useClient(certs_->caFile()); }
    void TearDown() override
    {
        JSONWebService::setHttpClient(nullptr);
        WebserviceConstants::setAPIURLOverride(std::nullopt);
    }

    static platform::HttpClientConfig fastConfig(const std::string& caFile)
    {
        platform::HttpClientConfig config;
        config.caBundle = caFile;
        config.connectTimeout = std::chrono::milliseconds(1000);
        config.lowSpeedTime = std::chrono::seconds(1);
        config.totalTimeout = std::chrono::milliseconds(3000);
        return config;
    }

    // A fresh shared client trusting `caFile`, aimed at the server.
    void useClient(const std::string& caFile)
    {
        JSONWebService::setHttpClient(std::make_shared<platform::HttpClient>(fastConfig(caFile)));
        WebserviceConstants::setAPIURLOverride(server_.url("/"));
    }

    // Polls the shared client the way the frame loop does, until `done` or
    // the deadline.
    static bool pumpUntil(const std::function<bool()>& done,
                          std::chrono::milliseconds timeout = std::chrono::seconds(5))
    {
        return testing::pumpUntil(JSONWebService::httpClient(), done, timeout);
    }

    // Polls until nothing is pending, so late events of a request show.
    static void drain(std::chrono::milliseconds timeout = std::chrono::seconds(5))
    {
        pumpUntil([] { return !JSONWebService::httpClient().hasPending(); }, timeout);
    }

    static inline std::unique_ptr<TestCertificates> certs_;
    LoopbackServer server_{certs_->serverCertFile(), certs_->serverKeyFile()};
};

} // namespace kwibo::testing
