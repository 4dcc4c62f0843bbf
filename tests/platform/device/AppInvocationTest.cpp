/*
 * Tests how AppInvocation keeps invokes that arrive while nobody listens and hands them over
 * later, and how it reports activation changes. The tests call invoke() before, between and after
 * adding listeners, then compare the argument lists each listener logged with heldInvokes(). Order
 * matters throughout: held invokes reach a listener oldest first and ahead of newer ones.
 */
#include "platform/device/AppInvocation.h"

#include "platform/debug/DebugCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kwibo::platform;

namespace {

using Args = std::vector<std::string>;

// The returned listener keeps a reference to the log, so the log must exist for as long as invokes
// can be delivered. The cast holds because it is registered for INVOKE only.
std::function<void(Event&)> recordInto(std::vector<Args>& log)
{
    return [&log](Event& e) { log.push_back(static_cast<InvokeEvent&>(e).arguments()); };
}

// Deriving from Trackable lets the dispatcher drop the listener when the view is destroyed; a test
// below lets one go out of scope without removing it.
struct RootView : Trackable {
    std::vector<Args> links;
    void onInvoke(InvokeEvent& e) { links.push_back(e.arguments()); }
};

} // namespace

TEST(AppInvocation, InvokesWaitForTheFirstListenerOnly)
{
    AppInvocation app;
    app.invoke({"kwibo://child?id=1"});
    // An invoke without arguments is held and delivered like the others, as an empty list.
    app.invoke({});
    app.invoke({"second", "extra"});
    EXPECT_EQ(app.heldInvokes(), 3u);

    std::vector<Args> first;
    app.addEventListener(InvokeEvent::INVOKE, recordInto(first));
    // Delivered inside addEventListener, in order.
    EXPECT_EQ(first, (std::vector<Args>{{"kwibo://child?id=1"}, {}, {"second", "extra"}}));
    EXPECT_EQ(app.heldInvokes(), 0u);

    std::vector<Args> second;
    app.addEventListener(InvokeEvent::INVOKE, recordInto(second));
    // The first listener took the whole backlog, so a later one sees only new invokes.
    EXPECT_TRUE(second.empty());

    app.invoke({"later"});
    EXPECT_EQ(first.back(), Args{"later"});
    EXPECT_EQ(second, (std::vector<Args>{{"later"}}));
}

TEST(AppInvocation, InvokesAreHeldAgainWhenTheListenersAreGone)
{
    AppInvocation app;
    {
        RootView gone;
        app.addEventListener(InvokeEvent::INVOKE, &gone, &RootView::onInvoke);
        app.invoke({"seen"});
        EXPECT_EQ(gone.links, (std::vector<Args>{{"seen"}}));
    }
    // The view was destroyed at the end of the block above, so this invoke finds no listener and
    // is held.
    app.invoke({"while nobody listens"});
    EXPECT_EQ(app.heldInvokes(), 1u);

    // The member-function form gets the backlog as well.
    RootView next;
    app.addEventListener(InvokeEvent::INVOKE, &next, &RootView::onInvoke);
    EXPECT_EQ(next.links, (std::vector<Args>{{"while nobody listens"}}));

    // Listeners of other types do not take the backlog.
    app.removeEventListener(InvokeEvent::INVOKE, &next, &RootView::onInvoke);
    app.invoke({"held"});
    app.addEventListener(AppInvocation::ACTIVATE, [](Event&) {});
    EXPECT_EQ(app.heldInvokes(), 1u);
}

TEST(AppInvocation, AListenerRemovingItselfLeavesTheRestHeld)
{
    AppInvocation app;
    app.invoke({"a"});
    app.invoke({"b"});
    std::vector<Args> log;
    app.addEventListener(InvokeEvent::INVOKE, [&](Event& e) {
        log.push_back(static_cast<InvokeEvent&>(e).arguments());
        // Removal happens in the middle of the handover: "a" has been delivered, and "b" has to
        // stay held and not be lost.
        app.removeEventListeners(InvokeEvent::INVOKE);
    });
    EXPECT_EQ(log, (std::vector<Args>{{"a"}}));
    EXPECT_EQ(app.heldInvokes(), 1u);
}

TEST(AppInvocation, AListenerAddedThroughTheBaseGetsTheHeldInvokesAheadOfTheNextOne)
{
    AppInvocation app;
    app.invoke({"a"});
    std::vector<Args> log;
    EventDispatcher& base = app;
    base.addEventListener(InvokeEvent::INVOKE, recordInto(log));
    // Adding through the base class delivers nothing by itself. The next invoke() hands over "a"
    // first and then "b", so the order is kept.
    EXPECT_TRUE(log.empty());
    app.invoke({"b"});
    EXPECT_EQ(log, (std::vector<Args>{{"a"}, {"b"}}));
}

TEST(AppInvocation, HeldInvokesAreBounded)
{
    AppInvocation app;
    DebugCapture capture;
    // Three more than the limit: 0, 1 and 2 are dropped with one debug line each, which leaves "3"
    // as the oldest.
    for (std::size_t i = 0; i < AppInvocation::kMaxHeldInvokes + 3; ++i) {
        app.invoke({std::to_string(i)});
    }
    EXPECT_EQ(app.heldInvokes(), AppInvocation::kMaxHeldInvokes);
    EXPECT_EQ(capture.lines().size(), 3u);
    std::vector<Args> log;
    app.addEventListener(InvokeEvent::INVOKE, recordInto(log));
    ASSERT_EQ(log.size(), AppInvocation::kMaxHeldInvokes);
    EXPECT_EQ(log.front(), Args{"3"}); // the oldest went first
}

TEST(AppInvocation, ActivationEventsOnlyOnRealChanges)
{
    AppInvocation app;
    std::vector<std::string> log;
    app.addEventListener(AppInvocation::ACTIVATE, [&](Event& e) { log.push_back(e.type()); });
    app.addEventListener(AppInvocation::DEACTIVATE, [&](Event& e) { log.push_back(e.type()); });

    app.deactivate(); // starts inactive
    app.activate();
    app.activate();
    EXPECT_TRUE(app.isActive());
    app.deactivate();
    app.deactivate();
    app.activate();
    // Six calls give three events, because a call that asks for the current state is silent.
    EXPECT_EQ(log, (std::vector<std::string>{"activate", "deactivate", "activate"}));
}

TEST(AppInvocation, FreedMemoryRequests)
{
    AppInvocation app;
    app.collectFreedMemory();
    app.collectFreedMemory();
    // Requests are counted one by one and not merged.
    EXPECT_EQ(app.freedMemoryRequests(), 2u);
}
