#include "platform/webview/PageSite.h"

#include <gtest/gtest.h>

#include <string>

using kwibo::platform::PageSite;

TEST(PageSiteTest, OnlyTheSameSchemeHostAndPortAreOnTheSite)
{
    const auto site = PageSite::of("https://www.kwibo.example/lostpassword?market=nl");
    ASSERT_TRUE(site.has_value());
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://www.kwibo.example/lostpassword", true},
        {"https://WWW.Kwibo.Example/reset#done", true},
        {"HTTPS://www.kwibo.example:443/", true},
        {"https://www.kwibo.example./", true},
        {"https://user@www.kwibo.example/", true},
        {"about:blank", true},
        {"about:srcdoc", true},
        {"http://www.kwibo.example/lostpassword", false},
        {"https://www.kwibo.example:8443/", false},
        {"https://kwibo.example/", false},
        {"https://www.kwibo.example.evil.test/", false},
        {"https://www.kwibo.example@evil.test/", false},
        {"https://evil.test/?https://www.kwibo.example/", false},
        {"https://evil.test\\@www.kwibo.example/", false},
        {"https://www.kwibo.example:0/", false},
        {"https://www.kwibo.example:99999/", false},
        {"https://www.kwibo.example:44x/", false},
        {"ws://www.kwibo.example/", false},
        {"javascript:alert(1)", false},
        {"data:text/html,<p>", false},
        {"about:config", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(site->allows(c.url), c.allowed) << c.url;
    }

    const auto local = PageSite::of("http://[::1]:8080/page");
    ASSERT_TRUE(local.has_value());
    EXPECT_TRUE(local->allows("http://[::1]:8080/other"));
    EXPECT_FALSE(local->allows("http://[::1]/other"));
    EXPECT_FALSE(local->allows("https://[::1]:8080/other"));

    for (const char* none : {"", "ftp://host/", "https://", "https:///path", "mailto:a@b", "https://[::1/"}) {
        EXPECT_FALSE(PageSite::of(none).has_value()) << none;
    }
}

TEST(PageSiteTest, DebugLinesLeaveOutWhatAFormMayCarry)
{
    struct Case {
        const char* url;
        const char* redacted;
    };
    const Case cases[] = {
        {"http://evil.test/collect?email=parent%40example.test#x", "http://evil.test/collect"},
        {"https://user:secret@evil.test:8443/a/b?q", "https://evil.test:8443/a/b"},
        {"http://user@evil.test", "http://evil.test"},
        {"data:text/html;base64,PHA+", "data:"},
        {"no address at all", "(not an address)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PageSite::redacted(c.url), c.redacted) << c.url;
    }
}
