#pragma once

#include "platform/display/Bitmap.h"
#include "platform/display/NativeDisplayLayer.h"
#include "platform/display/Rectangle.h"
#include "platform/display/RenderContext.h"
#include "platform/display/RenderSupport.h"
#include "platform/display/Stage.h"
#include "platform/result/Result.h"
#include "platform/signals/Signal.h"
#include "platform/signals/Trackable.h"

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

namespace kwibo::platform {

class FrameLoop;

struct DisplayFrameworkOptions {
    // The window stands for the phone's full screen at this pixel size.
    int width = 640;
    int height = 960;
    std::string title = "Kwibo";
    // No window: a software renderer drawing into a surface (tests, CI).
    bool headless = false;
    // Try the GPU renderer first (the software renderer is the fallback).
    bool preferGpu = true;
};

// The display framework: a window (or a headless surface), its renderer,
// the stage drawn into it and the native layer drawn above, and the link to
// the frame loop.
//
// Lifecycle: after construction the framework is stopped. "Context created"
// fires once, from the first frame's input step (so listeners added right
// after construction hear it); the app then calls start(). stop() pauses the
// attached frame loop's clocks and drawing; input keeps flowing, so the
// activation that restarts it arrives. When the renderer loses its device,
// textures are uploaded again from their asset files or packed copies
// (TextureSource); "context created" does not fire again.
//
// Frames: the render step sends "enterFrame" and draws only when the stage
// or the native layer changed; with nothing to do the loop sleeps
// (run()) until input, a timer or a deadline.
class DisplayFramework : public Trackable {
public:
    // Stage points one notch of a mouse wheel scrolls (a touchpad's
    // two-finger scroll comes as fractions of a notch).
    static constexpr float kWheelPointsPerStep = 40.0f;

    // A framework that runs, or why none could start (SDL, the window or
    // the renderer failed); never a half-made one.
    using Result = platform::Result<std::unique_ptr<DisplayFramework>>;
    static Result create(DisplayFrameworkOptions options = {});

    ~DisplayFramework() override;
    DisplayFramework(const DisplayFramework&) = delete;
    DisplayFramework& operator=(const DisplayFramework&) = delete;

    bool isHeadless() const { return options_.headless; }
    bool isSoftware() const { return software_; }

    // The full-screen size in pixels.
    int screenWidth() const { return options_.width; }
    int screenHeight() const { return options_.height; }

    Stage& stage() { return *stage_; }
    // The SDL window the app draws in; null when headless.
    SDL_Window* window() const { return window_.get(); }
    NativeDisplayLayer& nativeLayer() { return native_; }
    RenderContext& renderContext() { return *context_; }

    // The stage's size in points over a viewport in pixels.
    void configureStage(float stageWidth, float stageHeight, const Rectangle& viewport);

    void start();
    void stop();
    bool isStarted() const { return started_; }

    Signal<>& contextCreated() { return contextCreated_; }
    Signal<>& activated() { return activated_; }
    Signal<>& deactivated() { return deactivated_; }
    Signal<>& quitRequested() { return quitRequested_; }

    // Plugs into the loop's input and render steps and deadlines. One loop at a time.
    void attach(FrameLoop& loop);
    void detach();

    // Reads and handles every pending SDL event (the input step).
    void pumpEvents();
    // One SDL event: mouse and fingers become touches (the mouse is touch 0),
    // the mouse wheel and touchpad scrolling a WheelEvent under the pointer,
    // keys go to the stage (Escape and AC Back as the back key), typed text
    // and IME compositions to the stage's focus owner (and Ctrl+V or Cmd+V,
    // unless a key listener prevented it, pastes the clipboard there), window
    // focus and minimising become activation and deactivation.
    void handleEvent(const SDL_Event& event);

