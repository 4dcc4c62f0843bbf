/*
 * Tests how a watcher on a container runs per-class initialisers on the controls that enter under
 * it. CountingTheme, built on the harness's stage, notes by control address how often an
 * initialiser ran and which ran last; the tests add, move and remove controls and then read those
 * two maps. Where a run is expected they use operator[], and where none is they use count(),
 * because operator[] would insert an entry. The last test puts a bare DisplayListWatcher on a
 * nested container to check its scope, clearing and end of life.
 */
#include "platform/controls/DisplayListWatcher.h"
#include "harness/HeadlessHarness.h"
#include "platform/controls/Check.h"
#include "platform/controls/KitButton.h"
#include "platform/controls/Label.h"
#include "platform/display/Quad.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <typeindex>

namespace kwibo::platform {
namespace {

class Themed : public Control {};
// A ThemedChild also binds to a Themed&, so this class tells a lookup by exact type from one that
// accepts base classes.
class ThemedChild : public Themed {};
class Unthemed : public Control {};

// Counts initialiser runs per control; checks they happen inside the add.
class CountingTheme : public DisplayListWatcher {
public:
    // The lambdas capture this and write into the theme's own maps, so the theme has to stay at
    // one address while controls are being added.
    explicit CountingTheme(DisplayObjectContainer& root) : DisplayListWatcher(root)
    {
        setInitializerForClass<Themed>([this](Themed& c) { record(c, "themed"); });
        setInitializerForClass<ThemedChild>([this](ThemedChild& c) { record(c, "child"); });
        // The trailing style name narrows this to buttons carrying it. Other buttons get nothing
        // until a test registers a plain KitButton initialiser.
        setInitializerForClass<KitButton>([this](KitButton& c) { record(c, "picker"); }, "picker-button");
        setInitializerForClass<Check>([this](Check& c) { record(c, "check"); });
    }
    std::map<const Control*, std::string> last;
    // Entries are not erased when a control leaves the stage, so a second run after a re-add would
    // show up as 2.
    std::map<const Control*, int> runs;

private:
    void record(Control& c, const std::string& which)
    {
        last[&c] = which;
        ++runs[&c];
    }
};

class DisplayListWatcherTest : public ::testing::Test {
protected:
    HeadlessHarness h;
    // Declared after h because members are built in order: the stage must exist before the theme
    // takes a reference to it, and the theme is destroyed first.
    CountingTheme theme{h.stage()};
};

TEST_F(DisplayListWatcherTest, RunsOnceInsideTheAddForTheExactClassOnly)
{
    auto* themed = h.stage().emplaceChild<Themed>();
    auto* child = h.stage().emplaceChild<ThemedChild>();
    auto* other = h.stage().emplaceChild<Unthemed>();
    // Styled before the add returned.
    EXPECT_EQ(theme.runs[themed], 1);
    EXPECT_EQ(theme.last[themed], "themed");
    // The subclass gets its own initialiser and never the base one.
    EXPECT_EQ(theme.runs[child], 1);
    EXPECT_EQ(theme.last[child], "child");
    EXPECT_EQ(theme.runs.count(other), 0u);
    // Styled is true here although no initialiser matched, so the flag records the pass through
    // the watcher and not that some initialiser ran.
    EXPECT_TRUE(other->isStyled());
}

TEST_F(DisplayListWatcherTest, SubclassOfAStyledClassWithoutItsOwnGetsNothing)
{
    class DerivedCheck : public Check {};
    auto* derived = h.stage().emplaceChild<DerivedCheck>();
    auto* check = h.stage().emplaceChild<Check>();
    EXPECT_EQ(theme.runs.count(derived), 0u);
    EXPECT_EQ(theme.runs[check], 1);
}

TEST_F(DisplayListWatcherTest, StyleNameFilter)
{
    auto named = std::make_unique<KitButton>();
    // The name has to be set before the add, since the initialiser is chosen inside addChild().
    named->setStyleName("picker-button");
    auto* pickerButton = h.stage().addChild(std::move(named));
    auto* plainButton = h.stage().emplaceChild<KitButton>();
    EXPECT_EQ(theme.last[pickerButton], "picker");
    EXPECT_EQ(theme.runs.count(plainButton), 0u);

    // A named initialiser wins over the class's plain one; only one runs.
    theme.setInitializerForClass<KitButton>([&](KitButton& b) {
        theme.last[&b] = "plain";
        ++theme.runs[&b];
    });
    auto again = std::make_unique<KitButton>();
    // The registered name comes second, so the match has to look past the first style name.
    again->addStyleName("other");
    again->addStyleName("picker-button");
    auto* both = h.stage().addChild(std::move(again));
    auto* plain = h.stage().emplaceChild<KitButton>();
    EXPECT_EQ(theme.last[both], "picker");
    EXPECT_EQ(theme.runs[both], 1);
    EXPECT_EQ(theme.last[plain], "plain");
}

TEST_F(DisplayListWatcherTest, ControlsInsideAContainerAddedLater)
{
    auto box = std::make_unique<DisplayObjectContainer>();
    auto* inner = box->emplaceChild<DisplayObjectContainer>();
    auto* deep = inner->emplaceChild<Themed>();
    auto* check = box->emplaceChild<Check>();
    // Not under the root yet.
    EXPECT_EQ(theme.runs.count(deep), 0u);
    // One add brings in the whole subtree: the Themed two levels below box and the Check one level
    // below it are both styled.
    h.stage().addChild(std::move(box));
    EXPECT_EQ(theme.runs[deep], 1);
    EXPECT_EQ(theme.runs[check], 1);

    // A control added to a container already under the root.
    auto* late = inner->emplaceChild<Themed>();
    EXPECT_EQ(theme.runs[late], 1);
}

TEST_F(DisplayListWatcherTest, NeverAgainOnReAddOrMove)
{
    auto* themed = h.stage().emplaceChild<Themed>();
    auto* other = h.stage().emplaceChild<DisplayObjectContainer>();
    auto out = h.stage().removeChild(themed);
    themed = h.stage().addChild(std::move(out));
    // This overload takes a control that already has a parent and moves it, so no unique_ptr
    // changes hands here.
    other->addChild(*themed);
    auto box = h.stage().removeChild(other);
    h.stage().addChild(std::move(box));
    // After the first add came a re-add, a move to another parent and a re-add of that parent, and
    // the count is still 1.
    EXPECT_EQ(theme.runs[themed], 1);
}

TEST_F(DisplayListWatcherTest, InitialiserAddingControlsStylesEachOnce)
{
    class Parent : public Control {};
    Themed* made = nullptr;
    // The child is added while its parent's own add is still running. It must be counted for its
    // own entry and not again for the parent's.
    theme.setInitializerForClass<Parent>([&](Parent& p) { made = p.emplaceChild<Themed>(); });
    h.stage().emplaceChild<Parent>();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(theme.runs[made], 1);
}

TEST(DisplayListWatcherScope, OnlyEntriesUnderTheRootAfterTheWatcherExists)
{
    // A separate harness replaces the fixture, whose stage-wide theme would have styled the first
    // control before the watcher under test existed.
    HeadlessHarness h;
    auto* before = h.stage().emplaceChild<Themed>();
    auto* root = h.stage().emplaceChild<DisplayObjectContainer>();
    auto* outside = h.stage().emplaceChild<DisplayObjectContainer>();
    std::map<const Control*, int> runs;
    {
        DisplayListWatcher watcher(*root);
        watcher.setInitializerForClass<Themed>([&](Themed& c) { ++runs[&c]; });
        EXPECT_EQ(runs.count(before), 0u);
        auto* under = root->emplaceChild<Themed>();
        auto* beside = outside->emplaceChild<Themed>();
        EXPECT_EQ(runs[under], 1);
        EXPECT_EQ(runs.count(beside), 0u);
        // Its first entry under the root since the watcher exists.
        root->addChild(*before);
        // This control sat on the stage, above the watched root, so moving it into root is an
        // entry even though it never left the stage.
        EXPECT_EQ(runs[before], 1);

        watcher.clearInitializerForClass(std::type_index(typeid(Themed)));
        EXPECT_FALSE(watcher.hasInitializerForClass(std::type_index(typeid(Themed))));
        auto* cleared = root->emplaceChild<Themed>();
        EXPECT_EQ(runs.count(cleared), 0u);
    }
    // The watcher is gone: nothing runs, nothing crashes.
    auto* after = root->emplaceChild<Themed>();
    EXPECT_EQ(runs.count(after), 0u);
    // With no watcher left the flag stays false, unlike the unmatched control in the first test.
    EXPECT_FALSE(after->isStyled());
}

} // namespace
} // namespace kwibo::platform
