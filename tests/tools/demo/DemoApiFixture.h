#pragma once

#include "demo/CouponLog.h"
#include "demo/DemoCertificates.h"
#include "demo/DemoFamily.h"
#include "demo/DemoWebApi.h"
#include "loopback/TempDirectory.h"
#include "platform/http/HttpClient.h"
#include "platform/http/HttpTestSupport.h"
#include "support/HttpPump.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

namespace kwibo::testing {

// The demo web API as the demo server runs it: its own CA in a fresh state
// folder, a coupon log file beside it, a loopback HTTPS server. Clients
// trust the demo CA and nothing else.
class DemoApiFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder_ = std::make_unique<loopback::TempDirectory>();
        certs_ = std::make_unique<demo::DemoCertificates>(folder_->path() / "state");
    }
    static void TearDownTestSuite()
    {
        certs_.reset();
        folder_.reset();
    }

    void SetUp() override { start({}); }

    // A fresh server and API (the coupon log file carries on).
    void start(demo::DemoWebApi::Settings settings)
    {
        api_.reset();
        coupons_.reset();
        coupons_ = std::make_unique<demo::CouponLog>(couponFile());
        api_ = std::make_unique<demo::DemoWebApi>(certs_->serverCertFile(), certs_->serverKeyFile(), 0,
                                                  demo::DemoFamily::standard(), *coupons_, std::move(settings));
    }

    void TearDown() override
    {
        api_.reset();
        coupons_.reset();
        std::filesystem::remove(couponFile());
    }

    static platform::HttpClientConfig clientConfig()
    {
        platform::HttpClientConfig config;
        config.caBundle = certs_->caFile();
        config.connectTimeout = std::chrono::milliseconds(2000);
        config.lowSpeedTime = std::chrono::seconds(2);
        config.totalTimeout = std::chrono::milliseconds(5000);
        return config;
    }

    std::string url(const std::string& path) const { return api_->server().url(path); }
    static std::filesystem::path couponFile() { return folder_->path() / "coupons.jsonl"; }

    // One request to its end, through `client` (whose cookies it keeps).
    static RequestLog run(platform::HttpClient& client, const std::shared_ptr<platform::HttpRequest>& request)
    {
        auto log = record(*request);
        EXPECT_TRUE(pumpUntil(client, [&] { return log->ended(); })) << request->url();
        return *log;
    }
    RequestLog post(platform::HttpClient& client, const std::string& path, const platform::FormFields& fields = {})
    {
        return run(client, client.post(url(path), fields));
    }
    RequestLog get(platform::HttpClient& client, const std::string& path) { return run(client, client.get(url(path))); }

    // A client with a live session of the demo parent.
    std::unique_ptr<platform::HttpClient> loggedInClient()
    {
        auto client = std::make_unique<platform::HttpClient>(clientConfig());
        const auto& parent = family_.parent();
        const auto reply = post(*client, "/login", {{"username", parent.username}, {"password", parent.password}});
        EXPECT_EQ(reply.responseStatus, 200);
        return client;
    }

    static std::string header(const RequestLog& log, const std::string& name)
    {
        for (const auto& [key, value] : log.headers) {
            if (key.size() == name.size() && std::equal(key.begin(), key.end(), name.begin(),
                                                        [](char a, char b) { return tolower(a) == tolower(b); })) {
                return value;
            }
        }
        return {};
    }

    const demo::DemoFamily family_ = demo::DemoFamily::standard();
    static inline std::unique_ptr<loopback::TempDirectory> folder_;
    static inline std::unique_ptr<demo::DemoCertificates> certs_;
    std::unique_ptr<demo::CouponLog> coupons_;
    std::unique_ptr<demo::DemoWebApi> api_;
};

} // namespace kwibo::testing
