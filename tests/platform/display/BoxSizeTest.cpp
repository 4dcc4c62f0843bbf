/*
 * Feeds BoxSize negative, NaN and infinite sizes under both refusal modes, and checks that each
 * becomes zero, that setters report only real changes and that only the Logged mode writes to the
 * capture.
 */
#include "platform/display/BoxSize.h"

#include "platform/debug/DebugCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kwibo::platform {
namespace {

TEST(BoxSizeTest, RefusedSizesBecomeZeroAndOnlyChangesCount)
{
    for (const auto refusal : {BoxSize::Refusal::Logged, BoxSize::Refusal::Silent}) {
        DebugCapture capture;
        BoxSize size(-1.0f, std::numeric_limits<float>::quiet_NaN(), refusal);
        EXPECT_EQ(size.width(), 0.0f);
        EXPECT_EQ(size.height(), 0.0f);
        EXPECT_TRUE(size.set(10.0f, 20.0f));
        EXPECT_FALSE(size.set(10.0f, 20.0f)) << "the same size again is no change";
        EXPECT_TRUE(size.setWidth(std::numeric_limits<float>::infinity()));
        EXPECT_EQ(size.width(), 0.0f);
        EXPECT_EQ(size.height(), 20.0f);
        EXPECT_FALSE(size.setHeight(20.0f));
        EXPECT_TRUE(size.setHeight(0.0f));
        EXPECT_EQ(size.bounds().width, 0.0f);
        // Three refusals were made: the -1 width and NaN height at construction, then the infinite
        // width; a plain 0 is accepted unlogged.
        EXPECT_EQ(capture.lines().size(), refusal == BoxSize::Refusal::Logged ? 3u : 0u);
    }
}

} // namespace
} // namespace kwibo::platform
