/*
 * Pins down what a signal promises its listeners: order of calls, identity, lifetime and behaviour
 * when the list changes in the middle of a dispatch. Most tests register listeners that append to
 * a shared log or raise a counter, dispatch, and compare the exact outcome. The harder ones let a
 * listener remove others, dispatch again, or destroy an owner or the signal itself while it is
 * running. The last one counts the listener states alive to show that none outlives its signal.
 */
#include "platform/signals/Signal.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using kwibo::platform::Connection;
using kwibo::platform::ConnectionState;
using kwibo::platform::InstanceCounter;
using kwibo::platform::ScopedConnection;
using kwibo::platform::Signal;
using kwibo::platform::Trackable;

namespace {

// Deriving from Trackable is what lets a signal notice that the object is gone. The log is
// borrowed and must be set before the first dispatch; ":" and "!" tell the two methods apart in
// it.
struct Recorder : Trackable {
    std::vector<std::string>* log = nullptr;
    std::string name;
    void onValue(int v) { log->push_back(name + ":" + std::to_string(v)); }
    void other(int v) { log->push_back(name + "!" + std::to_string(v)); }
};

// Does nothing: it is needed only for its address, by which a signal recognises a function added
// twice.
void freeListener(int) {}

} // namespace

TEST(Signal, RunsListenersInOrderAddedWithArguments)
{
    Signal<int, const std::string&> s;
    std::vector<std::string> log;
    s.add([&](int v, const std::string& t) { log.push_back("a" + std::to_string(v) + t); });
    s.add([&](int v, const std::string& t) { log.push_back("b" + std::to_string(v) + t); });
    s.dispatch(1, "x");
    s.dispatch(2, "y");
    EXPECT_EQ(log, (std::vector<std::string>{"a1x", "b1x", "a2y", "b2y"}));
}

TEST(Signal, SameMemberOrFunctionAddedTwiceRunsOnceAndRemovesByName)
{
    Signal<int> s;
    std::vector<std::string> log;
    Recorder r;
    r.log = &log;
    r.name = "r";
    s.add(&r, &Recorder::onValue);
    s.add(&r, &Recorder::onValue);
    s.addOnce(&r, &Recorder::onValue); // already registered: stays a permanent listener
    s.add(&r, &Recorder::other);       // another method of the same object is another listener
    s.add(&freeListener);
    s.add(&freeListener);
    // The three are onValue, other and freeListener; the repeats added nothing. The log below
    // shows two entries per dispatch because freeListener writes none.
    EXPECT_EQ(s.numListeners(), 3u);
    s.dispatch(1);
    s.dispatch(2);
    EXPECT_EQ(log, (std::vector<std::string>{"r:1", "r!1", "r:2", "r!2"}));

    EXPECT_TRUE(s.remove(&r, &Recorder::onValue));
    // The first removal took the only registration, despite three attempts to add it, so there is
    // nothing left to remove.
    EXPECT_FALSE(s.remove(&r, &Recorder::onValue));
    log.clear();
    s.dispatch(3);
    EXPECT_EQ(log, (std::vector<std::string>{"r!3"}));
}

TEST(Signal, AddOnceRunsOnceEvenWhenDispatchedFromItsOwnListener)
{
    Signal<> s;
    int calls = 0;
    s.addOnce([&] {
        ++calls;
        // The listener must be taken off before it is called. Were it removed only afterwards,
        // this nested dispatch would call it again without end.
        s.dispatch();
    });
    s.dispatch();
    s.dispatch();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(s.numListeners(), 0u);
}

TEST(Signal, ChangesDuringDispatchTakeEffectAsDocumented)
{
    Signal<> s;
    std::vector<std::string> log;
    // Declared ahead of the first listener, which captures it by reference and uses it only during
    // dispatch, when the assignment below has been made.
    Connection later;
    s.add([&] {
        log.push_back("first");
        s.add([&] { log.push_back("added"); }); // not in this dispatch
        later.disconnect();                     // removed before reached: skipped
    });
    later = s.add([&] { log.push_back("removed"); });
    s.add([&] { log.push_back("last"); });
    s.dispatch();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "last"}));
    log.clear();
    // Also drops the "added" listener registered during the dispatch, so that only "fresh" can
    // reach the log.
    s.removeAll();
    s.add([&] { log.push_back("fresh"); });
    s.dispatch();
    EXPECT_EQ(log, (std::vector<std::string>{"fresh"}));
}

