/*
 * Covers the event dispatcher by itself, without a display list: registration, typed handlers,
 * nested dispatch, bubbling, cancelling and cloning. Listeners come in two forms, a tracked object
 * with a member function and a plain callable, and both write to logs that are compared in order.
 * For bubbling, a small Node class supplies the parent through bubbleParent(), and the dispatcher
 * runs the target's listeners before it climbs. The outcome reaches the sender twice, as the
 * return value of dispatchEvent() and as state on the event that was passed in.
 */
#include "platform/events/EventDispatcher.h"
#include "platform/events/DataEvent.h"

#include "platform/debug/DebugCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace kwibo::platform;

namespace {

// A tiny tree, to exercise bubbling as the display list does.
class Node : public EventDispatcher {
public:
    explicit Node(Node* parent = nullptr) : parent_(parent) {}
    void setParent(Node* p) { parent_ = p; }

protected:
    // The dispatcher asks this for the next stop on the way up; null ends the climb.
    EventDispatcher* bubbleParent() const override { return parent_; }

private:
    // Not owned: whoever destroys a parent first has to detach its children, as the destruction
    // test does.
    Node* parent_;
};

// Deriving from Trackable is what the object-and-method form of addEventListener is used with
// here. onData() takes a narrower event class than onEvent(), which the typed test relies on.
struct Handler : Trackable {
    std::vector<std::string> log;
    void onEvent(Event& e) { log.push_back("event:" + e.type()); }
    void onData(DataEvent<int>& e) { log.push_back("data:" + std::to_string(e.data())); }
};

} // namespace

TEST(EventDispatcher, TypeAndHandlerPairRegisteredOnce)
{
    EventDispatcher d;
    Handler h;
    d.addEventListener("A", &h, &Handler::onEvent);
    // The same type, object and method again is no second registration, so "event:A" is logged
    // once and a single removal is enough to clear "A".
    d.addEventListener("A", &h, &Handler::onEvent);
    d.addEventListener("B", &h, &Handler::onEvent); // another type is another registration
    d.dispatchEvent(Event("A"));
    d.dispatchEvent(Event("B"));
    d.dispatchEvent(Event("C")); // nobody listens: fine
    EXPECT_EQ(h.log, (std::vector<std::string>{"event:A", "event:B"}));

    EXPECT_TRUE(d.removeEventListener("A", &h, &Handler::onEvent));
    d.dispatchEvent(Event("A"));
    EXPECT_EQ(h.log.size(), 2u);
    EXPECT_FALSE(d.hasEventListener("A"));
    EXPECT_TRUE(d.hasEventListener("B"));
}

TEST(EventDispatcher, TypedPayloadsReachTypedHandlersOnly)
{
    EventDispatcher d;
    Handler h;
    d.addEventListener("change", &h, &Handler::onData);
    DebugCapture capture;
    d.dispatchEvent(DataEvent<int>("change", 42));
    // Same type string but a plain Event: handing it to onData() would be a bad cast, so the
    // handler is skipped and a debug line says why.
    d.dispatchEvent(Event("change"));
    EXPECT_EQ(h.log, (std::vector<std::string>{"data:42"}));
    EXPECT_TRUE(capture.contains("expects another event class"));
}

TEST(EventDispatcher, ReentrantDispatchAndListenersAddedDuringDispatch)
{
    EventDispatcher d;
    std::vector<std::string> log;
    d.addEventListener("outer", [&](Event&) {
        log.push_back("outer");
        // Registers and dispatches while "outer" is still being delivered. The nested dispatch
        // runs to its end first, so "inner" falls between the two outer entries.
        d.addEventListener("inner", [&](Event&) { log.push_back("inner"); });
        d.dispatchEvent(Event("inner"));
        log.push_back("outer-end");
    });
    d.dispatchEvent(Event("outer"));
    EXPECT_EQ(log, (std::vector<std::string>{"outer", "inner", "outer-end"}));
}

