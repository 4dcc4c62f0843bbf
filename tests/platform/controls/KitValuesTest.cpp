/*
 * Checks which numbers the kit's setters accept and that a refused one leaves the old value in
 * place and writes one debug line. The first test runs a table of setter, getter, good and bad
 * value over a fresh KitButton per row. The second covers odd-looking values that are accepted,
 * then calls the KitValues checks directly. DebugCapture collects the lines, so the place where it
 * is created decides which calls are counted.
 */
#include "platform/controls/KitValues.h"

#include "platform/controls/Callout.h"
#include "platform/controls/KitButton.h"
#include "platform/debug/DebugCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace kwibo::platform {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

bool same(float a, float b)
{
    // NaN is unequal to itself, so a plain == would fail for a property that holds NaN.
    return (std::isnan(a) && std::isnan(b)) || a == b;
}

// One numeric property of the kit's button (and the control base under it):
// a good value, then a bad one that must be refused.
struct SetterCase {
    const char* label;
    // std::function takes the member function pointers and the lambda alike, with the button as
    // first argument.
    std::function<void(KitButton&, float)> set;
    std::function<float(const KitButton&)> get;
    float good;
    float bad;
};

TEST(KitValuesTest, EveryButtonSetterRefusesABadValueWithOneLineAndKeepsTheOldOne)
{
    const SetterCase cases[] = {
        {"width negative", &KitButton::setWidth, &KitButton::explicitWidth, 40, -1},
        {"height infinite", &KitButton::setHeight, &KitButton::explicitHeight, 40, kInf},
        {"minWidth NaN", &KitButton::setMinWidth, &KitButton::minWidth, 10, kNaN},
        {"maxHeight negative", &KitButton::setMaxHeight, &KitButton::maxHeight, 90, -2},
        {"paddingTop negative", &KitButton::setPaddingTop, &KitButton::paddingTop, 4, -4},
        {"paddingLeft infinite", &KitButton::setPaddingLeft, &KitButton::paddingLeft, 4, kInf},
        {"padding negative",
         [](KitButton& b, float v) {
             // Only the second side varies, the one paddingRight() reads back. One bad side gets
             // the call refused, still with a single line.
             b.setPadding(Insets{1, v, 1, 1});
         },
         &KitButton::paddingRight, 3, -3},
        {"labelWidth negative", &KitButton::setLabelWidth, &KitButton::labelWidth, 50, -5},
        {"iconGap negative", &KitButton::setIconGap, &KitButton::iconGap, 14, -2},
        {"iconGap NaN", &KitButton::setIconGap, &KitButton::iconGap, 14, kNaN},
        {"iconOffsetX infinite", &KitButton::setIconOffsetX, &KitButton::iconOffsetX, 8, kInf},
        {"iconOffsetY NaN", &KitButton::setIconOffsetY, &KitButton::iconOffsetY, -8, kNaN},
    };
    for (const auto& c : cases) {
        KitButton button;
        c.set(button, c.good);
        ASSERT_TRUE(same(c.get(button), c.good)) << c.label;
        // Created after the good value is set, so the count covers the bad call alone.
        DebugCapture debug;
        c.set(button, c.bad);
        EXPECT_TRUE(same(c.get(button), c.good)) << c.label;
        EXPECT_EQ(debug.lines().size(), 1u) << c.label;
        EXPECT_TRUE(debug.contains("refused")) << c.label;
    }
}

TEST(KitValuesTest, NoneUnlimitedAndNegativeOffsetsAreValues)
{
    DebugCapture debug;
    KitButton button;
    button.setWidth(40);
    button.setWidth(kNaN);
    // NaN means no explicit width: it replaces the 40 and is not refused.
    EXPECT_TRUE(std::isnan(button.explicitWidth()));
    button.setLabelWidth(kNaN);
    EXPECT_TRUE(std::isnan(button.labelWidth()));
    button.setMaxWidth(kInf);
    EXPECT_EQ(button.maxWidth(), kInf);
    button.setIconOffsetX(-3);
    EXPECT_EQ(button.iconOffsetX(), -3.0f);
    button.setPadding(0);
    EXPECT_EQ(button.padding(), Insets{});
    EXPECT_TRUE(debug.lines().empty());

    // The capture was empty up to here. The three refusals below add one line each and the
    // accepted index adds none, which makes 3.
    EXPECT_FALSE(KitValues::acceptLimit(-kInf, "Test", "limit"));
    // The second argument is the lowest index allowed and the third an exclusive upper bound: -1
    // passes when the lowest is -1, while 3 is refused against 3.
    EXPECT_TRUE(KitValues::acceptIndex(-1, -1, 0, "Test", "index"));
    EXPECT_FALSE(KitValues::acceptIndex(-1, 0, 3, "Test", "index"));
    EXPECT_FALSE(KitValues::acceptIndex(3, -1, 3, "Test", "index"));
    EXPECT_EQ(debug.lines().size(), 3u);
}

} // namespace
} // namespace kwibo::platform
