#include "app/view/utils/TextBox.h"

#include "app/view/ViewTestSupport.h"
#include "platform/display/TextField.h"

#include <gtest/gtest.h>

#include <string>

namespace kwibo {
namespace {

TEST(TextBoxTest, ATextTooWideShrinksOntoOneLineBeforeItWraps)
{
    testing::ViewStage stage;
    testing::registerAppFonts();
    const struct {
        const char* text;
        int width;
        bool shrinks;
        std::size_t lines;
    } cases[] = {
        {"Correct", 106, false, 1},
        // One word a little too wide for a column: smaller, whole.
        {"Questions", 80, true, 1},
        // Far too long even at the smallest size: it wraps between words.
        {"Quizzes played against other children of the same class", 106, true, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto box = TextBox::make(c.text, c.width, 26, 18, 0xFFFFFF);
        EXPECT_EQ(box->fontSize() < 18.0f, c.shrinks);
        EXPECT_GE(box->fontSize(), static_cast<float>(18 * TextBox::MIN_SIZE_PERCENT / 100));
        const auto lines = box->lines();
        EXPECT_GE(lines.size(), c.lines);
        if (c.lines == 1) {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0], c.text);
        }
        EXPECT_FALSE(box->touchable());
        EXPECT_EQ(box->hAlign(), platform::HAlign::Center);
        EXPECT_EQ(box->vAlign(), platform::VAlign::Center);
    }
}

} // namespace
} // namespace kwibo
