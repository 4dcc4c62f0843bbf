#pragma once

// A world's test against a loopback HTTPS server with the fake web API:
// the suite's certificates, the server and the runtime options whose
// client trusts it and whose API URL is its own.

#include "harness/HarnessOptions.h"
#include "loopback/FakeWebApi.h"
#include "loopback/LoopbackServer.h"
#include "loopback/TestCertificates.h"
#include "platform/runtime/RuntimeOptions.h"

#include <gtest/gtest.h>

#include <memory>

namespace kwibo::testing {

class ShellServerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { certs_ = std::make_unique<loopback::TestCertificates>(); }
    static void TearDownTestSuite() { certs_.reset(); }

    // For the world: held replies may wait for the test's frames.
    platform::RuntimeOptions serverRuntime() const
    {
        return HarnessOptions()
            .client(HarnessOptions::patientClient(certs_->caFile()))
            .webApi(server_.url("/"))
            .runtime;
    }

    static inline std::unique_ptr<loopback::TestCertificates> certs_;
    loopback::LoopbackServer server_{certs_->serverCertFile(), certs_->serverKeyFile()};
    loopback::FakeWebApi api_{server_};
};

} // namespace kwibo::testing
