/*
 * Compares the easing curves with values worked out by hand and checks that their ends are exact.
 * A table of cases feeds one parameterised test, and a second test loops over the curves at 0 and
 * 1.
 */
#include "platform/tween/Easing.h"

#include <gtest/gtest.h>

namespace kwibo::platform {
namespace {

// One point on one curve; the name serves only to identify the case in a failure message.
struct EasingCase {
    const char* name;
    EasingFunction fn;
    double t;
    double expected;
};

class EasingValues : public ::testing::TestWithParam<EasingCase> {};

TEST_P(EasingValues, MatchKnownValues)
{
    const auto& c = GetParam();
    EXPECT_NEAR(c.fn(c.t), c.expected, 1e-12) << c.name << " at " << c.t;
}

INSTANTIATE_TEST_SUITE_P(Curves, EasingValues,
                         ::testing::Values(EasingCase{"linear", &Easing::linear, 0.3, 0.3},
                                           EasingCase{"easeOutQuad", &Easing::easeOutQuad, 0.5, 0.75},
                                           EasingCase{"easeInQuad", &Easing::easeInQuad, 0.5, 0.25},
                                           EasingCase{"easeInOutQuad", &Easing::easeInOutQuad, 0.25, 0.125},
                                           EasingCase{"easeInOutQuad", &Easing::easeInOutQuad, 0.75, 0.875},
                                           EasingCase{"easeOutExpo", &Easing::easeOutExpo, 0.5, 0.96875},
                                           EasingCase{"easeOutExpo", &Easing::easeOutExpo, 0.1, 0.5},
                                           EasingCase{"easeInOutExpo", &Easing::easeInOutExpo, 0.25, 0.015625},
                                           EasingCase{"easeInOutExpo", &Easing::easeInOutExpo, 0.5, 0.5},
                                           EasingCase{"easeInOutExpo", &Easing::easeInOutExpo, 0.75, 0.984375},
                                           EasingCase{"easeOutBounce", &Easing::easeOutBounce, 0.2, 0.3025},
                                           EasingCase{"easeOutBounce", &Easing::easeOutBounce, 0.5, 0.765625},
                                           EasingCase{"easeOutBounce", &Easing::easeOutBounce, 0.8, 0.94},
                                           EasingCase{"easeOutBounce", &Easing::easeOutBounce, 0.95, 0.98453125},
                                           EasingCase{"default", &Easing::defaultEasing, 0.5, 0.75}));

// The ends are compared without tolerance. The plain exponential formula gives 1 - 2^-10 =
// 0.9990234375 at t = 1, so the exponential curves have to treat their ends separately.
TEST(Easing, EveryCurveStartsAtZeroAndEndsExactlyAtOne)
{
    for (EasingFunction fn :
         {&Easing::linear, &Easing::easeInQuad, &Easing::easeOutQuad, &Easing::easeInOutQuad, &Easing::easeOutExpo,
          &Easing::easeInOutExpo, &Easing::easeOutBounce, &Easing::defaultEasing}) {
        EXPECT_EQ(fn(0.0), 0.0);
        EXPECT_EQ(fn(1.0), 1.0);
    }
}

} // namespace
} // namespace kwibo::platform
