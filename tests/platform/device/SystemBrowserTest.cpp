/*
 * Checks which links the system browser agrees to open and how it starts the real launcher. The
 * first tests use a fake browser that records the links handed to it, so nothing is launched. The
 * last one puts its own xdg-open script first on PATH, waits for the script's output file and then
 * for the finished child to be reaped.
 */
#include "platform/device/SystemBrowser.h"

#include "loopback/TempDirectory.h"
#include "platform/debug/DebugCapture.h"
#include "support/FakeBrowser.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

using namespace kwibo::platform;

namespace {

class SystemBrowserTest : public ::testing::Test {
protected:
    SystemBrowser system;
    // Is constructed with system, and opened refers into this object, so the three members must
    // stay in this order.
    kwibo::testing::FakeBrowser browser{system};
    std::vector<std::string>& opened = browser.opened;
};

} // namespace

TEST_F(SystemBrowserTest, RefusesAnythingButPlainWebLinks)
{
    // The case with the zero byte passes its length of 23, since a plain C string would end before
    // that byte. The last one puts eight characters of scheme in front of kMaxUrlLength more, so
    // it is over the limit.
    const std::string cases[] = {
        "",
        "javascript:alert(1)",
        "file:///etc/passwd",
        "ftp://example.test/x",
        "http:/x",
        "https://",
        "https:///path",
        "https://?q=1",
        "https://#x",
        "https://exa mple.test/",
        "https://example.test/a b",
        " https://example.test/",
        "https://example.test/\n",
        "https://example.test/\r\nX: y",
        "https://example.test/\t",
        std::string("https://example.test/\0x", 23),
        "https://example.test/\x7f",
        "https://ex\xc3\xa4mple.test/",
        "https://trusted.test@elsewhere.test/",
        "https://example.test:99999/",
        "https://example.test:8a/",
        "https://example.test:/",
        "https://exa<mple.test/",
        "https://[::1/",
        "https://[]/",
        "mailto:someone@example.test",
        "httpx://example.test",
        "//example.test/",
        "-https://example.test/",
        "https://" + std::string(SystemBrowser::kMaxUrlLength, 'a'),
    };
    for (const auto& url : cases) {
        DebugCapture capture;
        EXPECT_FALSE(system.open(url)) << url;
        EXPECT_EQ(capture.lines().size(), 1u) << url;
        // The refused link is not echoed into the debug output.
        if (url.size() > 12) {
            EXPECT_FALSE(capture.contains(url)) << url;
        }
    }
    EXPECT_TRUE(opened.empty());
}

TEST_F(SystemBrowserTest, OpensHttpAndHttpsLinksUnchanged)
{
    const std::vector<std::string> cases = {
        "HTTP://Example.test/a?b=c",
        "http://example.test",
        "hTTpS://example.test:8443/path#frag",
        "https://play.example.test/store/apps/details?id=com.example.app",
        "https://apps.example.test/nl/app/kwibo/id123456?mt=8",
        "http://[::1]:8080/",
        "https://127.0.0.1/a%20b",
        "https://example.test/$(touch${IFS}x);rm'\"`",
    };
    DebugCapture capture;
    for (const auto& url : cases) {
        EXPECT_TRUE(system.open(url)) << url;
    }
    // Comparing with the input list shows that order, letter case and shell characters all arrive
    // as given.
    EXPECT_EQ(opened, cases);
    EXPECT_TRUE(capture.lines().empty());

    // When the launch itself fails, open() returns false for a good link too.
    browser.succeeds = false;
    EXPECT_FALSE(system.open("https://example.test/"));
}

// The real launcher, with a stand-in xdg-open first on PATH that writes its
// arguments to a file.
TEST(SystemBrowserLaunch, StartsXdgOpenWithTheLinkAsItsOnlyArgumentAndReapsIt)
{
    namespace fs = std::filesystem;
    const kwibo::loopback::TempDirectory temp;
    const fs::path& dir = temp.path();
    const fs::path out = dir / "args.txt";
    const fs::path script = dir / "xdg-open";
    {
        std::ofstream file(script);
        // Writes the argument count and the first argument to a temporary name and then renames
        // it, so the file waited for below appears complete and not half written.
        file << "#!/bin/sh\n{ echo \"$#\"; printf '%s\\n' \"$1\"; } > \"$KWIBO_TEST_BROWSER_OUT.tmp\"\n"
                "mv \"$KWIBO_TEST_BROWSER_OUT.tmp\" \"$KWIBO_TEST_BROWSER_OUT\"\n";
    }
    fs::permissions(script, fs::perms::owner_all);

    const char* oldPath = std::getenv("PATH");
    const std::string savedPath = oldPath != nullptr ? oldPath : "/usr/bin:/bin";
    setenv("PATH", (dir.string() + ":" + savedPath).c_str(), 1);
    setenv("KWIBO_TEST_BROWSER_OUT", out.c_str(), 1);

    const std::string marker = (dir / "x").string();
    // If a shell expanded the link, touch would create the marker file. ${IFS} takes the place of
    // a space, which would get the link refused.
    const std::string url = "https://example.test/a;b&c|d$(touch${IFS}" + marker + ")`touch${IFS}" + marker + "`";
    SystemBrowser browser;
    const bool started = browser.open(url);
    // The environment goes back before the assertion, so a failed start does not leave it changed
    // for later tests.
    setenv("PATH", savedPath.c_str(), 1);
    unsetenv("KWIBO_TEST_BROWSER_OUT");
    ASSERT_TRUE(started);

    using namespace std::chrono;
    // One deadline of five seconds covers both waiting loops.
    const auto deadline = steady_clock::now() + seconds(5);
    while (!fs::exists(out) && steady_clock::now() < deadline) {
        std::this_thread::sleep_for(milliseconds(2));
    }
    std::ifstream result(out);
    std::stringstream text;
    text << result.rdbuf();
    EXPECT_EQ(text.str(), "1\n" + url + "\n");
    EXPECT_FALSE(fs::exists(marker)) << "the link went through a shell";

    // Later calls reap the finished child: in the end no child is left,
    // neither running nor a zombie. WNOWAIT looks without reaping.
    bool reaped = false;
    DebugCapture quiet;
    while (!reaped && steady_clock::now() < deadline) {
        // The empty link is refused, but the call still reaps children that have finished.
        EXPECT_FALSE(browser.open(""));
        siginfo_t info{};
        // waitid fails with ECHILD when the process has no children at all. While one is running
        // or waits to be reaped it returns 0, and the loop goes on.
        reaped = waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) == -1 && errno == ECHILD;
        if (!reaped) {
            std::this_thread::sleep_for(milliseconds(2));
        }
    }
    EXPECT_TRUE(reaped);
}
