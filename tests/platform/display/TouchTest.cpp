/*
 * Drives touches, mouse input, window focus and keys through a headless stage and checks which
 * object hears what. A hit test picks the object when a touch begins; later phases stay with that
 * object and bubble to its parents. The tests share a Scene of two overlapping quads, and a
 * Recorder turns the events into short strings so that order, phase and finger id can be compared
 * at once. Input comes either from the harness's touch calls, given in points, or as raw SDL
 * events, given in pixels or fractions of the screen.
 */
#include "harness/HeadlessHarness.h"
#include "platform/display/DisplayFramework.h"
#include "platform/display/EventType.h"
#include "platform/display/KeyboardEvent.h"
#include "platform/display/Quad.h"
#include "platform/display/TouchEvent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kwibo::platform {
namespace {

// 200 pixels at scale 2 make a stage of 100x100 points, so a coordinate of 150 lies outside it.
HeadlessHarness::Options small()
{
    HeadlessHarness::Options o;
    o.pixelWidth = 200;
    o.pixelHeight = 200;
    o.contentScale = 2.0f;
    return o;
}

// Two overlapping quads in a container: "bottom" at (0,0) 40x40, "top" at (20,20) 40x40.
struct Scene {
    // The harness comes first because the constructor builds on its stage; the raw pointers below
    // refer to objects the stage holds.
    HeadlessHarness h{small()};
    DisplayObjectContainer* group;
    Quad* bottom;
    Quad* top;
    Scene()
    {
        group = h.stage().emplaceChild<DisplayObjectContainer>();
        group->setName("group");
        bottom = group->emplaceChild<Quad>(40, 40);
        bottom->setName("bottom");
        // Added after "bottom", so it lies above it and wins where the two overlap, from (20,20)
        // to (40,40).
        top = group->emplaceChild<Quad>(40, 40);
        top->setName("top");
        top->setPosition(20, 20);
    }
    // Tells two kinds of miss apart: "stage" is bare stage under the point, "none" is a null
    // result for a point off the stage.
    std::string hit(float x, float y)
    {
        DisplayObject* o = h.stage().hitTest(Point{x, y});
        return o == nullptr ? "none" : (o == &h.stage() ? "stage" : o->name());
    }
};

TEST(TouchTest, HitTestingTakesTheTopmostVisibleTouchableObject)
{
    Scene s;
    EXPECT_EQ(s.hit(10, 10), "bottom");
    EXPECT_EQ(s.hit(30, 30), "top");
    EXPECT_EQ(s.hit(70, 70), "stage");
    EXPECT_EQ(s.hit(150, 10), "none");

    s.top->setAlpha(0.0f); // transparent quads still take touches
    EXPECT_EQ(s.hit(30, 30), "top");
    s.top->setVisible(false);
    EXPECT_EQ(s.hit(30, 30), "bottom");
    s.top->setVisible(true);
    // Unlike a transparent quad, a hidden or non-touchable one lets the touch through to what lies
    // below.
    s.top->setTouchable(false);
    EXPECT_EQ(s.hit(30, 30), "bottom");
    s.group->setTouchable(false); // a non-touchable subtree takes none
    EXPECT_EQ(s.hit(10, 10), "stage");
    s.group->setTouchable(true);
    s.group->setVisible(false);
    EXPECT_EQ(s.hit(10, 10), "stage");
    s.group->setVisible(true);

    // An empty container takes no touch; transforms are followed.
    auto* empty = s.h.stage().emplaceChild<DisplayObjectContainer>();
    empty->setName("empty");
    EXPECT_EQ(s.hit(10, 10), "bottom");
    // A clockwise quarter turn about the origin takes (x, y) to (-y, x). The 20x10 quad then
    // covers x -10..0 and y 0..20, and the move by 80 brings x to 70..80.
    auto* turned = empty->emplaceChild<Quad>(20, 10);
    turned->setName("turned");
    empty->setPosition(80, 0);
    empty->setRotation(90); // now covers x 70..80, y 0..20
    EXPECT_EQ(s.hit(75, 15), "turned");
    EXPECT_EQ(s.hit(85, 5), "stage");
    empty->setScaleX(0); // a squashed object cannot be hit
    EXPECT_EQ(s.hit(75, 15), "stage");
}

struct Recorder {
    std::vector<std::string> lines;
    void listen(DisplayObject& o)
    {
        // The name is copied when listening starts, so it must be set before listen() is called.
        const std::string n = o.name();
        o.addEventListener(EventType::Touch, [this, n, &o](Event& e) {
            auto& te = dynamic_cast<TouchEvent&>(e);
            const Touch* t = te.getTouch(o);
            ASSERT_NE(t, nullptr);
            // Indexed by the numeric phase, so this order has to match the TouchPhase values.
            const char* phase[] = {"began", "moved", "stationary", "ended"};
            lines.push_back(n + ":" + phase[static_cast<int>(t->phase())] + ":" + std::to_string(t->id()));
        });
    }
};

TEST(TouchTest, ATouchBelongsToWhereItBeganAndBubbles)
{
    Scene s;
    Recorder r;
    r.listen(*s.bottom);
    r.listen(*s.top);
    r.listen(*s.group);
    // The target is settled at the start. The move to (30,30) would hit "top" in a fresh hit test,
    // and the end lies off the stage, yet "bottom" hears both, with the group after it through
    // bubbling. The silence of "top" is part of the check.
    s.h.touchBegan(3, 10, 10);
    s.h.touchMoved(3, 30, 30);   // over "top" now, still bottom's
    s.h.touchEnded(3, 150, 150); // ended far outside
    EXPECT_EQ(r.lines, (std::vector<std::string>{"bottom:began:3", "group:began:3", "bottom:moved:3", "group:moved:3",
                                                 "bottom:ended:3", "group:ended:3"}));
}

TEST(TouchTest, LocationIsInTheAskedObjectsSpace)
{
    Scene s;
    s.group->setPosition(10, 0);
    s.group->setScale(2);
    Point local;
    Point global;
    s.bottom->addEventListener(EventType::Touch, [&](Event& e) {
        const Touch& t = dynamic_cast<TouchEvent&>(e).touches().front();
        local = t.location(*s.bottom);
        global = t.global();
    });
    // The group is moved by 10 and doubled, so the local point is ((30 - 10) / 2, 20 / 2) =
    // (10,10), while the global one stays in stage points.
    s.h.touchBegan(0, 30, 20);
    EXPECT_EQ(global, (Point{30, 20}));
    EXPECT_EQ(local, (Point{10, 10}));
}

TEST(TouchTest, FingersAreToldApartById)
{
    Scene s;
    std::vector<std::pair<int, std::size_t>> seen; // id, touches in the event
    s.group->addEventListener(EventType::Touch, [&](Event& e) {
        auto& te = dynamic_cast<TouchEvent&>(e);
        // The touch that caused the event comes first, which is why the loop over the others
        // starts at 1.
        seen.emplace_back(te.touches().front().id(), te.touches().size());
        // The other finger shows as stationary.
        for (std::size_t i = 1; i < te.touches().size(); ++i) {
            EXPECT_EQ(te.touches()[i].phase(), TouchPhase::Stationary);
        }
    });
    s.h.touchBegan(1, 10, 10);
    s.h.touchBegan(2, 30, 30);
    s.h.touchMoved(1, 12, 12);
    // A finger that ends is still listed in its own event, so this one has two touches; the next
    // event, from finger 1, has one.
    s.h.touchEnded(2, 30, 30);
    s.h.touchEnded(1, 12, 12);
    s.h.touchMoved(1, 5, 5); // no longer down: nothing
    EXPECT_EQ(seen, (std::vector<std::pair<int, std::size_t>>{{1, 1}, {2, 2}, {1, 2}, {2, 2}, {1, 1}}));
    // Ended fingers must leave the processor, or they would show up as stationary in later events.
    EXPECT_EQ(s.h.stage().touchProcessor().numActive(), 0u);
}

TEST(TouchTest, MouseAndFingerEventsBecomeTouches)
{
    Scene s;
    Recorder r;
    r.listen(*s.top);
    SDL_Event e{};
    // The mouse becomes touch 0. 60 pixels are 30 points, inside the overlap, so "top" is hit.
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 60; // pixels: 30 points at scale 2
    e.button.y = 60;
    s.h.sendEvent(e);
    e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 62;
    e.motion.y = 62;
    s.h.sendEvent(e);
    // SDL_Event is a union, so it is cleared before another kind is filled in; otherwise fields of
    // the last kind would be read as data of the next.
    e = {};
    e.type = SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 62;
    e.button.y = 62;
    s.h.sendEvent(e);
    // A finger at 15% of the 200-pixel screen: 30 px = 15 points (bottom only).
    // At 25%: 50 px = 25 points (top).
    e = {};
    e.type = SDL_FINGERDOWN;
    // SDL's finger id 77 is not passed on: the expected log shows this finger as touch 1, next to
    // the mouse's 0.
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 77;
    e.tfinger.x = 0.25f;
    e.tfinger.y = 0.25f;
    s.h.sendEvent(e);
    // Only the type changes, so the up event keeps the ids that tie it to the finger that went
    // down.
    e.type = SDL_FINGERUP;
    s.h.sendEvent(e);
    // Mouse motion without a button is hover: no touch.
    e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 60;
    e.motion.y = 60;
    s.h.sendEvent(e);
    EXPECT_EQ(r.lines,
              (std::vector<std::string>{"top:began:0", "top:moved:0", "top:ended:0", "top:began:1", "top:ended:1"}));
}

TEST(TouchTest, FocusLossEndsTouchesAndDeactivates)
{
    Scene s;
    Recorder r;
    r.listen(*s.bottom);
    int deactivated = 0;
    int activated = 0;
    s.h.framework().deactivated().add([&] { ++deactivated; });
    s.h.framework().activated().add([&] { ++activated; });
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    s.h.sendEvent(e);
    s.h.touchBegan(4, 10, 10);
    // No finger is lifted here: losing the window focus has to end touch 4 itself, or "bottom"
    // would be left waiting for an end. The repeated event must neither end it again nor raise
    // deactivated twice.
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    s.h.sendEvent(e);
    s.h.sendEvent(e); // only once
    EXPECT_EQ(activated, 1);
    EXPECT_EQ(deactivated, 1);
    EXPECT_EQ(r.lines, (std::vector<std::string>{"bottom:began:4", "bottom:ended:4"}));
}

TEST(TouchTest, KeysReachTheStageAndCanBeConsumed)
{
    HeadlessHarness h(small());
    std::vector<std::uint32_t> codes;
    h.stage().addEventListener(EventType::KeyDown, [&](Event& e) {
        auto& k = dynamic_cast<KeyboardEvent&>(e);
        codes.push_back(k.keyCode());
        // Two separate effects: stopping propagation keeps the second listener from running, and
        // preventing the default is what the sender learns from the result.
        if (k.keyCode() == KeyboardEvent::kBack) {
            k.stopImmediatePropagation();
            k.preventDefault();
        }
    });
    int second = 0;
    h.stage().addEventListener(EventType::KeyDown, [&](Event&) { ++second; });
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_ESCAPE;
    h.sendEvent(e);
    e.key.keysym.sym = SDLK_AC_BACK;
    h.sendEvent(e);
    e.key.keysym.sym = SDLK_a;
    h.sendEvent(e);
    // Escape and the system back key both arrive as the back code 0x1000016. The second listener
    // therefore counts one key, the 'A'.
    EXPECT_EQ(codes, (std::vector<std::uint32_t>{0x1000016, 0x1000016, 'A'}));
    EXPECT_EQ(second, 1);
    // keyDown() gives false when a listener prevented the default, so a caller can tell a consumed
    // back key from one that still needs handling.
    EXPECT_FALSE(h.keyDown(KeyboardEvent::kBack));
    EXPECT_TRUE(h.keyDown(13));
}

} // namespace
} // namespace kwibo::platform
