/*
 * Checks the arithmetic under scrolling on plain objects, with no stage or frames. Layouts are
 * handed item sizes and a viewport and return positions plus a content size. Scroll physics is
 * driven by explicit drag positions and seconds, so its results are repeatable. List data is read
 * through typed accessors, and its collection is watched through a change signal whose recorded
 * order is compared as a whole.
 */
#include "platform/scrolling/ListCollection.h"
#include "platform/scrolling/ScrollPhysics.h"
#include "platform/scrolling/TiledRowsLayout.h"
#include "platform/scrolling/VerticalLayout.h"

#include <gtest/gtest.h>

namespace kwibo::platform {
namespace {

TEST(LayoutTest, VerticalStacksFromTheTopWithGapAndPadding)
{
    VerticalLayout plain;
    // Each y is the sum of the heights above it: 0, 10, then 10 + 20 = 30. The content is as wide
    // as the widest item, not the 320 viewport.
    const auto r = plain.layout({{100, 10}, {50, 20}, {80, 5}}, 320, 100);
    EXPECT_EQ(r.positions, (std::vector<Point>{{0, 0}, {0, 10}, {0, 30}}));
    EXPECT_EQ(r.contentWidth, 100.0f);
    EXPECT_EQ(r.contentHeight, 35.0f);
    VerticalLayout spaced;
    spaced.setGap(2);
    // The results fix the order as top, right, bottom, left: the first item sits at x 4, y 1, the
    // second at 1 + 10 + 2 = 13, and the height is 13 + 10 + 3 = 26.
    spaced.setPadding({1, 0, 3, 4});
    const auto s = spaced.layout({{10, 10}, {10, 10}}, 320, 100);
    EXPECT_EQ(s.positions, (std::vector<Point>{{4, 1}, {4, 13}}));
    EXPECT_EQ(s.contentHeight, 26.0f);
    EXPECT_EQ(plain.layout({}, 320, 100).contentHeight, 0.0f);
}

TEST(LayoutTest, TiledRowsWrapsAndPages)
{
    TiledRowsLayout rows;
    // Two 40-wide tiles fill 80 of 100; a third would reach 120, so it starts a row at y 30.
    const auto r = rows.layout({{40, 30}, {40, 30}, {40, 30}}, 100, 100);
    EXPECT_EQ(r.positions, (std::vector<Point>{{0, 0}, {40, 0}, {0, 30}}));
    EXPECT_EQ(r.contentHeight, 60.0f);
    TiledRowsLayout paged;
    paged.setPaging(TiledRowsLayout::Paging::Horizontal);
    // Tiles wider than the page still take one each.
    const auto p = paged.layout({{300, 280}, {300, 280}, {400, 280}}, 320, 400);
    EXPECT_EQ(p.positions, (std::vector<Point>{{0, 0}, {320, 0}, {640, 0}}));
    EXPECT_EQ(p.contentWidth, 960.0f);
    EXPECT_EQ(p.pageWidth, 320.0f);
    // Paging never gives less than one page, even with no items.
    EXPECT_EQ(paged.layout({}, 320, 400).contentWidth, 320.0f);
}

TEST(ScrollPhysicsTest, DragIsElasticPastTheEdgesAndPagesCount)
{
    ScrollPhysics p;
    p.setMax(640);
    p.setPageSize(320);
    // 640 / 320 full steps plus the page at position 0 make 3.
    EXPECT_EQ(p.pageCount(), 3);
    p.beginDrag(100);
    p.dragTo(130); // 30 before the start: a third of it
    EXPECT_NEAR(p.position(), -30 * ScrollPhysics::kEdgeElasticity, 1e-4);
    p.release();
    EXPECT_EQ(p.mode(), ScrollPhysics::Mode::Animating);
    p.advance(ScrollPhysics::kBounceSeconds);
    EXPECT_EQ(p.position(), 0.0f);
    // A negative maximum is clamped to 0, which still counts as one page.
    p.setMax(-5);
    EXPECT_EQ(p.max(), 0.0f);
    EXPECT_EQ(p.pageCount(), 1);
    p.animateTo(50, 1.0);
    EXPECT_EQ(p.position(), 0.0f);
}

TEST(ListItemTest, FieldsReadAsTextAndNumbers)
{
    // A whole double such as 2.0 reads as the integer 2 and the text "2"; 0.5, true and text are
    // not integers and give the fallback.
    const ListItem item{{"text", "Nederland"}, {"index", 3}, {"share", 2.0}, {"ratio", 0.5}, {"on", true}};
    struct Case {
        const char* key;
        std::string text;
        int integer;
    } cases[] = {
        {"text", "Nederland", -1}, {"index", "3", 3},  {"share", "2", 2},
        {"ratio", "0.5", -1},      {"on", "true", -1}, {"missing", "", -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(item.text(c.key), c.text) << c.key;
        EXPECT_EQ(item.integer(c.key, -1), c.integer) << c.key;
    }
}

TEST(ListItemTest, CollectionAnnouncesEveryChange)
{
    ListCollection c;
    std::vector<std::pair<ListCollection::Change::Kind, int>> seen;
    auto conn = c.changed().add([&seen](const ListCollection::Change& ch) { seen.emplace_back(ch.kind, ch.index); });
    using K = ListCollection::Change::Kind;
    c.addItem(ListItem{{"text", "a"}});
    c.addItemAt(ListItem{{"text", "b"}}, 9); // clamped to the end
    EXPECT_TRUE(c.setItemAt(ListItem{{"text", "c"}}, 0));
    // Refused calls return false and must send no change, which the exact list in seen confirms.
    EXPECT_FALSE(c.setItemAt(ListItem{}, 5));
    EXPECT_FALSE(c.removeItemAt(-1));
    // A newly built item is found, so the match is by content rather than identity.
    EXPECT_EQ(c.indexOf(ListItem{{"text", "b"}}), 1);
    EXPECT_TRUE(c.removeItemAt(0));
    c.removeAll();
    EXPECT_EQ(seen, (std::vector<std::pair<K, int>>{
                        {K::Added, 0}, {K::Added, 1}, {K::Replaced, 0}, {K::Removed, 0}, {K::Reset, -1}}));
    EXPECT_EQ(c.length(), 0);
    EXPECT_EQ(c.itemAt(0), nullptr);
}

} // namespace
} // namespace kwibo::platform
