/*
 * Drives the side menu's row types with touches on a real themed screen and checks when a press
 * triggers, how its highlight is layered and where the parts of each row sit. Rows are added to
 * one list container through addRow, which also records the id and tag of each trigger the row
 * dispatches. Touches go through the harness in stage coordinates, so they include the row's own
 * offset. The list listens for the same event, which shows whether a trigger travels up to the
 * parent.
 */
#include "app/view/sidemenu/SideMenuCell.h"

#include "app/model/constants/Constants.h"
#include "app/model/constants/LayoutConstants.h"
#include "app/theme/KWLabel.h"
#include "app/theme/ThemedScreen.h"
#include "app/view/sidemenu/ChildCell.h"
#include "app/view/sidemenu/IconCell.h"
#include "app/view/sidemenu/LabelCell.h"
#include "app/view/utils/SolidColorImage.h"
#include "app/view/utils/Utils.h"
#include "platform/controls/TextRenderer.h"
#include "platform/display/EventType.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/display/TextureSource.h"
#include "platform/display/Touch.h"
#include "platform/display/TouchEvent.h"
#include "platform/events/DataEvent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kwibo {
namespace {

using platform::DisplayObjectContainer;

// A 480 x 800 screen: content scale 1.5, and design lengths that scale
// differently across and down (so a width scaled as a height shows).
testing::ThemedScreen::Options screenOptions()
{
    testing::ThemedScreen::Options options;
    options.width = 480;
    options.height = 800;
    options.extraFolders = {"side_menu"};
    return options;
}

// Rows sit below the top of the stage so that stage and row coordinates differ: a touch at stage y
// 120 is at 20 within the row.
constexpr int kRowY = 100;

class SideMenuCellTest : public ::testing::Test {
protected:
    // A row of the side menu's content width in a list container, as the
    // side menu holds them; every "triggered" it dispatches is recorded.
    template <typename Cell, typename... Args> Cell& addRow(Args&&... args)
    {
        // The list owns the row, so the returned reference ends with the row's removal.
        auto* cell = _list->emplaceChild<Cell>(std::forward<Args>(args)...);
        // Each row gets the same y, so a test that touches two rows has to move one of them
        // itself.
        cell->setY(static_cast<float>(kRowY));
        cell->addEventListener(platform::EventType::Triggered, [this](platform::Event& e) {
            // An event of another type makes the cast null. The assertion then leaves only this
            // listener, so the test records a failure but runs on without an entry in the list of
            // triggers.
            auto* data = dynamic_cast<platform::DataEvent<SideMenuCell::Trigger>*>(&e);
            ASSERT_NE(data, nullptr);
            _triggers.push_back(data->data());
        });
        return *cell;
    }

    int width() const { return Constants::stageWidth() - LayoutConstants::navBarSize(); }

