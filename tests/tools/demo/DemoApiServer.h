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

#include <algorithm>
#include <cctype>
#include <chrono>
#include <memory>
#include <string>

namespace kwibo::testing {

// The demo web API as the demo server runs it: its own CA in a state folder
// (made once per test run), a fresh coupon log file, a loopback HTTPS
// server. Its clients trust the demo CA and nothing else.
class DemoApiServer {
public:
    explicit DemoApiServer(demo::DemoWebApi::Settings settings = {}) { restart(std::move(settings)); }
    DemoApiServer(const DemoApiServer&) = delete;
    DemoApiServer& operator=(const DemoApiServer&) = delete;
    ~DemoApiServer()
    {
        api_.reset();
        coupons_.reset();
        std::filesystem::remove(couponFile());
    }

    // A fresh server and API; the coupon log file carries on.
    void restart(demo::DemoWebApi::Settings settings)
    {
        api_.reset();
        coupons_.reset();
        coupons_ = std::make_unique<demo::CouponLog>(couponFile());
        api_ = std::make_unique<demo::DemoWebApi>(shared().certs.serverCertFile(), shared().certs.serverKeyFile(), 0,
                                                  family_, *coupons_, std::move(settings));
    }

    const demo::DemoFamily& family() const { return family_; }
    demo::CouponLog& coupons() { return *coupons_; }
    std::string url(const std::string& path) const { return api_->server().url(path); }
    std::filesystem::path couponFile() const { return folder_ / "coupons.jsonl"; }
    static std::string caFile() { return shared().certs.caFile(); }

    static platform::HttpClientConfig clientConfig()
    {
        platform::HttpClientConfig config;
        config.caBundle = caFile();
        config.connectTimeout = std::chrono::milliseconds(2000);
        config.lowSpeedTime = std::chrono::seconds(2);
        config.totalTimeout = std::chrono::milliseconds(5000);
        return config;
    }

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
        const auto same = [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); };
        for (const auto& [key, value] : log.headers) {
            if (key.size() == name.size() && std::equal(key.begin(), key.end(), name.begin(), same)) {
                return value;
            }
        }
        return {};
    }

private:
    struct Shared {
        loopback::TempDirectory folder;
        demo::DemoCertificates certs{folder / "state"};
    };
    // Making a CA takes a moment; every test of a run shares one.
    static Shared& shared()
    {
        static Shared s;
        return s;
    }

    const demo::DemoFamily family_ = demo::DemoFamily::standard();
    loopback::TempDirectory folder_;
    std::unique_ptr<demo::CouponLog> coupons_;
    std::unique_ptr<demo::DemoWebApi> api_;
};

} // namespace kwibo::testing
