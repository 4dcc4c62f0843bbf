#pragma once

#include "platform/display/Bitmap.h"
#include "platform/display/DisplayFramework.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"
#include "platform/time/FrameClock.h"
#include "platform/time/FrameLoop.h"
#include "platform/time/ManualTimeSource.h"
#include "platform/tween/TweenEngine.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kwibo::platform {

// The display framework without a display, on virtual time: a software
// renderer drawing into a surface, a manual clock, the frame clock, the
// tween engine and the frame loop wired as in the app. Frames and seconds
// step exactly; touches and keys are injected at stage points; the last
// frame's pixels can be read and written to PNG.
class HeadlessHarness {
public:
    struct Options {
        int pixelWidth = 640;
        int pixelHeight = 960;
        // Pixels per point: the stage is pixelWidth / contentScale points wide.
        float contentScale = 2.0f;
        std::uint32_t stageColor = 0x000000;
        // Start the framework at once (as after "context created").
        bool start = true;
    };

    HeadlessHarness();
    explicit HeadlessHarness(Options options);
    HeadlessHarness(const HeadlessHarness&) = delete;
    HeadlessHarness& operator=(const HeadlessHarness&) = delete;
    ~HeadlessHarness();

    DisplayFramework& framework() { return framework_; }
    Stage& stage() { return framework_.stage(); }
    FrameLoop& loop() { return loop_; }
    FrameClock& frameClock() { return frameClock_; }
    TweenEngine& tweens() { return tweens_; }
    ManualTimeSource& time() { return time_; }

    // One frame of exactly `seconds`.
    void step(double seconds = kFrame);
    // `seconds` of frames of `frameSeconds` each; a last shorter frame makes
    // the total exact.
    void advance(double seconds, double frameSeconds = kFrame);
    std::uint64_t framesDrawn() const { return framework_.framesDrawn(); }

    // Touches at stage points (processed at once, as the input step would).
    void touchBegan(int id, float x, float y);
    void touchMoved(int id, float x, float y);
    void touchEnded(int id, float x, float y);
    void tap(float x, float y, int id = 0);
    // A key down on the stage; false when a listener prevented the default.
    bool keyDown(std::uint32_t keyCode);
    bool keyUp(std::uint32_t keyCode);
    // An SDL key press (down, then up) with modifiers, through the
    // framework's SDL mapping: pressKey(SDLK_BACKSPACE), pressKey(SDLK_v, KMOD_CTRL).
    void pressKey(SDL_Keycode key, Uint16 modifiers = KMOD_NONE);
    // Committed text for the focused object, as SDL_TEXTINPUT events (split
    // on character boundaries to fit SDL's event).
    void typeText(std::string_view utf8);
    // An IME composition (SDL_TEXTEDITING); empty text ends it.
    void compose(std::string_view utf8, int start = 0, int length = 0);
    // What Ctrl+V pastes; paste() sets it and presses Ctrl+V.
    void setClipboardText(std::string text) { clipboard_ = std::move(text); }
    void paste(std::string text);
    // Handled as if SDL had delivered it.
    void sendEvent(const SDL_Event& event) { framework_.handleEvent(event); }

    // Depth-first from the stage.
    DisplayObject* find(std::string_view name);
    template <typename T> std::vector<T*> findAll()
    {
        std::vector<T*> out;
        visit(stage(), [&out](DisplayObject& o) {
            if (auto* t = dynamic_cast<T*>(&o)) {
                out.push_back(t);
            }
        });
        return out;
    }
    template <typename T> T* findFirst()
    {
        auto all = findAll<T>();
        return all.empty() ? nullptr : all.front();
    }

    // Draws now (changed or not), then the frame's pixels.
    void renderNow() { framework_.render(); }
    // ARGB of one pixel of the last frame drawn.
    std::uint32_t pixel(int x, int y) const;
    Bitmap lastFrame() const { return framework_.readPixels(); }
    bool savePng(const std::string& path) const { return framework_.savePng(path); }

    static constexpr double kFrame = 1.0 / 60.0;

private:
    template <typename F> static void visit(DisplayObject& o, F&& f)
    {
        f(o);
        if (auto* c = dynamic_cast<DisplayObjectContainer*>(&o)) {
            for (int i = 0; i < c->numChildren(); ++i) {
                visit(*c->childAt(i), f);
            }
        }
    }

    ManualTimeSource time_;
    FrameClock frameClock_;
    TweenEngine tweens_;
    FrameLoop loop_;
    DisplayFramework framework_;
    std::string clipboard_;
};

} // namespace kwibo::platform