TEST(EventDispatcher, BubblesThroughAncestorsWithPhasesAndTargets)
{
    Node root;
    Node mid(&root);
    Node leaf(&mid);
    std::vector<std::string> log;
    // Makes a labelled listener. The label is captured by value because the parameter is gone once
    // record() returns; a "?" in the log would mean that target() had changed while climbing.
    auto record = [&](const char* who) {
        return [&log, who, &leaf](Event& e) {
            log.push_back(std::string(who) + (e.eventPhase() == EventPhase::AtTarget ? "@target" : "@bubble") +
                          (e.target() == &leaf ? "" : "?"));
        };
    };
    leaf.addEventListener("tap", record("leaf"));
    mid.addEventListener("tap", record("mid"));
    root.addEventListener("tap", record("root"));
    // The second constructor argument is the bubbles flag: with true all three nodes log, with
    // false the leaf alone does.
    leaf.dispatchEvent(Event("tap", true));
    leaf.dispatchEvent(Event("tap", false));
    EXPECT_EQ(log, (std::vector<std::string>{"leaf@target", "mid@bubble", "root@bubble", "leaf@target"}));
}

TEST(EventDispatcher, StopPropagationAndImmediatePropagationAndPreventDefault)
{
    Node root;
    Node leaf(&root);
    std::vector<std::string> log;
    leaf.addEventListener("key", [&](Event& e) {
        log.push_back("first");
        e.stopImmediatePropagation();
        e.preventDefault();
    });
    leaf.addEventListener("key", [&](Event&) { log.push_back("second"); });
    root.addEventListener("key", [&](Event&) { log.push_back("root"); });

    // Kept in a variable, unlike the temporaries elsewhere, so its state can be read after
    // dispatch. The arguments are type, bubbles and cancelable.
    Event cancelable("key", true, true);
    // The result is false because the default was prevented. Stopping at once also silences the
    // second listener on the leaf and the one on the root.
    EXPECT_FALSE(leaf.dispatchEvent(cancelable));
    EXPECT_TRUE(cancelable.isDefaultPrevented());
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));

    // Not cancelable: preventDefault has no effect.
    Event plain("key", true, false);
    EXPECT_TRUE(leaf.dispatchEvent(plain));

    log.clear();
    Node other(&root);
    other.addEventListener("key", [&](Event& e) {
        log.push_back("other");
        // The milder stop: other listeners on the same node still run, so "other-2" is logged, but
        // the root is not reached.
        e.stopPropagation();
    });
    other.addEventListener("key", [&](Event&) { log.push_back("other-2"); });
    other.dispatchEvent(Event("key", true));
    EXPECT_EQ(log, (std::vector<std::string>{"other", "other-2"}));
}

TEST(EventDispatcher, AncestorDestroyedDuringDispatchIsSkipped)
{
    auto root = std::make_unique<Node>();
    auto mid = std::make_unique<Node>(root.get());
    Node leaf(mid.get());
    int rootCalls = 0;
    root->addEventListener("tap", [&](Event&) { ++rootCalls; });
    leaf.addEventListener("tap", [&](Event&) {
        // Detach first, then destroy the child before its parent, so no node is left pointing at a
        // dead one. The climb must cope with ancestors that vanished after dispatch had begun.
        leaf.setParent(nullptr);
        mid.reset();
        root.reset();
    });
    leaf.dispatchEvent(Event("tap", true));
    EXPECT_EQ(rootCalls, 0);
}

TEST(Event, CloneAndToString)
{
    DataEvent<std::string> e("triggered", "payload", true, true);
    EventDispatcher d;
    // Leaves the original with a prevented default and a target, giving the clone something it
    // must not copy.
    d.addEventListener("triggered", [](Event& ev) { ev.preventDefault(); });
    d.dispatchEvent(e);
    auto copy = e.clone();
    auto* typed = dynamic_cast<DataEvent<std::string>*>(copy.get());
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->data(), "payload");
    // A clone keeps type and payload but starts out undispatched, so it can be sent again with no
    // trace of the first delivery.
    EXPECT_FALSE(copy->isDefaultPrevented());
    EXPECT_EQ(copy->target(), nullptr);
    EXPECT_EQ(Event("X", true).toString(), "[Event type=\"X\" bubbles=true cancelable=false eventPhase=0]");
}
