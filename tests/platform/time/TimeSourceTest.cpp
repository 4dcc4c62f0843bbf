/*
 * Checks that the manual time source moves only forward and by finite amounts, and that the system
 * one starts near zero and does not run backwards.
 */
#include "platform/time/ManualTimeSource.h"
#include "platform/time/SystemTimeSource.h"

#include "platform/debug/DebugCapture.h"

#include <gtest/gtest.h>

#include <limits>

namespace kwibo::platform {
namespace {

TEST(ManualTimeSource, MovesOnlyForwardAndRefusesBadSteps)
{
    DebugCapture capture;
    ManualTimeSource time(5.0);
    EXPECT_TRUE(time.advance(0.5));
    EXPECT_TRUE(time.set(7.0));
    EXPECT_FALSE(time.set(6.0));
    EXPECT_FALSE(time.advance(-0.1));
    EXPECT_FALSE(time.advance(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(time.set(std::numeric_limits<double>::infinity()));
    EXPECT_EQ(time.now(), 7.0);
    // One line for each of the four refusals; the two accepted moves write none.
    EXPECT_EQ(capture.lines().size(), 4u);
}

TEST(SystemTimeSource, StartsNearZeroAndNeverGoesBack)
{
    SystemTimeSource time;
    double a = time.now();
    double b = time.now();
    EXPECT_GE(a, 0.0);
    EXPECT_LT(a, 1.0);
    EXPECT_GE(b, a);
}

} // namespace
} // namespace kwibo::platform