    testing::ThemedScreen _screen{screenOptions()};
    // The members from here on depend on their order: the list needs the screen's stage, and the
    // connection below needs the list.
    DisplayObjectContainer* _list = _screen.stage().emplaceChild<DisplayObjectContainer>();
    std::vector<SideMenuCell::Trigger> _triggers;
    int _bubbled = 0;
    platform::Connection _listHears =
        _list->addEventListener(platform::EventType::Triggered, [this](platform::Event&) { ++_bubbled; });
};

TEST_F(SideMenuCellTest, TouchWithinSlopTriggersAndFourPointsOnEitherAxisCancelsForGood)
{
    // Moves are offsets from the point where the touch began, not from the previous move, so {4,
    // 0} followed by {0, 0} ends exactly where it started.
    struct Case {
        const char* name;
        std::vector<std::pair<float, float>> moves;
        bool triggers;
    };
    const Case cases[] = {
        {"no move", {}, true},
        {"3 right", {{3, 0}}, true},
        {"3 left", {{-3, 0}}, true},
        {"3 down", {{0, 3}}, true},
        {"3 up and left", {{-3, -3}}, true},
        {"3.9 right", {{3.9f, 0}}, true},
        {"4 right", {{4, 0}}, false},
        {"4 left", {{-4, 0}}, false},
        {"4 down", {{0, 4}}, false},
        {"4 up", {{0, -4}}, false},
        {"4 right and back", {{4, 0}, {0, 0}}, false},
    };
    // One row serves all the cases, so a highlight or a cancelled state left over from one case
    // would show up in the next.
    auto& cell = addRow<IconCell>(_screen.assets().getTexture("icon_settings"), "Settings", width());
    cell.setID(13);
    cell.setTag(5);
    const float startX = 100;
    const float startY = kRowY + 20;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        _triggers.clear();
        auto& harness = _screen.harness();
        harness.touchBegan(1, startX, startY);
        ASSERT_NE(cell.highlight(), nullptr);
        EXPECT_EQ(cell.childAt(0), cell.highlight()) << "laid under the row's own background and content";
        // Background, icon, label and divider make four; the highlight is the fifth.
        EXPECT_EQ(cell.numChildren(), 5);
        bool cancelled = false;
        for (const auto& [dx, dy] : c.moves) {
            harness.touchMoved(1, startX + dx, startY + dy);
            // Each axis is judged alone. The move by (-3, -3) covers about 4.2 points in a
            // straight line and still counts as a tap, while (4, 0) cancels. The flag keeps its
            // value once set, so moving back does not restore the press.
            cancelled = cancelled || dx <= -4 || dx >= 4 || dy <= -4 || dy >= 4;
            EXPECT_EQ(cell.highlight() == nullptr, cancelled) << "gone at the move that reaches 4 points";
        }
        // Without moves the finger lifts where it came down; otherwise it lifts at the last move.
        const auto& [endX, endY] = c.moves.empty() ? std::pair{0.0f, 0.0f} : c.moves.back();
        harness.touchEnded(1, startX + endX, startY + endY);
        EXPECT_EQ(cell.highlight(), nullptr);
        EXPECT_EQ(cell.numChildren(), 4);
        // This has to stop the test on a wrong count, because the checks below read the first
        // entry.
        ASSERT_EQ(_triggers.size(), c.triggers ? 1u : 0u);
        if (c.triggers) {
            EXPECT_EQ(_triggers[0].id, 13);
            EXPECT_EQ(_triggers[0].tag, 5);
        }
    }
    // Six of the cases trigger, so a bubbling event would have left 6 here.
    EXPECT_EQ(_bubbled, 0) << "\"triggered\" does not bubble";
}

TEST_F(SideMenuCellTest, HighlightCoversTheRowUnderContentAndOnlyShowsOnUnselectedRows)
{
    // A null loader leaves the rows without avatars, so no picture can arrive and change the
    // pixels or the number of children during the test.
    auto& plain = addRow<ChildCell>(7, "Sam", width(), false, nullptr);
    auto& selected = addRow<ChildCell>(8, "Sam", width(), true, nullptr);
    selected.setY(static_cast<float>(kRowY + 200));
    auto& harness = _screen.harness();
    const float scale = static_cast<float>(_screen.metrics().stageScaleFactor);
    // A point of each row away from the label, the avatar and the divider.
    const auto pixelOf = [&](const SideMenuCell& row) {
        // The pixel is read from the last picture drawn, so a new one is rendered first. The
        // positions are in points and the scale turns them into pixels.
        harness.renderNow();
        return harness.pixel(static_cast<int>((width() - 10) * scale), static_cast<int>((row.y() + 5) * scale));
    };

    const std::uint32_t plainIdle = pixelOf(plain);
    // The mask drops the alpha byte, as the colour constant is compared as plain RGB.
    EXPECT_EQ(pixelOf(selected) & 0xFFFFFF, ChildCell::SELECTED_COLOR);
    // The casts give both pointers one common type, which the braced list needs.
    for (SideMenuCell* row : {static_cast<SideMenuCell*>(&plain), static_cast<SideMenuCell*>(&selected)}) {
        harness.touchBegan(1, static_cast<float>(width() - 10), row->y() + 5);
        ASSERT_NE(row->highlight(), nullptr);
        EXPECT_EQ(row->childAt(0), row->highlight());
        EXPECT_FLOAT_EQ(row->highlight()->width(), static_cast<float>(width()));
        EXPECT_FLOAT_EQ(row->highlight()->height(), static_cast<float>(Utils::scaleHeight(ChildCell::HEIGHT)));
        EXPECT_EQ(row->highlight()->texture()->source()->pixels().front(), CellPress::HIGHLIGHT_COLOR);
        if (row == &plain) {
            EXPECT_NE(pixelOf(plain), plainIdle) << "the transparent background shows the highlight";
        } else {
            // The highlight exists at index 0 for this row too; only the drawn pixel tells that
            // nothing of it can be seen.
            EXPECT_EQ(pixelOf(selected) & 0xFFFFFF, ChildCell::SELECTED_COLOR) << "hidden by the opaque background";
        }
        harness.touchEnded(1, static_cast<float>(width() - 10), row->y() + 5);
    }
    EXPECT_EQ(pixelOf(plain), plainIdle);
    // The selected row triggers like the other one, although its press showed nothing.
    ASSERT_EQ(_triggers.size(), 2u);
}

