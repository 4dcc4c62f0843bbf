/*
 * Checks how the command line becomes runtime options or a refusal. StartOptions::parse() either
 * leaves the exit code empty, and runtimeOptions() then carries the choices on, or sets an exit
 * code with a message. One table covers both outcomes; the later tests follow accepted values into
 * the runtime.
 */
#include "app/StartOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kwibo {
namespace {

struct Case {
    std::vector<std::string> args;
    int exitCode; // -1: starts
    // A piece the message must contain; not looked at when the case starts.
    const char* messagePart;
};

class StartOptionsCases : public ::testing::TestWithParam<Case> {};

TEST_P(StartOptionsCases, StartOrRefuseWithAClearMessage)
{
    const Case& c = GetParam();
    const StartOptions parsed = StartOptions::parse(c.args);
    if (c.exitCode < 0) {
        EXPECT_FALSE(parsed.exitCode.has_value()) << parsed.message;
        return;
    }
    ASSERT_TRUE(parsed.exitCode.has_value());
    EXPECT_EQ(*parsed.exitCode, c.exitCode);
    EXPECT_NE(parsed.message.find(c.messagePart), std::string::npos) << parsed.message;
}

// Accepted values stand beside refused ones to fix the limits: 320 wide starts, 319 is too narrow.
// A negative width counts as malformed, not as narrow, and --help ends with code 0 where the
// refusals give 2.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, StartOptionsCases,
    ::testing::Values(Case{{}, -1, ""}, Case{{"--size", "320x480"}, -1, ""}, Case{{"--size", "1536x2048"}, -1, ""},
                      Case{{"--size", "319x480"}, 2, "too narrow"}, Case{{"--size", "0x480"}, 2, "too narrow"},
                      Case{{"--size", "640"}, 2, "WIDTHxHEIGHT"}, Case{{"--size", "-640x960"}, 2, "WIDTHxHEIGHT"},
                      Case{{"--size", "640x960x2"}, 2, "WIDTHxHEIGHT"}, Case{{"--size"}, 2, "needs"},
                      Case{{"--size", "640x100"}, 2, "outside"}, Case{{"--size", "99999x960"}, 2, "outside"},
                      Case{{"--api-url", "http://127.0.0.1:1/"}, 2, "https"},
                      Case{{"--api-url", "https://127.0.0.1:8443/"}, -1, ""},
                      Case{{"--ca-file", "/nonexistent/ca.pem"}, 2, "not a readable file"},
                      Case{{"--quit-after-frames", "0"}, 2, "at least 1"}, Case{{"--frobnicate"}, 2, "unknown option"},
                      Case{{"--help"}, 0, "usage: kwibo"}));

TEST(StartOptionsTest, ScreenSizeLinkAndOverridesReachTheRuntime)
{
    const auto parsed = StartOptions::parse(
        {"--size", "1080x1920", "--api-url", "https://127.0.0.1:8443", "kwibo://{\"child_id\":7}", "second"});
    ASSERT_FALSE(parsed.exitCode);
    const platform::RuntimeOptions runtime = parsed.runtimeOptions();
    EXPECT_EQ(runtime.pixelWidth, 1080);
    EXPECT_EQ(runtime.pixelHeight, 1920);
    // Stage scale 3 shows the 2x assets.
    EXPECT_FLOAT_EQ(runtime.stageScale, 3.0f);
    EXPECT_FLOAT_EQ(runtime.assetScale, 2.0f);
    // The closing slash is added when the address comes without one.
    EXPECT_EQ(runtime.apiUrl.value_or(""), "https://127.0.0.1:8443/");
    // Arguments that are no options pass through in their order.
    EXPECT_EQ(runtime.launchArguments, (std::vector<std::string>{"kwibo://{\"child_id\":7}", "second"}));
}

TEST(StartOptionsTest, DefaultsToATallPhone)
{
    // No arguments at all; the scale is 640 / 320 = 2.
    const auto runtime = StartOptions::parse(std::vector<std::string>{}).runtimeOptions();
    EXPECT_EQ(runtime.pixelWidth, 640);
    EXPECT_EQ(runtime.pixelHeight, 1136);
    EXPECT_FLOAT_EQ(runtime.stageScale, 2.0f);
}

} // namespace
} // namespace kwibo
