#include "platform/debug/DebugCapture.h"

#include "platform/debug/DebugConsole.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kwibo::platform {
namespace {

// A capture inside another (a fixture's and a test's own) takes the lines
// while it lives; once it goes, the outer one hears them again, and after
// both whatever sink was there before gets them.
TEST(DebugCaptureTest, NestedCapturesPutBackTheSinkTheyFound)
{
    std::vector<std::string> before;
    auto original = DebugConsole::setSink([&before](std::string_view text) { before.emplace_back(text); });
    {
        DebugCapture outer;
        DebugConsole::line("to the outer");
        {
            DebugCapture inner;
            DebugConsole::line("to the inner");
            EXPECT_EQ(inner.lines(), std::vector<std::string>{"to the inner"});
        }
        DebugConsole::line("to the outer again");
        EXPECT_EQ(outer.lines(), (std::vector<std::string>{"to the outer", "to the outer again"}));
        EXPECT_TRUE(outer.contains("again"));
        EXPECT_FALSE(outer.contains("inner"));
    }
    DebugConsole::line("after both");
    EXPECT_EQ(before, std::vector<std::string>{"after both"});

    // setSink gives back the sink it replaced: here the test's own.
    const auto replaced = DebugConsole::setSink(std::move(original));
    ASSERT_TRUE(replaced);
    replaced("handed back");
    EXPECT_EQ(before.back(), "handed back");
}

} // namespace
} // namespace kwibo::platform