TEST_F(SideMenuCellTest, LabelCellTakesNoTouches)
{
    auto& header = addRow<LabelCell>("My children", width());
    header.setID(3);
    auto& harness = _screen.harness();
    harness.touchBegan(1, 100, kRowY + 5);
    EXPECT_EQ(header.highlight(), nullptr);
    harness.touchEnded(1, 100, kRowY + 5);
    // The press and release above were sent apart to look for a highlight in between; this sends a
    // whole tap as well.
    harness.tap(100, kRowY + 5);
    EXPECT_TRUE(_triggers.empty());
    // Background, label and divider, with no highlight added.
    EXPECT_EQ(header.numChildren(), 3);
}

TEST_F(SideMenuCellTest, DisposedRowStopsListeningAndDropsItsHighlight)
{
    auto& cell = addRow<IconCell>(_screen.assets().getTexture("icon_logout"), "Log out", width());
    _screen.harness().touchBegan(1, 100, kRowY + 5);
    ASSERT_NE(cell.highlight(), nullptr);
    // The row is disposed in the middle of a press, while its highlight is still among its
    // children.
    cell.dispose();
    EXPECT_EQ(cell.highlight(), nullptr);
    EXPECT_EQ(cell.numChildren(), 0);
    // A touch that still reaches the row builds nothing and triggers nothing.
    for (auto phase : {platform::TouchPhase::Began, platform::TouchPhase::Ended}) {
        // The event is dispatched straight to the row with the row as its target, so it arrives
        // without the harness having to find the row under the finger.
        platform::Touch touch(1, phase, {100, kRowY + 5}, {100, kRowY + 5}, &cell);
        cell.dispatchEvent(platform::TouchEvent({touch}));
    }
    EXPECT_EQ(cell.numChildren(), 0);
    EXPECT_TRUE(_triggers.empty());
}

