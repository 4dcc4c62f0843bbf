#include "app/view/utils/TextBox.h"

#include "app/view/ViewTestSupport.h"
#include "platform/display/TextField.h"

#include <gtest/gtest.h>

#include <string>

namespace kwibo {
namespace {

TEST(TextBoxTest, ATextTooWideShrinksOntoOneLineBeforeItWrapsAndEndsInAnEllipsisWhenTheBoxIsFull)
{
    testing::ViewStage stage;
    testing::registerAppFonts();
    const std::string quizzes = "Quizzes played against other children of the same class";
    const struct {
        std::string text;
        int width;
        int height;
        bool shrinks;
        std::size_t lines;
        // The start of the text kept before an ellipsis; empty when kept whole.
        std::string ellipsized;
    } cases[] = {
        {"Correct", 106, 26, false, 1, ""},
        // One word a little too wide for a column: smaller, whole.
        {"Questions", 80, 26, true, 1, ""},
        // Far too long even at the smallest size: it wraps between words.
        {quizzes, 106, 60, true, 4, ""},
        // ... and where the box holds fewer lines, the last one it holds
        // ends in an ellipsis after a whole word.
        {quizzes, 106, 26, true, 2, "Quizzes played"},
        // A word wider than the box is cut, never broken onto a second line.
        {"Wrocławskiegoooooooooooooooooooooooooo", 80, 60, true, 1, "Wrocławskie"},
        // A server's endless title is cut before it is laid out.
        {std::string(50000, 'x'), 106, 26, true, 1, "xxxxxxxxxx"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 60));
        auto box = TextBox::make(c.text, c.width, c.height, 18, 0xFFFFFF);
        EXPECT_EQ(box->fontSize() < 18.0f, c.shrinks);
        // NOLINTNEXTLINE(bugprone-integer-division): the floor is a whole point size
        EXPECT_GE(box->fontSize(), static_cast<float>(18 * TextBox::MIN_SIZE_PERCENT / 100));
        EXPECT_TRUE(box->fits());
        const auto lines = box->lines();
        EXPECT_EQ(lines.size(), c.lines);
        if (c.ellipsized.empty()) {
            EXPECT_EQ(box->text(), c.text);
        } else {
            EXPECT_EQ(box->text().rfind(c.ellipsized, 0), 0u) << box->text();
            EXPECT_EQ(box->text().substr(box->text().size() - 3), "\xE2\x80\xA6") << box->text();
            EXPECT_LT(box->text().size(), 100u);
        }
        EXPECT_FALSE(box->touchable());
        EXPECT_EQ(box->hAlign(), platform::HAlign::Center);
        EXPECT_EQ(box->vAlign(), platform::VAlign::Center);
    }
}

} // namespace
} // namespace kwibo
