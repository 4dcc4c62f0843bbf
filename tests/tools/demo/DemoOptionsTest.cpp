/*
 * Checks how DemoOptions turns a list of command-line arguments into settings or an error text. A
 * good line gives a filled result; a wrong one gives an empty result and puts its reason into the
 * string the caller passed in. The tests go from the defaults through both spellings of a value to
 * rejected input and the usage text, and they start no server.
 */
#include "demo/DemoOptions.h"

#include <gtest/gtest.h>

namespace kwibo::demo {
namespace {

TEST(DemoOptionsTest, DefaultsServeOnAnyPortFromTheBuildTree)
{
    std::string error;
    const auto options = DemoOptions::parse({}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->port, 0);
    EXPECT_EQ(options->stateDir, DemoOptions::defaultStateDir());
    EXPECT_EQ(options->stateDir.filename(), "demo");
    EXPECT_FALSE(options->couponLog);
    EXPECT_FALSE(options->forceUpdate);
    EXPECT_EQ(options->updateUrl, DemoOptions::DEFAULT_UPDATE_URL);
    EXPECT_FALSE(options->untilStdinCloses);
    EXPECT_FALSE(options->verbose);
}

TEST(DemoOptionsTest, EveryOptionInBothSpellings)
{
    std::string error;
    // Both lists must give the same settings: the first passes a value as the next argument, the
    // second after an equals sign.
    for (const auto& args :
         {std::vector<std::string>{"--port", "8443", "--state-dir", "/tmp/s", "--coupon-log", "c.jsonl",
                                   "--force-update", "--update-url", "https://kwibo.example/u", "--until-stdin-closes",
                                   "--verbose"},
          std::vector<std::string>{"--port=8443", "--state-dir=/tmp/s", "--coupon-log=c.jsonl", "--force-update",
                                   "--update-url=https://kwibo.example/u", "--until-stdin-closes", "--verbose"}}) {
        const auto options = DemoOptions::parse(args, error);
        ASSERT_TRUE(options) << error;
        EXPECT_EQ(options->port, 8443);
        EXPECT_EQ(options->stateDir, "/tmp/s");
        EXPECT_EQ(options->couponLog, "c.jsonl");
        EXPECT_TRUE(options->forceUpdate);
        EXPECT_EQ(options->updateUrl, "https://kwibo.example/u");
        EXPECT_TRUE(options->untilStdinCloses);
        EXPECT_TRUE(options->verbose);
    }
    // Asking for help is a successful parse with a flag set, so a caller has to look at the flag
    // before using the other values.
    const auto help = DemoOptions::parse({"--help"}, error);
    ASSERT_TRUE(help);
    EXPECT_TRUE(help->help);
}

TEST(DemoOptionsTest, WrongCommandLinesSayWhatIsWrong)
{
    const struct {
        std::vector<std::string> args;
        // Just a fragment of the message is matched. "80x" must not be read as 80, and "--port="
        // does have a value, an empty one, so it gets the range message instead of "needs a
        // value".
        const char* says;
    } cases[] = {
        {{"--port"}, "--port needs a value"},
        {{"--port", "65536"}, "0 to 65535"},
        {{"--port", "-1"}, "0 to 65535"},
        {{"--port", "80x"}, "0 to 65535"},
        {{"--port="}, "0 to 65535"},
        {{"--state-dir="}, "wants a path"},
        {{"--coupon-log"}, "needs a value"},
        {{"--update-url", "http://kwibo.example/u"}, "https://"},
        {{"--update-url", "https://"}, "https://"},
        {{"--update-url", "https://a b"}, "https://"},
        {{"--update-url", "https://x/\"><script>"}, "https://"},
        {{"--force-update=yes"}, "takes no value"},
        {{"--prot", "1"}, "unknown option"},
        {{"8443"}, "unknown option"},
    };
    for (const auto& c : cases) {
        // A fresh string for each row, so the message of an earlier row cannot satisfy the search.
        std::string error;
        EXPECT_FALSE(DemoOptions::parse(c.args, error)) << c.args[0];
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(DemoOptionsTest, UsageNamesEveryOptionAndTheOutputLines)
{
    const auto usage = DemoOptions::usage();
    // The last three words are not options; they stand for the output lines.
    for (const char* word : {"--port", "--state-dir", "--coupon-log", "--force-update", "--update-url",
                             "--until-stdin-closes", "--verbose", "api-url", "ca-file", "ready"}) {
        EXPECT_NE(usage.find(word), std::string::npos) << word;
    }
}

} // namespace
} // namespace kwibo::demo