    // The render step: "enterFrame", then a frame when something changed.
    // Returns whether a frame was drawn.
    bool renderStep(double passedTime);
    // Draws a frame now, changed or not.
    void render();
    // Off: render steps send "enterFrame" but draw nothing, and render()
    // alone draws (tools that keep only some frames skip the cost of the
    // rest). On by default.
    void setDrawing(bool on) { drawing_ = on; }
    bool isDrawing() const { return drawing_; }
    std::uint64_t framesDrawn() const { return framesDrawn_; }
    // Sees every quad of the stage's frames as it is sent (the frame
    // benchmark replays them with plain SDL calls); empty for none.
    void setQuadRecorder(RenderSupport::QuadRecorder recorder) { quadRecorder_ = std::move(recorder); }
    // Whether the next render step has anything to do.
    bool needsFrame() const;

    // The window's density in dots per inch as the system reports it; none
    // headless or when the system cannot tell.
    std::optional<double> displayDpi() const;

    // The pixels of the last frame (headless: exact; window: as read back).
    Bitmap readPixels() const;

    // Waits up to `seconds` (infinity: until input) for work other than
    // SDL's events, such as network replies; false leaves the wait to SDL.
    using IdleWait = std::function<bool(double seconds)>;
    // The desktop main loop: frames while there is work, sleeping otherwise
    // (in `idleWait` when it takes the wait, else in SDL_WaitEventTimeout),
    // until quit. Returns 0.
    int run(FrameLoop& loop, const IdleWait& idleWait = {});
    void requestQuit() { running_ = false; }

    // Whether the system's text input (keyboard, IME) is on: while the stage
    // has a focus owner. The rectangle is the owner's place in window pixels.
    bool isTextInputActive() const { return textInputActive_; }
    const Rectangle& textInputRect() const { return textInputRect_; }
    // Where Ctrl+V (Cmd+V) takes its text from: the system clipboard unless
    // replaced (the headless harness has no video, so no clipboard).
    void setClipboardSource(std::function<std::string()> source) { clipboard_ = std::move(source); }

    // An SDL key code as the app's key code (letters upper case ASCII,
    // arrows and editing keys as on the phone platform, back as KeyboardEvent::kBack).
    static std::uint32_t mapKey(SDL_Keycode key);

private:
    struct SdlSubsystems {
        std::uint32_t flags = 0;
        ~SdlSubsystems();
    };
    struct WindowDeleter {
        void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
    };
    struct SurfaceDeleter {
        void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
    };

    explicit DisplayFramework(DisplayFrameworkOptions options);
    // SDL, the window or surface, and the renderer; false with `error` set.
    [[nodiscard]] bool open(std::string& error);
    Point windowToStage(float px, float py) const;
    int fingerId(SDL_FingerID finger);
    void setActive(bool active);
    void focusChanged(DisplayObject* owner);
    void keyDown(const SDL_KeyboardEvent& key);

    DisplayFrameworkOptions options_;
    // Destroyed in reverse: the display list and native layer before the
    // renderer their textures live on, the renderer before its window.
    std::unique_ptr<SdlSubsystems> sdl_;
    std::unique_ptr<SDL_Window, WindowDeleter> window_;
    std::unique_ptr<SDL_Surface, SurfaceDeleter> surface_;
    std::unique_ptr<RenderContext> context_;
    bool software_ = false;
    std::unique_ptr<Stage> stage_;
    NativeDisplayLayer native_;
    bool started_ = false;
    bool drawing_ = true;
    bool contextAnnounced_ = false;
    bool active_ = false;
    bool running_ = false;
    bool mouseDown_ = false;
    std::uint64_t framesDrawn_ = 0;
    RenderSupport::QuadRecorder quadRecorder_;
    FrameLoop* loop_ = nullptr;
    std::vector<ScopedConnection> loopConnections_;
    std::unordered_map<SDL_FingerID, int> fingers_;
    int nextFinger_ = 1;
    bool textInputActive_ = false;
    Rectangle textInputRect_;
    std::function<std::string()> clipboard_;
    Signal<> contextCreated_;
    Signal<> activated_;
    Signal<> deactivated_;
    Signal<> quitRequested_;
};

} // namespace kwibo::platform
