/*
 * Exercises the display tree's ownership rules and the order of its notifications. A container
 * takes children as unique_ptr and returns raw pointers, which the tests use as handles; removal
 * gives the unique_ptr back, while disposal ends the object's life. Where an object may be gone, a
 * lifetime token taken beforehand is asked instead of the pointer. Journal records stage events
 * and stage signals in one shared list, so their relative order can be compared. The last two
 * tests run on the headless harness, because there objects dispose themselves from touch, frame
 * and tween callbacks.
 */
#include "harness/HeadlessHarness.h"
#include "platform/debug/DebugCapture.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/EventType.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "platform/time/DeferredDestruction.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kwibo::platform {
namespace {

// Returns the quad still owned by the caller, so a test can pass it straight to addChild() and
// keep only the raw pointer.
std::unique_ptr<Quad> named(const std::string& name)
{
    auto q = std::make_unique<Quad>(10, 10);
    q->setName(name);
    return q;
}

std::unique_ptr<DisplayObjectContainer> box(const std::string& name)
{
    auto c = std::make_unique<DisplayObjectContainer>();
    c->setName(name);
    return c;
}

// Lists the direct children from index 0 upwards, which is bottom to top; grandchildren are not
// included.
std::vector<std::string> names(const DisplayObjectContainer& c)
{
    std::vector<std::string> out;
    out.reserve(static_cast<std::size_t>(c.numChildren()));
    for (int i = 0; i < c.numChildren(); ++i) {
        out.push_back(c.childAt(i)->name());
    }
    return out;
}

TEST(ContainerTest, AddingOrdersAndMovesChildren)
{
    DisplayObjectContainer root;
    auto* a = root.addChild(named("a"));
    auto* b = root.addChild(named("b"));
    // Inserting at 0 pushes the present children up by one, so a and b move to indexes 1 and 2.
    root.addChildAt(named("c"), 0);
    EXPECT_EQ(names(root), (std::vector<std::string>{"c", "a", "b"}));
    // Adding a present child moves it to the top.
    root.addChild(*a);
    EXPECT_EQ(names(root), (std::vector<std::string>{"c", "b", "a"}));
    EXPECT_EQ(root.childIndex(b), 1);
    // Takes a from index 2 to 0; c and b keep their order and each move up by one.
    root.setChildIndex(a, 0);
    EXPECT_EQ(names(root), (std::vector<std::string>{"a", "c", "b"}));

    // Adding an object another parent holds moves it there.
    auto* other = root.addChild(box("other"));
    // Passed by reference, b is taken out of root's ownership and put into other's; the pointer b
    // stays valid because the object itself is not recreated.
    other->addChild(*b);
    EXPECT_EQ(b->parent(), other);
    EXPECT_EQ(names(root), (std::vector<std::string>{"a", "c", "other"}));
    EXPECT_EQ(root.childByName("c")->name(), "c");
    // contains() looks through the whole subtree: b is now a grandchild of root, held by other.
    EXPECT_TRUE(root.contains(b));
    EXPECT_FALSE(other->contains(a));
}

TEST(ContainerTest, RefusesAddsThatWouldBreakOwnership)
{
    DebugCapture debug;
    DisplayObjectContainer root;
    auto* outer = root.addChild(box("outer"));
    auto* inner = outer->addChild(box("inner"));
    // An ancestor cannot go below its own descendant.
    EXPECT_EQ(inner->addChild(*outer), nullptr);
    // The refused add must leave the tree as it was, with outer still under root.
    EXPECT_EQ(outer->parent(), &root);
    // An object outside any container cannot be taken by reference.
    Quad loose(5, 5);
    // The quad lives on the stack and no parent holds a unique_ptr to it, so there is no ownership
    // a container could take over.
    EXPECT_EQ(root.addChild(loose), nullptr);
    EXPECT_EQ(loose.parent(), nullptr);
    // Out-of-range indexes are clamped.
    root.addChildAt(named("end"), 99);
    // Index 99 was cut down to the end: root holds outer and end, so the last index is 1. Reads
    // and removals at bad indexes are not clamped but give null.
    EXPECT_EQ(root.childAt(root.numChildren() - 1)->name(), "end");
    EXPECT_EQ(root.childAt(-1), nullptr);
    EXPECT_EQ(root.removeChildAt(42), nullptr);
    EXPECT_TRUE(debug.contains("own subtree"));
}

TEST(ContainerTest, RemovingHandsOverOwnershipOrDisposes)
{
    DisplayObjectContainer root;
    auto* a = root.addChild(named("a"));
    // The returned pointer keeps the type of the argument, Quad here, so no cast is needed to own
    // the child again.
    std::unique_ptr<Quad> back = root.removeChild(a);
    ASSERT_EQ(back.get(), a);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_FALSE(a->isDisposed());
    root.addChild(std::move(back));
    EXPECT_EQ(root.numChildren(), 1);

    auto* sub = root.addChild(box("sub"));
    auto* leaf = sub->addChild(named("leaf"));
    // The token must be taken while leaf lives; after the disposal the pointer leaf dangles, and
    // only the token can tell that the object is gone.
    const auto leafAlive = leaf->lifetimeToken();
    root.disposeChild(sub);
    EXPECT_EQ(root.numChildren(), 1);
    EXPECT_TRUE(leafAlive.expired());

    // Detaching leaves a alive in detached, so the second call below runs on a living object that
    // has no parent, and returns null.
    auto detached = a->removeFromParent();
    EXPECT_EQ(detached.get(), a);
    EXPECT_EQ(a->removeFromParent(), nullptr);
}

TEST(ContainerTest, DisposeIsRecursiveAndOnlyOnce)
{
    DisplayObjectContainer root;
    auto* sub = root.addChild(box("sub"));
    auto* leaf = sub->addChild(named("leaf"));
    int listened = 0;
    leaf->addEventListener("custom", [&](Event&) { ++listened; });
    const auto leafAlive = leaf->lifetimeToken();
    // Disposing an object directly destroys its children but not the object: sub stays in root as
    // a disposed, empty container, so the pointer sub may still be used below.
    sub->dispose();
    EXPECT_TRUE(sub->isDisposed());
    EXPECT_EQ(sub->numChildren(), 0);
    EXPECT_TRUE(leafAlive.expired());
    EXPECT_EQ(sub->parent(), &root);
    sub->dispose();
    EXPECT_TRUE(sub->isDisposed());
    // Dispatching on a disposed object must be harmless. The only listener sat on leaf, which is
    // gone, so the count stays 0.
    sub->dispatchEvent(Event("custom"));
    EXPECT_EQ(listened, 0);
}

// Records the order of stage events and the stage's own signals.
struct Journal {
    std::vector<std::string> lines;
    void watch(DisplayObject& o)
    {
        // The name is copied when watching starts, so the event lines don't depend on later
        // renames. The listeners capture this, so the journal must stay in place while events can
        // arrive.
        const std::string n = o.name();
        o.addEventListener(EventType::AddedToStage, [this, n](Event&) { lines.push_back("+" + n); });
        o.addEventListener(EventType::RemovedFromStage, [this, n](Event&) { lines.push_back("-" + n); });
    }
    void watch(Stage& stage)
    {
        stage.objectAdded().add([this, &stage](DisplayObject& o) {
            // The suffix (off) would appear if the signal came before the object knew its stage;
            // the expected lists have none, so stage() is already set at that point.
            lines.push_back("view+" + o.name() + (o.stage() == &stage ? "" : "(off)"));
        });
        stage.objectRemoved().add([this](DisplayObject& o) { lines.push_back("view-" + o.name()); });
    }
};

TEST(ContainerTest, StageEventsAndStageSignalsCoverTheSubtreeInOrder)
{
    // The subtree is built and watched before it joins the stage, since a listener added later
    // would miss the first events.
    Stage stage(320, 480);
    Journal j;
    j.watch(stage);
    auto parent = box("p");
    auto* child = parent->addChild(box("c"));
    auto* grandchild = child->addChild(named("g"));
    j.watch(*parent);
    j.watch(*child);
    j.watch(*grandchild);

    auto* p = stage.addChild(std::move(parent));
    // Joining goes from the top down, and for each object the stage's signal comes before the
    // object's own event.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"view+p", "+p", "view+c", "+c", "view+g", "+g"}));
    EXPECT_EQ(grandchild->stage(), &stage);

    j.lines.clear();
    // While leaving, every object is still alive and still on the stage.
    auto off = stage.removeChild(p);
    // Leaving runs from the deepest object up, again with the signal first, so a child is reported
    // gone before its parent.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"view-g", "-g", "view-c", "-c", "view-p", "-p"}));
    EXPECT_EQ(grandchild->stage(), nullptr);

    // Moving within the stage is a removal and an add; a reorder is neither.
    stage.addChild(std::move(off));
    stage.addChild(box("q"));
    j.lines.clear();
    stage.addChild(*p);
    // p was already a child of the stage, so adding it again only moved it above q.
    EXPECT_TRUE(j.lines.empty());
    stage.childByName("q")->setName("q");
    dynamic_cast<DisplayObjectContainer*>(stage.childByName("q"))->addChild(*child);
    // The subtree c, g first leaves p in leaving order, g before c, and then joins q in joining
    // order, c before g. Both p and q stay on the stage and report nothing.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"view-g", "-g", "view-c", "-c", "view+c", "+c", "view+g", "+g"}));
}

TEST(ContainerTest, AddedBubblesSoOneWatcherSeesEveryAdd)
{
    DisplayObjectContainer root;
    auto* level1 = root.addChild(box("l1"));
    std::vector<std::string> seen;
    root.addEventListener(EventType::Added,
                          [&](Event& e) { seen.push_back(dynamic_cast<DisplayObject*>(e.target())->name()); });
    // The listener was attached after l1 was added, so l1 is not in the list. l2 is put into
    // level1 before deep is put into l2, so both events can climb to root.
    level1->addChild(box("l2"))->addChild(named("deep"));
    root.addChild(named("top"));
    EXPECT_EQ(seen, (std::vector<std::string>{"l2", "deep", "top"}));
    // Off the stage there are no stage events.
    int staged = 0;
    auto* q = root.addChild(named("x"));
    q->addEventListener(EventType::AddedToStage, [&](Event&) { ++staged; });
    level1->addChild(*q);
    // q moved from root to level1, a real removal and add, but neither is on a stage.
    EXPECT_EQ(staged, 0);
}

TEST(ContainerTest, ListenersMayRemoveWhatIsBeingAdded)
{
    Stage stage(100, 100);
    auto parent = box("p");
    auto* child = parent->addChild(named("c"));
    int childHeard = 0;
    child->addEventListener(EventType::AddedToStage, [&](Event&) { ++childHeard; });
    // The container's listener takes its child away before the child hears.
    parent->addEventListener(EventType::AddedToStage, [&](Event&) {
        auto* p = dynamic_cast<DisplayObjectContainer*>(child->parent());
        // Destroys the child while the stage is still walking the joining subtree. The walk must
        // notice this and not go on to c, whose pointer is dangling from here on.
        p->disposeChild(child);
    });
    auto* p = stage.addChild(std::move(parent));
    EXPECT_EQ(childHeard, 0);
    EXPECT_EQ(p->numChildren(), 0);
}

TEST(ContainerTest, DisposalInsideAnOwnCallbackIsDeferredUntilTheDispatchEnds)
{
    HeadlessHarness h;
    // The quad sits at the origin and is 50 wide and high, so the touch at 10, 10 hits it.
    auto* q = h.stage().emplaceChild<Quad>(50, 50);
    int after = 0;
    q->addEventListener(EventType::Touch, [&](Event& e) {
        auto* self = dynamic_cast<Quad*>(e.currentTarget());
        // Called from within q's own listener: q leaves the stage and is marked disposed at once,
        // but its memory must last until the dispatch has returned through it.
        self->removeFromParentAndDispose();
        // Still alive while its own dispatch runs.
        EXPECT_TRUE(self->isDisposed());
        EXPECT_EQ(self->width(), 50.0f);
        ++after;
    });
    // Taken before the touch, since q may not be used after it.
    const auto alive = q->lifetimeToken();
    h.touchBegan(1, 10, 10);
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(alive.expired());
    EXPECT_EQ(h.stage().numChildren(), 0);
    // Nothing may be left waiting: the deferred object was destroyed when the touch dispatch
    // ended, not at some later frame.
    EXPECT_EQ(DeferredDestruction::numPending(), 0u);
    // Ends a touch whose target no longer exists, which must not reach the destroyed quad.
    h.touchEnded(1, 10, 10);
}

TEST(ContainerTest, DisposalFromFrameAndTweenCallbacksIsSafe)
{
    HeadlessHarness h;
    auto* spinner = h.stage().emplaceChild<Quad>(10, 10);
    int frames = 0;
    spinner->addEventListener(EventType::EnterFrame, [&frames, spinner](Event&) {
        // The third frame removes the listener's own object in the middle of the frame broadcast;
        // the count stays at 3 although time runs on.
        if (++frames == 3) {
            spinner->removeFromParentAndDispose();
        }
    });
    auto* faded = h.stage().emplaceChild<Quad>(10, 10);
    // The completion callback disposes the object that the finishing tween still has as its
    // target.
    h.tweens().to(*faded, 0.1, {TweenProperty::of(*faded, "alpha", &Quad::alpha, &Quad::setAlpha, 0.0)},
                  {.onComplete = [faded] { faded->removeFromParentAndDispose(); }});
    h.advance(0.5);
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(h.stage().numChildren(), 0);
}

} // namespace
} // namespace kwibo::platform
