/*
 * Drives a picker on a headless stage with simulated taps: its button opens a list, a tap on a row
 * selects and closes, and a tap outside closes without a choice. The fixture records the selected
 * index at each Change event, so tests can compare the whole history and not only the final state.
 * Rows are looked up among the list's active renderers, which is done after the list has been
 * opened. The last test does without the fixture and checks when theme initializers run for the
 * button, the list and the rows.
 */
#include "platform/input/PickerList.h"
#include "../display/DisplayTestSupport.h"
#include "harness/HeadlessHarness.h"
#include "platform/controls/DisplayListWatcher.h"
#include "platform/display/EventType.h"
#include "platform/display/Quad.h"
#include "platform/input/PickerListItemRenderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kwibo::platform {
namespace {

// Labels run from "Reward 0 " upward, and tests expect the trailing blank to survive. n must not
// be negative, since reserve() gets it as an unsigned size.
std::vector<ListItem> rewards(int n)
{
    std::vector<ListItem> out;
    out.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        out.push_back({{"text", "Reward " + std::to_string(i) + " "}});
    }
    return out;
}

// Null when the index has no active renderer, and also when its renderer is of another type. The
// pointer is borrowed from the list.
PickerListItemRenderer* row(PickerList& picker, int index)
{
    auto it = picker.list().activeRenderers().find(index);
    return it == picker.list().activeRenderers().end() ? nullptr : dynamic_cast<PickerListItemRenderer*>(it->second);
}

class PickerListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The order matters: fonts come before the picker that shows text, skins and row factory
        // before validation, and the Change listener last, so that the selection made by the first
        // setItems() is not in changes.
        test::registerTestFonts();
        auto made = std::make_unique<PickerList>();
        made->setPosition(20, 50);
        made->setWidth(200);
        made->setItems(rewards(4));
        made->button().setLabelFormat(TextFormat{.size = 16});
        made->button().setDefaultSkin(std::make_unique<Quad>(10, 30, 0xFFFFFF));
        made->list().setItemRendererFactory([] {
            auto r = std::make_unique<PickerListItemRenderer>();
            r->button().setDefaultSkin(std::make_unique<Quad>(10, 30, 0xDDDDDD));
            return r;
        });
        // The stage takes ownership here; picker is only a borrowed pointer from now on.
        picker = h.stage().addChild(std::move(made));
        picker->validate();
        picker->addEventListener(EventType::Change, [this](Event&) { changes.push_back(picker->selectedIndex()); });
    }

    // Taps the middle of an object, in stage points.
    void tapOn(DisplayObject& o)
    {
        // Measured in the stage's space because h.tap() is given stage points. Bounds with x 20
        // and width 200 give a tap at x 120.
        const Rectangle b = o.getBounds(&h.stage());
        h.tap(b.x + b.width / 2, b.y + b.height / 2);
    }

    HeadlessHarness h;
    PickerList* picker = nullptr;
    std::vector<int> changes;
};

TEST_F(PickerListTest, SelectionStartsAtZeroAndChangesOnlyOnRealChanges)
{
    EXPECT_EQ(picker->selectedIndex(), 0);
    EXPECT_EQ(picker->button().label(), "Reward 0 ");
    picker->setSelectedIndex(2);
    picker->setSelectedIndex(2);
    // Four items make 0 to 3 valid, so 4 is the first index past the end.
    picker->setSelectedIndex(4);   // out of range: refused
    picker->setSelectedIndex(-2);  // refused
    picker->setLabelField("text"); // relabelling keeps the choice
    EXPECT_EQ(picker->selectedIndex(), 2);
    picker->setItems(rewards(3)); // back to 0
    picker->setItems(rewards(5)); // still 0: no change
    picker->setItems({});         // nothing to choose
    // The first set gives 2; the repeat, both refused values and the relabelling add nothing.
    // Three new items move 2 back to 0, five leave it there, and the empty list gives -1.
    EXPECT_EQ(changes, (std::vector<int>{2, 0, -1}));
    EXPECT_EQ(picker->selectedItem(), nullptr);
    picker->validate();
    EXPECT_EQ(picker->button().label(), "");
    // With nothing to choose the button opens nothing.
    tapOn(picker->button());
    EXPECT_FALSE(picker->isOpen());
}

TEST_F(PickerListTest, ChoosingAnItemSelectsItAndCloses)
{
    tapOn(picker->button());
    ASSERT_TRUE(picker->isOpen());
    EXPECT_TRUE(h.stage().contains(&picker->list()));
    ASSERT_NE(row(*picker, 3), nullptr);
    EXPECT_TRUE(row(*picker, 0)->isSelected());
    EXPECT_FALSE(row(*picker, 1)->isSelected());
    EXPECT_EQ(row(*picker, 2)->button().label(), "Reward 2 ");

    // Over the whole stage, the list inside the callout padding.
    const Rectangle listBounds = picker->list().getBounds(&h.stage());
    // With the callout's padding left alone, 16 is kept on each side: the list starts at x 16 and
    // is 32 narrower than the stage, whatever the picker's own x and width.
    EXPECT_FLOAT_EQ(listBounds.x, 16.0f);
    EXPECT_FLOAT_EQ(listBounds.width, h.stage().stageWidth() - 32.0f);

    tapOn(*row(*picker, 3));
    EXPECT_FALSE(picker->isOpen());
    // Closing takes the list off the stage and does not merely hide it.
    EXPECT_FALSE(h.stage().contains(&picker->list()));
    EXPECT_EQ(changes, (std::vector<int>{3}));
    EXPECT_EQ(picker->selectedItem()->text("text"), "Reward 3 ");
    picker->validate();
    EXPECT_EQ(picker->button().label(), "Reward 3 ");

    // The same item again: closes, no change.
    tapOn(picker->button());
    ASSERT_NE(row(*picker, 3), nullptr);
    EXPECT_TRUE(row(*picker, 3)->isSelected());
    tapOn(*row(*picker, 3));
    EXPECT_FALSE(picker->isOpen());
    EXPECT_EQ(changes, (std::vector<int>{3}));
}