// Each row's parts at their design places on this screen, in the order
// background, icon, label, divider.
TEST_F(SideMenuCellTest, RowsLayOutTheirPartsAtScaledDesignPlaces)
{
    const int w = width();
    // Widths are returned as float for the comparisons, heights as int because the halving further
    // down is done with integer shifts.
    const auto sw = [](int v) { return static_cast<float>(Utils::scaleWidth(v)); };
    const auto sh = [](int v) { return Utils::scaleHeight(v); };
    ASSERT_NE(Utils::scaleWidth(66), Utils::scaleHeight(66)) << "the screen must tell the two scales apart";

    auto icon = _screen.assets().getTexture("icon_about_kwibo");
    ASSERT_NE(icon, nullptr);
    auto& header = addRow<LabelCell>("My Kwibo", w);
    auto& about = addRow<IconCell>(icon, "About Kwibo", w);
    auto& child = addRow<ChildCell>(7, "Sam", w, false, nullptr);
    _screen.harness().step();

    struct Expected {
        SideMenuCell* row;
        int height;
        KWLabel* label;
        int fontSize;
        float labelX;
        int children;
    };
    // The child row has three parts rather than four because it gets no loader and so no avatar.
    const Expected rows[] = {
        {&header, sh(23), header.label(), sh(16), sw(7), 3},
        {&about, sh(50), about.label(), sh(20), sw(60), 4},
        {&child, sh(66), child.label(), sh(20), sw(60), 3},
    };
    for (const auto& e : rows) {
        SCOPED_TRACE(e.label->text());
        ASSERT_EQ(e.row->numChildren(), e.children);
        // The parts are found by position: background first, divider last and label just before
        // it. A part of another kind at that place makes the cast null.
        auto* background = dynamic_cast<SolidColorImage*>(e.row->childAt(0));
        auto* divider = dynamic_cast<SolidColorImage*>(e.row->childAt(e.children - 1));
        ASSERT_NE(background, nullptr);
        ASSERT_NE(divider, nullptr);
        EXPECT_FLOAT_EQ(background->width(), static_cast<float>(w));
        EXPECT_FLOAT_EQ(background->height(), static_cast<float>(e.height));
        EXPECT_FLOAT_EQ(e.row->height(), static_cast<float>(e.height)) << "the list stacks rows by their height";
        EXPECT_EQ(background->texture()->source()->pixels().front(), 0u) << "fully transparent";
        EXPECT_FLOAT_EQ(divider->width(), static_cast<float>(w));
        EXPECT_FLOAT_EQ(divider->height(), 2.0f);
        // The divider lies inside the row at its lower edge: in a row 50 high it starts at 48.
        EXPECT_FLOAT_EQ(divider->y(), static_cast<float>(e.height - 2));
        EXPECT_EQ(divider->texture()->source()->pixels().front(), 0xFF6E6E6Eu);
        EXPECT_EQ(e.row->childAt(e.children - 2), e.label);
        EXPECT_EQ(e.label->size(), e.fontSize);
        EXPECT_EQ(e.label->color(), 0x6E6E6Eu);
        EXPECT_EQ(e.label->textFormatAlign(), "left");
        EXPECT_EQ(e.label->textFormat().size, static_cast<float>(e.fontSize)) << "styled by the theme";
        EXPECT_FLOAT_EQ(e.label->x(), e.labelX);
        // The label runs from its left edge to the right edge of the row.
        EXPECT_FLOAT_EQ(e.label->width(), static_cast<float>(w) - e.labelX);
    }
    EXPECT_FLOAT_EQ(header.label()->y(), 0.0f);
    EXPECT_FLOAT_EQ(child.label()->y(), static_cast<float>(sh(20)));
    // 20 points high where the name's line fits them, else as tall as the
    // line: the name is never cut at the bottom.
    EXPECT_GE(child.label()->height(), static_cast<float>(sh(20)));
    ASSERT_NE(child.label()->textRenderer(), nullptr);
    EXPECT_TRUE(child.label()->textRenderer()->textField()->fits()) << "the first name is cut";

    // The icon a point above the row's middle, the label's middle two
    // points above the icon's.
    const int iconHeight = Utils::cutToInt(icon->height());
    // With a row 60 high and an icon of 32 this gives 30 - 16 - 1 = 13. A label 24 high then
    // starts at 13 + 16 - 12 - 2 = 15, so its middle is at 27 and the icon's at 29.
    const int iconY = (sh(50) >> 1) - (iconHeight >> 1) - 1;
    EXPECT_EQ(about.childAt(1), about.icon());
    EXPECT_FLOAT_EQ(about.icon()->x(), sw(22));
    EXPECT_FLOAT_EQ(about.icon()->y(), static_cast<float>(iconY));
    EXPECT_FLOAT_EQ(about.label()->y(), static_cast<float>(iconY + (iconHeight >> 1) - (sh(20) >> 1) - 2));

    // The texts are changed only after the layout checks, which were made with the first ones.
    header.updateLabel("Mijn Kwibo");
    about.updateLabel("Over Kwibo");
    EXPECT_EQ(header.label()->text(), "Mijn Kwibo");
    EXPECT_EQ(about.label()->text(), "Over Kwibo");
    EXPECT_EQ(child.userID(), 7);
}

} // namespace
} // namespace kwibo