TEST(Signal, RemoveAllDuringDispatchStopsTheRest)
{
    Signal<> s;
    int reached = 0;
    s.add([&] { s.removeAll(); });
    s.add([&] { ++reached; });
    // The first dispatch must stop after its first listener; the second finds no listeners at all.
    s.dispatch();
    s.dispatch();
    EXPECT_EQ(reached, 0);
}

TEST(Signal, ListenerOfDestroyedOwnerIsNeverCalled)
{
    Signal<int> s;
    std::vector<std::string> log;
    {
        Recorder r;
        r.log = &log;
        r.name = "gone";
        s.add(&r, &Recorder::onValue);
        // The lambda does not use r; passing it as the first argument ties the listener's life to
        // that object.
        s.add(r, [&](int) { log.push_back("lambda"); });
    }
    s.dispatch(1);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(s.numListeners(), 0u);

    // A listener may also destroy another listener's owner mid-dispatch.
    auto victim = std::make_unique<Recorder>();
    victim->log = &log;
    victim->name = "victim";
    // Added before the victim's own listener, so the owner is already destroyed when its turn
    // comes in the same dispatch.
    s.add([&](int) { victim.reset(); });
    s.add(victim.get(), &Recorder::onValue);
    s.dispatch(2);
    EXPECT_TRUE(log.empty());
}

TEST(Signal, CaptureLessLambdaIsAnOrdinaryListener)
{
    Signal<int> s;
    // Static so that the lambdas can use it without a capture. It keeps its value between runs of
    // the test, hence the reset.
    static int total = 0;
    total = 0;
    s.add([](int v) { total += v; });
    s.add([](int v) { total += v; }); // no identity: a second listener
    s.dispatch(2);
    EXPECT_EQ(total, 4);
}

TEST(Signal, ScopedConnectionDisconnectsAtEndOfScope)
{
    Signal<> s;
    int calls = 0;
    {
        ScopedConnection c = s.add([&] { ++calls; });
        s.dispatch();
        EXPECT_TRUE(c.connected());
    }
    s.dispatch();
    EXPECT_EQ(calls, 1);
}

TEST(Signal, ListenerMayDestroyTheSignal)
{
    auto s = std::make_unique<Signal<>>();
    int after = 0;
    // Destroys the signal, and with it the registration of the very lambda being run. Dispatch
    // must therefore keep what it still needs alive and leave the remaining listeners uncalled.
    // The connection outlives the signal and must report that it is no longer connected.
    Connection c = s->add([&] { s.reset(); });
    s->add([&] { ++after; });
    s->dispatch();
    EXPECT_EQ(s, nullptr);
    EXPECT_EQ(after, 0);
    EXPECT_FALSE(c.connected());
}

// The leak benchmarks count listeners alive: one per registration, until
// the signal lets it go.
TEST(Signal, LiveListenersAreCounted)
{
    using Counted = InstanceCounter<ConnectionState>;
    // Everything is compared with this starting count, so instances alive elsewhere do not matter.
    const std::int64_t before = Counted::live();
    {
        Signal<int> signal;
        Connection a = signal.add([](int) {});
        ScopedConnection b = signal.add([](int) {});
        EXPECT_EQ(Counted::live(), before + 2);
        a.disconnect();
        signal.dispatch(1);
        b.disconnect();
        // Only a lower bound: the exact moment a disconnected listener is let go is left open
        // while the signal lives. The equality after the scope is the strict check.
        EXPECT_GE(Counted::live(), before);
    }
    EXPECT_EQ(Counted::live(), before) << "the signal gone, nothing of its listeners stays";
    {
        const ConnectionState state;
        // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): the copy is what is counted
        const ConnectionState copy = state;
        EXPECT_EQ(Counted::live(), before + 2) << "a copy counts as one more";
    }
    // Both the original and the copy must be given back, or the count would drift with each copy.
    EXPECT_EQ(Counted::live(), before);
}
