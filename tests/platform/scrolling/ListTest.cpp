/*
 * Runs a real list on a headless stage and looks at it from outside: which renderers are on the
 * stage, where they stand and what is selected. Data changes and scroll positions are applied
 * first, and a harness step then lets the list lay out its rows before they are inspected. Touches
 * go through the harness, so selection passes along the same path as a finger's. Counters fed by
 * the renderer factory and by event listeners show reuse and the number of change events.
 */
#include "platform/scrolling/List.h"
#include "harness/HeadlessHarness.h"
#include "platform/display/EventType.h"
#include "platform/display/Quad.h"
#include "platform/display/TouchEvent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace kwibo::platform {
namespace {

// A 200 x 50 row that selects itself on a tap.
class Row : public ListItemRenderer {
public:
    Row() { setSelectsOnTap(true); }
    int draws = 0;

protected:
    // The container takes ownership; background_ is only a borrowed pointer, valid as long as this
    // row.
    void initialize() override { background_ = DisplayObjectContainer::addChild(std::make_unique<Quad>(200, 50)); }
    void draw() override
    {
        ++draws;
        // The colour is touched only when the data was invalidated, and a row without data is left
        // as it is.
        if (isInvalid(kInvalidateData) && data() != nullptr) {
            background_->setColor(data()->integer("index") % 2 ? 0x74DBC5 : 0x56CBB2);
        }
        setActualSize(200, 50);
    }

private:
    Quad* background_ = nullptr;
};

// Each record carries its own position as "index", so a test can tell whether a renderer shows the
// data for the place it occupies.
std::shared_ptr<ListCollection> records(int n)
{
    auto c = std::make_shared<ListCollection>();
    for (int i = 0; i < n; ++i) {
        c->addItem(ListItem{{"index", i}, {"title", "row " + std::to_string(i)}});
    }
    return c;
}

// The lambdas capture this, so a scene must stay where it was built. The stage owns the list, and
// the pointer here only borrows it. The 120-point view over 50-point rows is what the numbers in
// the tests rest on.
struct ListScene {
    HeadlessHarness h;
    List* list;
    int created = 0;
    int changes = 0;
    int leftStage = 0;
    ListScene()
    {
        list = h.stage().emplaceChild<List>();
        list->setPosition(0, 20);
        list->setSize(200, 120);
        list->setItemRendererFactory([this] {
            ++created;
            auto row = std::make_unique<Row>();
            row->addEventListener(EventType::RemovedFromStage, [this](Event&) { ++leftStage; });
            return row;
        });
        list->addEventListener(EventType::Change, [this](Event&) { ++changes; });
    }
    std::set<int> shownIndexes() const
    {
        std::set<int> out;
        for (auto* r : const_cast<HeadlessHarness&>(h).findAll<ListItemRenderer>()) {
            // A renderer without data shows up as -1, so a stray one makes the comparison fail
            // instead of passing unseen.
            out.insert(r->data() ? r->data()->integer("index") : -1);
        }
        return out;
    }
};

TEST(ListTest, DataSetAfterItemsWereAddedAndItemsAddedAfterwards)
{
    ListScene s;
    auto data = records(2);
    s.list->setDataProvider(data);
    s.h.step();
    EXPECT_EQ(s.shownIndexes(), (std::set<int>{0, 1}));
    // The list must follow the collection after it was handed over, with no second
    // setDataProvider; the new row appears at the next step.
    data->addItem(ListItem{{"index", 2}, {"title", "row 2"}});
    s.h.step();
    EXPECT_EQ(s.shownIndexes(), (std::set<int>{0, 1, 2}));
    auto rows = s.h.findAll<ListItemRenderer>();
    for (auto* r : rows) {
        EXPECT_EQ(r->owner(), s.list);
        EXPECT_EQ(r->y(), static_cast<float>(r->index()) * 50.0f);
        EXPECT_EQ(r->width(), 200.0f);
    }
    EXPECT_EQ(s.list->contentHeight(), 150.0f);
}

TEST(ListTest, RenderersAreReusedWhileScrolling)
{
    ListScene s;
    s.list->setDataProvider(records(100));
    s.h.step();
    // 120 points of 50-point rows: 3 in view plus one below.
    EXPECT_EQ(s.shownIndexes(), (std::set<int>{0, 1, 2, 3}));
    EXPECT_EQ(s.created, 4);
    for (int i = 0; i < 40; ++i) {
        s.list->setVerticalScrollPosition(static_cast<float>(i) * 37.0f);
        s.h.step();
    }
    // At most one above, four cut by the view and one below: 6 renderers for 100 rows.
    EXPECT_EQ(s.created, 6);
    EXPECT_GT(s.leftStage, 20);
    // The last offset is 39 * 37 = 1443, so the view spans 1443 to 1563 and cuts rows 28 to 31.
    // One spare on either side gives 27 to 32.
    EXPECT_EQ(s.shownIndexes(), (std::set<int>{27, 28, 29, 30, 31, 32}));
    for (auto* r : s.h.findAll<ListItemRenderer>()) {
        // A reused renderer must have been given both new data and a new place.
        EXPECT_EQ(r->data()->integer("index"), r->index());
        EXPECT_EQ(r->y(), static_cast<float>(r->index()) * 50.0f);
    }
}

TEST(ListTest, SelectionByRendererByCodeAndCleared)
{
    ListScene s;
    s.list->setDataProvider(records(10));
    s.h.step();
    EXPECT_EQ(s.list->selectedIndex(), -1);
    // The list starts at y 20, and 75 within it falls in row 1, which covers 50 to 100.
    s.h.tap(50, 20 + 75); // row 1
    EXPECT_EQ(s.list->selectedIndex(), 1);
    EXPECT_EQ(s.changes, 1);
    EXPECT_EQ(s.list->selectedItem()->text("title"), "row 1");
    s.list->setSelectedIndex(2);
    EXPECT_EQ(s.changes, 2);
    for (auto& [index, r] : s.list->activeRenderers()) {
        EXPECT_EQ(r->isSelected(), index == 2) << index;
    }
    s.list->setSelectedIndex(-1);
    EXPECT_EQ(s.changes, 3);
    // Neither call alters the selection: it is already -1, and 10 lies past the last row, 9. So no
    // Change is sent.
    s.list->setSelectedIndex(-1);
    s.list->setSelectedIndex(10);
    EXPECT_EQ(s.changes, 3);
    EXPECT_EQ(s.list->selectedIndex(), -1);
    // A drag over a row never selects it.
    s.h.touchBegan(0, 50, 100);
    s.h.step();
    s.h.touchMoved(0, 50, 80);
    s.h.step();
    s.h.touchEnded(0, 50, 80);
    EXPECT_EQ(s.list->selectedIndex(), -1);
}

TEST(ListTest, TapSelectionFollowsOneTouchWithinTheSlop)
{
    // Moves and ends are offsets from the touch's start; selected is the expected index. Moving by
    // 3 and -3 still selects though the straight distance is about 4.2, while 4 along one axis
    // does not, so the slop is measured per axis. Straying is remembered: returning to the start
    // does not restore the tap.
    struct Case {
        const char* what;
        float moveX, moveY, endX, endY;
        int selected;
    } cases[] = {
        {"still", 0, 0, 0, 0, 1},
        {"within the slop", 3, -3, 3.5f, 0, 1},
        {"strayed 4 points", 4, 0, 4, 0, -1},
        {"strayed and came back", 0, 5, 0, 0, -1},
    };
    for (const auto& c : cases) {
        ListScene s;
        s.list->setDataProvider(records(10));
        s.h.step();
        // The cast holds because the scene's factory makes nothing but Row. The step before it is
        // needed for row 1 to have a renderer.
        auto* row = static_cast<Row*>(s.list->activeRenderers().at(1));
        s.h.touchBegan(3, 50, 95);
        EXPECT_TRUE(row->isPressed()) << c.what;
        // A second finger on the row meanwhile is not followed.
        s.h.tap(60, 95, 4);
        EXPECT_EQ(s.list->selectedIndex(), -1) << c.what;
        s.h.touchMoved(3, 50 + c.moveX, 95 + c.moveY);
        s.h.touchEnded(3, 50 + c.endX, 95 + c.endY);
        EXPECT_FALSE(row->isPressed()) << c.what;
        EXPECT_EQ(s.list->selectedIndex(), c.selected) << c.what;
    }
}

TEST(ListTest, SelectionFollowsInsertionsAndRemovals)
{
    ListScene s;
    auto data = records(5);
    s.list->setDataProvider(data);
    // No step runs in this test: the selection must be adjusted as the collection changes, not at
    // the next frame. Inserting at 0 moves it from 2 to 3, and removing 3 clears it.
    s.list->setSelectedIndex(2);
    data->addItemAt(ListItem{{"index", 99}}, 0);
    EXPECT_EQ(s.list->selectedIndex(), 3);
    EXPECT_TRUE(data->removeItemAt(3));
    EXPECT_EQ(s.list->selectedIndex(), -1);
}

TEST(ListTest, ContentHeightOverride)
{
    ListScene s;
    s.list->setDataProvider(records(3));
    s.h.step();
    // The override replaces the natural 150: 250 - 120 of view leaves 130 to scroll, where the
    // rows alone would leave 30.
    s.list->setContentHeight(3 * 50 + 100);
    s.h.step();
    EXPECT_EQ(s.list->maxVerticalScrollPosition(), 130.0f);
}

} // namespace
} // namespace kwibo::platform
