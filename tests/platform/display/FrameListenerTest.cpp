// The stage counts the objects on it that may listen for frames, so that a
// frame with no listener walks nothing; the count must never miss one.
#include "harness/HeadlessHarness.h"
#include "platform/display/EventType.h"
#include "platform/display/Quad.h"
#include "platform/events/Event.h"
#include "platform/signals/Connection.h"
#include "platform/signals/Trackable.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kwibo::platform {
namespace {

// These tests read no pixels, so the frame is kept tiny.
HeadlessHarness::Options small()
{
    HeadlessHarness::Options o;
    o.pixelWidth = 16;
    o.pixelHeight = 16;
    o.contentScale = 1;
    return o;
}

// A quad that counts its frames through a member listener.
class Ticker : public Quad {
public:
    Ticker() : Quad(1, 1) {}
    // Adding and removing name the same object and method; that pair is what identifies the
    // listener, as no Connection is kept.
    void listen() { addEventListener(EventType::EnterFrame, this, &Ticker::onFrame); }
    void stop() { removeEventListener(EventType::EnterFrame, this, &Ticker::onFrame); }
    // Public because several cases count frames here from a lambda rather than through onFrame().
    int frames = 0;

private:
    void onFrame(Event&) { ++frames; }
};

TEST(FrameListenerTest, NoListenerMeansNoCandidates)
{
    HeadlessHarness h(small());
    auto* box = h.stage().emplaceChild<DisplayObjectContainer>();
    for (int i = 0; i < 50; ++i) {
        // Listeners for another event type must not turn their objects into candidates, even fifty
        // of them.
        box->emplaceChild<Quad>(1, 1)->addEventListener(EventType::Touch, [](Event&) {});
    }
    EXPECT_EQ(h.stage().frameListenerCandidates(), 0u);
    EXPECT_FALSE(h.stage().hasEnterFrameListeners());
    EXPECT_EQ(h.stage().broadcastEnterFrame(0.1), 0u);
}

TEST(FrameListenerTest, EveryWayOfComingAndGoingIsCounted)
{
    // A listener set up under `box`: the ticker that counts its frames, and
    // how its listening ends (the ticker may be gone after).
    struct Listening {
        // Not owned: the ticker belongs to the tree and must not be read once end has run, since
        // some cases destroy it.
        Ticker* ticker;
        std::function<void()> end;
    };
    struct Case {
        const char* name;
        std::function<Listening(HeadlessHarness&, DisplayObjectContainer& box)> start;
    };
    const std::vector<Case> cases = {
        {"member listener, removed",
         [](HeadlessHarness&, DisplayObjectContainer& box) {
             auto* t = box.emplaceChild<Ticker>();
             t->listen();
             return Listening{t, [t] { t->stop(); }};
         }},
        {"added off the stage, the subtree joins, then leaves",
         [](HeadlessHarness&, DisplayObjectContainer& box) {
             // Here the listener exists before the object has a stage, so nothing can be counted
             // when it is added; the stage has to count it when the subtree joins.
             auto loose = std::make_unique<DisplayObjectContainer>();
             auto* t = loose->emplaceChild<Ticker>();
             t->listen();
             auto* joined = box.addChild(std::move(loose));
             // Disposes the container above the ticker, so the count must also fall for a listener
             // deep in a leaving subtree.
             return Listening{t, [joined] { joined->removeFromParentAndDispose(); }};
         }},
        {"lambda listener whose connection is cut",
         [](HeadlessHarness&, DisplayObjectContainer& box) {
             auto* t = box.emplaceChild<Ticker>();
             // Shared, so that the closing lambda holds the connection until it is called; cutting
             // it goes through neither the ticker nor the stage.
             auto c =
                 std::make_shared<Connection>(t->addEventListener(EventType::EnterFrame, [t](Event&) { ++t->frames; }));
             return Listening{t, [c] { c->disconnect(); }};
         }},
        {"listener whose owner is destroyed",
         [](HeadlessHarness&, DisplayObjectContainer& box) {
             auto* t = box.emplaceChild<Ticker>();
             // The unique_ptr lets the case destroy the owner on demand, and the shared_ptr around
             // it makes the lambda copyable, which std::function requires.
             auto owner = std::make_shared<std::unique_ptr<Trackable>>(std::make_unique<Trackable>());
             t->addEventListener(EventType::EnterFrame, **owner, [t](Event&) { ++t->frames; });
             return Listening{t, [owner] { owner->reset(); }};
         }},
        {"the stage itself, all its listeners removed",
         [](HeadlessHarness& h, DisplayObjectContainer& box) {
             auto* t = box.emplaceChild<Ticker>();
             Stage& stage = h.stage();
             // The stage is the listening object here; the ticker only holds the count and has no
             // listener of its own.
             stage.addEventListener(EventType::EnterFrame, [t](Event&) { ++t->frames; });
             return Listening{t, [&stage] { stage.removeEventListeners(EventType::EnterFrame); }};
         }},
        {"moved to another container on the stage, then disposed",
         [](HeadlessHarness& h, DisplayObjectContainer& box) {
             auto* t = box.emplaceChild<Ticker>();
             t->listen();
             // The move takes the ticker off the stage and puts it back, so its listener must be
             // counted again on joining, and be gone from the count after the disposal.
             h.stage().emplaceChild<DisplayObjectContainer>()->addChild(*t);
             return Listening{t, [t] { t->removeFromParentAndDispose(); }};
         }},
    };
    for (const auto& c : cases) {
        // Each case gets its own harness, so a count left over from one can't hide a miss in the
        // next.
        HeadlessHarness h(small());
        auto* box = h.stage().emplaceChild<DisplayObjectContainer>();
        for (int i = 0; i < 5; ++i) {
            box->emplaceChild<Quad>(1, 1);
        }
        Listening l = c.start(h, *box);
        // Only a lower bound: candidates are objects that may listen, so a count that is too high
        // costs a walk, whereas one that is too low would lose frames.
        EXPECT_GE(h.stage().frameListenerCandidates(), 1u) << c.name;
        EXPECT_TRUE(h.stage().hasEnterFrameListeners()) << c.name;
        h.advance(3 * HeadlessHarness::kFrame);
        // Exactly one call per frame: 2 would mean a missed frame, 6 a listener that was reached
        // twice.
        EXPECT_EQ(l.ticker->frames, 3) << c.name;

        l.end();
        // Some listeners end without the stage being told, as when a connection is cut. The walk
        // of this frame finds no live listener and corrects the count, so the step must come
        // before the checks.
        h.step();
        EXPECT_FALSE(h.stage().hasEnterFrameListeners()) << c.name;
        EXPECT_EQ(h.stage().frameListenerCandidates(), 0u) << c.name << ": noticed at the next walk";
        EXPECT_EQ(h.loop().timeUntilNextWork(), std::nullopt) << c.name << ": the loop may sleep";
    }
}

} // namespace
} // namespace kwibo::platform
