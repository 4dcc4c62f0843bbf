#pragma once

#include "platform/display/Bitmap.h"
#include "platform/display/DisplayFramework.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/RuntimeOptions.h"
#include "platform/time/FrameClock.h"
#include "platform/time/FrameLoop.h"
#include "platform/time/ManualTimeSource.h"
#include "platform/tween/TweenEngine.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kwibo::platform {

// A headless Runtime on virtual time, with the means to drive it: frames
// and seconds step exactly; touches, keys, typed text and window events are
// injected; the last frame's pixels can be read and written to PNG. Tests,
// the screenshot tools and the headless tour of the app stand on it; the
// app itself never links it. On request it draws into a real window
// instead (Options::window), still on virtual time.
//
// The runtime is the real one (HTTP client, store, sound, fonts), so code
// handed runtime() runs under the harness as in the app.
class HeadlessHarness {
public:
    struct Options {
        int pixelWidth = 640;
        int pixelHeight = 960;
        // Pixels per point: the stage is pixelWidth / contentScale points wide.
        float contentScale = 2.0f;
        // The bitmap assets' scale; 0 takes contentScale.
        float assetScale = 0.0f;
        std::uint32_t stageColor = 0x000000;
        // Start the framework at once (as after "context created").
        bool start = true;
        // The encrypted store writes to the storage directory (else it
        // keeps its values in memory).
        bool persistentStore = false;
        // Open the audio device (else every sound is silent, and no frame of
        // real time goes to opening and closing it).
        bool sound = false;
        // A window on SDL's video driver instead of the headless surface
        // (e.g. x11 under a virtual X server, where the web view embeds its
        // pages). Time stays virtual; the pages load in real time.
        bool window = false;
        // Everything else (HTTP, API URL, directories, launch arguments,
        // density). Its window, time, scale, start, store and sound fields
        // come from the above: always on virtual time.
        RuntimeOptions runtime;
    };

    HeadlessHarness();
    explicit HeadlessHarness(const Options& options);
    // Whether harnesses made from now on draw every frame (on unless
    // changed). Tools that keep only a few frames turn it off: frames still
    // run on virtual time, and renderNow() draws what a picture needs.
    static void setDrawEveryFrame(bool on);
    HeadlessHarness(const HeadlessHarness&) = delete;
    HeadlessHarness& operator=(const HeadlessHarness&) = delete;
    ~HeadlessHarness();

    Runtime& runtime() { return *runtime_; }
    DisplayFramework& framework() { return runtime_->framework(); }
    Stage& stage() { return runtime_->stage(); }
    FrameLoop& loop() { return runtime_->loop(); }
    FrameClock& frameClock() { return runtime_->frameClock(); }
    TweenEngine& tweens() { return runtime_->tweens(); }
    ManualTimeSource& time() { return *runtime_->manualTime(); }

    // One frame of exactly `seconds`.
    void step(double seconds = kFrame);
    // `seconds` of frames of `frameSeconds` each; a last shorter frame makes
    // the total exact.
    void advance(double seconds, double frameSeconds = kFrame);
    // Frames of kFrame until `done`, waiting up to one frame of real time
    // between them while a request is pending or an embedded web page
    // lives (it loads and draws in real time). False when `timeout` (real
    // time) passed first.
    bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(5));
    std::uint64_t framesDrawn() const { return runtime_->framework().framesDrawn(); }

    // The window gained the focus or was minimised, as SDL reports it.
    void activate();
    void deactivate();

    // Touches at stage points (processed at once, as the input step would).
    void touchBegan(int id, float x, float y);
    void touchMoved(int id, float x, float y);
    void touchEnded(int id, float x, float y);
    void tap(float x, float y, int id = 0);
    // A mouse wheel or a touchpad's two-finger scroll with the pointer at
    // stage point (x, y), through the framework's SDL mapping: steps as SDL
    // counts them (fractions for a touchpad), positive y away from the
    // user (up), positive x to the right.
    void wheel(float x, float y, float stepsX, float stepsY);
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
    void sendEvent(const SDL_Event& event) { framework().handleEvent(event); }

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
    void renderNow() { framework().render(); }
    // ARGB of one pixel of the last frame drawn.
    std::uint32_t pixel(int x, int y) const;
    Bitmap lastFrame() const { return runtime_->framework().readPixels(); }
    // The last frame as a PNG file, written with the app's own encoder; false
    // (with a debug line) when nothing was drawn or the file cannot be written.
    bool savePng(const std::string& path) const;
    // Any bitmap as a PNG file: empty when written, else why not.
    static std::string writePng(const Bitmap& bitmap, const std::string& path);

    static constexpr double kFrame = Runtime::kFrame;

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

    void windowEvent(SDL_WindowEventID id);

    std::unique_ptr<Runtime> runtime_;
    std::string clipboard_;
};

} // namespace kwibo::platform
