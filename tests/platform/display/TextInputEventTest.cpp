/*
 * Follows text from the harness's simulated keyboard, IME and clipboard to whichever display
 * object holds the stage focus. Setting the focus turns the system text input on and sends
 * focusIn; typed, composed and pasted text then arrives at that object as TextInputEvents. Losing
 * the focus sends focusOut, and with no owner left the system input is off again. A Recorder
 * writes what an object heard into a log, so the tests can compare order as well as content. Key
 * events take their own way to the stage, where a listener can cancel the paste that a key chord
 * would cause.
 */
#include "platform/display/TextInputEvent.h"
#include "harness/HeadlessHarness.h"
#include "platform/display/KeyboardEvent.h"
#include "platform/display/Quad.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kwibo::platform {
namespace {

// What a focusable object heard, in order: "type:text[start,length]".
struct Recorder {
    std::vector<std::string> log;

    // The listeners capture this, so a recorder must stay at its address for as long as the object
    // may still send it events.
    void listen(DisplayObject& o)
    {
        for (const char* type : {TextInputEvent::TextInput, TextInputEvent::TextEditing, TextInputEvent::Paste}) {
            o.addEventListener(type, [this](Event& e) {
                auto& t = static_cast<TextInputEvent&>(e);
                std::string entry = t.type() + ":" + t.text();
                // The range is logged for composition alone; typed and pasted text goes in as
                // plain "type:text".
                if (t.type() == TextInputEvent::TextEditing) {
                    entry += "[" + std::to_string(t.start()) + "," + std::to_string(t.length()) + "]";
                }
                log.push_back(entry);
            });
        }
        // Focus events are logged by type only, so nothing here relies on their being
        // TextInputEvents.
        for (const char* type : {TextInputEvent::FocusIn, TextInputEvent::FocusOut}) {
            o.addEventListener(type, [this](Event& e) { log.push_back(e.type()); });
        }
    }
};

TEST(TextInputEventTest, FocusOwnerGetsTypedComposedAndPastedText)
{
    HeadlessHarness h;
    auto* field = h.stage().emplaceChild<Quad>(100, 20);
    field->setPosition(10, 30);
    Recorder r;
    r.listen(*field);

    // Without a focus owner, text goes nowhere and the system input is off.
    h.typeText("lost");
    EXPECT_FALSE(h.framework().isTextInputActive());

    h.stage().setFocus(field);
    EXPECT_EQ(h.stage().focus(), field);
    EXPECT_TRUE(h.framework().isTextInputActive());
    // The IME rectangle is the field's place in pixels (2 pixels a point).
    EXPECT_EQ(h.framework().textInputRect(), (Rectangle{20, 60, 200, 40}));

    // The composition "ni" has its cursor after two characters, which gives [2,0]. Clearing it
    // with an empty string is still an event, logged as "textEditing:[0,0]", so a field can remove
    // its preview.
    h.compose("ni", 2, 0);
    h.compose("");
    h.typeText("\xE4\xBD\xA0"); // a committed CJK character
    h.setClipboardText("clip");
    // Control and the GUI key both make the paste chord, which is why "paste:clip" is expected
    // twice; the bare v adds nothing.
    h.pressKey(SDLK_v, KMOD_LCTRL);
    h.pressKey(SDLK_v, KMOD_LGUI);
    h.pressKey(SDLK_v); // a plain v pastes nothing (its text comes as textInput)
    EXPECT_EQ(r.log, (std::vector<std::string>{"focusIn", "textEditing:ni[2,0]", "textEditing:[0,0]",
                                               "textInput:\xE4\xBD\xA0", "paste:clip", "paste:clip"}));
}

TEST(TextInputEventTest, LongTypedTextArrivesWholeInCharacterSafeChunks)
{
    HeadlessHarness h;
    auto* field = h.stage().emplaceChild<Quad>(10, 10);
    std::string received;
    // Chunks are appended as they come, so the test holds for whatever number of events the text
    // is cut into, but fails if one is lost or out of order.
    field->addEventListener(TextInputEvent::TextInput,
                            [&received](Event& e) { received += static_cast<TextInputEvent&>(e).text(); });
    h.stage().setFocus(field);
    std::string text;
    // 20 rounds of 5 bytes make 100 bytes, more than one SDL2 text event can hold, so the text has
    // to travel in several.
    for (int i = 0; i < 20; ++i) {
        text += "a\xF0\x9F\x98\x80"; // 'a' and an emoji: chunks must not split the 4-byte sequence
    }
    h.typeText(text);
    EXPECT_EQ(received, text);
}

TEST(TextInputEventTest, FocusMovesAndIsLostWhenTheOwnerLeavesTheStage)
{
    HeadlessHarness h;
    auto* a = h.stage().emplaceChild<Quad>(10, 10);
    auto* b = h.stage().emplaceChild<Quad>(10, 10);
    Recorder ra;
    Recorder rb;
    ra.listen(*a);
    rb.listen(*b);
    std::vector<DisplayObject*> changes;
    // The signal passes the new owner, or null when the focus is gone.
    h.stage().focusChanged().add([&changes](DisplayObject* o) { changes.push_back(o); });

    h.stage().setFocus(a);
    h.stage().setFocus(a); // no change, no events
    h.stage().setFocus(b);
    EXPECT_EQ(ra.log, (std::vector<std::string>{"focusIn", "focusOut"}));
    EXPECT_EQ(rb.log, (std::vector<std::string>{"focusIn"}));

    // Removal is enough to drop the focus, with no setFocus call: b hears focusOut, text input
    // goes off and null is signalled as the third change. The second setFocus(a) left no entry in
    // that list.
    auto held = h.stage().removeChild(b); // leaves the stage: the focus goes with it
    EXPECT_EQ(h.stage().focus(), nullptr);
    EXPECT_FALSE(h.framework().isTextInputActive());
    EXPECT_EQ(rb.log, (std::vector<std::string>{"focusIn", "focusOut"}));
    EXPECT_EQ(changes, (std::vector<DisplayObject*>{a, b, nullptr}));

    // An object off the stage cannot take the focus.
    Quad off(5, 5);
    h.stage().setFocus(&off);
    EXPECT_EQ(h.stage().focus(), nullptr);
}

TEST(TextInputEventTest, KeysStillReachTheStageAndAConsumedPasteChordPastesNothing)
{
    HeadlessHarness h;
    auto* field = h.stage().emplaceChild<Quad>(10, 10);
    Recorder r;
    r.listen(*field);
    h.stage().setFocus(field);
    std::vector<std::uint32_t> keys;
    bool consume = false;
    // The listener sits on the stage while the field has the focus, showing that focus does not
    // keep keys from the stage. Setting consume later makes the same listener cancel the chord.
    h.stage().addEventListener(EventType::KeyDown, [&](Event& e) {
        keys.push_back(static_cast<KeyboardEvent&>(e).keyCode());
        if (consume) {
            e.preventDefault();
        }
    });
    h.pressKey(SDLK_BACKSPACE);
    h.pressKey(SDLK_DELETE);
    h.pressKey(SDLK_LEFT);
    h.pressKey(SDLK_RETURN);
    consume = true;
    h.setClipboardText("secret");
    h.pressKey(SDLK_v, KMOD_CTRL);
    // The codes are the platform's own, not SDL's: Delete comes as 46 where SDL uses 127, and the
    // lower-case SDLK_v comes as 'V'. The cancelled chord is still seen here, but the field's log
    // stays at focusIn.
    EXPECT_EQ(keys, (std::vector<std::uint32_t>{8, 46, 37, 13, 'V'}));
    EXPECT_EQ(r.log, (std::vector<std::string>{"focusIn"}));
}

TEST(TextInputEventTest, DescriptionNeverShowsTheText)
{
    // The description leaves the typed text out so that a password cannot end up in a log, while a
    // clone must still carry it.
    TextInputEvent e(TextInputEvent::TextInput, "hunter2");
    EXPECT_EQ(e.toString().find("hunter2"), std::string::npos);
    auto copy = e.clone();
    EXPECT_EQ(static_cast<TextInputEvent&>(*copy).text(), "hunter2");
}

} // namespace
} // namespace kwibo::platform