TEST_F(PickerListTest, TheOpenListKeepsItsCalloutsStagePadding)
{
    // The insets run top, right, bottom, left. So 8 is the list's x, 8 + 10 = 18 comes off its
    // width, and 4 and 6 bound its top and bottom.
    ASSERT_TRUE(picker->callout().setStagePadding(Insets{4, 10, 6, 8}));
    tapOn(picker->button());
    ASSERT_TRUE(picker->isOpen());
    const Rectangle listBounds = picker->list().getBounds(&h.stage());
    EXPECT_FLOAT_EQ(listBounds.x, 8.0f);
    EXPECT_FLOAT_EQ(listBounds.width, h.stage().stageWidth() - 18.0f);
    // Only bounds, because four rows need not fill the height.
    EXPECT_GE(listBounds.y, 4.0f);
    EXPECT_LE(listBounds.bottom(), h.stage().stageHeight() - 6.0f);
}

TEST_F(PickerListTest, TapOutsideTheListClosesWithoutAChange)
{
    tapOn(picker->button());
    ASSERT_TRUE(picker->isOpen());
    h.tap(5, 5); // the backdrop, in the stage padding
    EXPECT_FALSE(picker->isOpen());
    EXPECT_TRUE(changes.empty());
    // It opens again afterwards.
    tapOn(picker->button());
    EXPECT_TRUE(picker->isOpen());
}

TEST_F(PickerListTest, ALongListFitsTheStagePaddingAndShowsTheChoice)
{
    picker->setItems(rewards(40));
    picker->setSelectedIndex(30);
    tapOn(picker->button());
    ASSERT_TRUE(picker->isOpen());
    const Rectangle b = picker->list().getBounds(&h.stage());
    // Forty rows are taller than the stage, so the list takes the full height between the paddings
    // and must scroll to bring row 30 into view.
    EXPECT_FLOAT_EQ(b.y, 16.0f);
    EXPECT_FLOAT_EQ(picker->list().height(), h.stage().stageHeight() - 32.0f);
    EXPECT_GT(picker->list().verticalScrollPosition(), 0.0f);
    ASSERT_NE(row(*picker, 30), nullptr);
    tapOn(*row(*picker, 30 + 1));
    EXPECT_EQ(picker->selectedIndex(), 31);
}

TEST_F(PickerListTest, SelectionFollowsTheSharedCollection)
{
    auto collection = std::make_shared<ListCollection>();
    picker->setDataProvider(collection); // empty: no choice
    collection->addItem({{"text", "first"}});
    collection->addItem({{"text", "second"}});
    picker->setSelectedIndex(1);
    EXPECT_TRUE(collection->removeItemAt(1)); // the choice moves to the last item
    collection->removeAll();
    // The empty collection gives -1 and the first item is chosen by itself as 0. The second item
    // changes nothing, then come the explicit 1, the fall back to 0, and -1 once all items are
    // gone.
    EXPECT_EQ(changes, (std::vector<int>{-1, 0, 1, 0, -1}));
}

TEST_F(PickerListTest, LeavingTheStageClosesTheList)
{
    tapOn(picker->button());
    // removeChild() hands ownership back; held keeps the picker alive so that it can still be
    // asked whether it is open.
    auto held = h.stage().removeChild(picker);
    EXPECT_FALSE(held->isOpen());
    EXPECT_EQ(h.stage().numChildren(), 0);
}

TEST(PickerListStyleTest, ThemeStylesTheButtonAndTheListByTheirStyleNames)
{
    test::registerTestFonts();
    HeadlessHarness h;
    // Watching starts before the picker is added, so that adding it triggers the styling.
    DisplayListWatcher theme(h.stage());
    std::vector<std::string> styled;
    theme.setInitializerForClass<KitButton>([&styled](KitButton&) { styled.push_back("button"); },
                                            PickerList::kDefaultChildStyleNameButton);
    theme.setInitializerForClass<List>([&styled](List&) { styled.push_back("list"); },
                                       PickerList::kDefaultChildStyleNameList);
    // Registered without a style name, this one serves buttons that no named initializer matches.
    // The picker's own button gets the named one alone.
    theme.setInitializerForClass<KitButton>([&styled](KitButton&) { styled.push_back("plain button"); });

    auto made = std::make_unique<PickerList>();
    EXPECT_TRUE(made->button().hasStyleName(PickerList::kDefaultChildStyleNameButton));
    EXPECT_TRUE(made->list().hasStyleName(PickerList::kDefaultChildStyleNameList));
    made->setItems(rewards(2));
    made->setWidth(200);
    auto* picker = h.stage().addChild(std::move(made));
    picker->validate();
    EXPECT_EQ(styled, (std::vector<std::string>{"button"}));

    picker->openList();
    // Validation creates the rows, and with them the two buttons that the theme then styles, one
    // for each item.
    picker->list().validate();
    // The list is styled when it first enters the stage; the rows' buttons
    // are plain kit buttons without the picker's style name.
    EXPECT_EQ(styled, (std::vector<std::string>{"button", "list", "plain button", "plain button"}));
    picker->closeList();
    picker->openList();
    // Reopening puts the same list back on the stage; nothing is styled a second time.
    EXPECT_EQ(styled.size(), 4u);
}

} // namespace
} // namespace kwibo::platform
