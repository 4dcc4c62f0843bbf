/*
 * Connects SDL's window, events and renderer to the stage and drives the frame cycle. create()
 * constructs the object and lets open() bring up SDL, a window or a memory surface, and a
 * renderer. attach() hooks it to a FrameLoop, whose input step drains SDL events into the stage
 * and whose render step sends enter-frame and then draws if a redraw was requested. run() repeats
 * that loop and sleeps between frames. started_ gates the render step, while pumpEvents() does not
 * look at it.
 */
#include "platform/display/DisplayFramework.h"

#include "platform/debug/DebugConsole.h"
#include "platform/display/EventType.h"
#include "platform/display/KeyboardEvent.h"
#include "platform/display/RenderSupport.h"
#include "platform/display/TextInputEvent.h"
#include "platform/time/DeferredDestruction.h"
#include "platform/time/FrameLoop.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kwibo::platform {

namespace {

constexpr double kAnimationFrameSeconds = 1.0 / 60.0;

} // namespace

// SDL counts initialisations per subsystem, so quitting with the same flags gives back just what
// open() took.
DisplayFramework::SdlSubsystems::~SdlSubsystems()
{
    SDL_QuitSubSystem(flags);
}

// Opening is separate from construction so that a failure can come back as text. On failure the
// unique_ptr destroys the partly opened framework.
DisplayFramework::Result DisplayFramework::create(DisplayFrameworkOptions options)
{
    std::unique_ptr<DisplayFramework> framework(new DisplayFramework(std::move(options)));
    std::string error;
    if (!framework->open(error)) {
        DebugConsole::line("DisplayFramework: " + error);
        return Result::failure(std::move(error));
    }
    return Result::success(std::move(framework));
}

DisplayFramework::DisplayFramework(DisplayFrameworkOptions options) : options_(std::move(options))
{
    // One bad side replaces both: 0 x 500 becomes 640 x 960. Creation goes on with that size
    // instead of failing.
    if (options_.width <= 0 || options_.height <= 0 || options_.width > 16384 || options_.height > 16384) {
        DebugConsole::line("DisplayFramework: refused screen size " + std::to_string(options_.width) + " x " +
                           std::to_string(options_.height) + "; using 640 x 960");
        options_.width = 640;
        options_.height = 960;
    }
    stage_ = std::make_unique<Stage>(static_cast<float>(options_.width), static_cast<float>(options_.height));
    stage_->focusChanged().add(*this, [this](DisplayObject* owner) { focusChanged(owner); });
}

bool DisplayFramework::open(std::string& error)
{
    // Headless mode leaves the video subsystem out, so it needs no display.
    const std::uint32_t flags = options_.headless ? SDL_INIT_EVENTS : (SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (SDL_InitSubSystem(flags) != 0) {
        error = std::string("SDL init failed: ") + SDL_GetError();
        return false;
    }
    // Made only after SDL_InitSubSystem succeeded, so a failed start is not followed by a quit.
    // The later error returns rely on it for cleanup.
    sdl_ = std::make_unique<SdlSubsystems>();
    sdl_->flags = flags;
    // SDL turns text input on with the video; here only a focused input has it.
    SDL_StopTextInput();

    SDL_Renderer* renderer = nullptr;
    if (options_.headless) {
        surface_.reset(
            SDL_CreateRGBSurfaceWithFormat(0, options_.width, options_.height, 32, SDL_PIXELFORMAT_ARGB8888));
        if (!surface_) {
            error = std::string("no surface: ") + SDL_GetError();
            return false;
        }
        renderer = SDL_CreateSoftwareRenderer(surface_.get());
    } else {
        // Mouse and fingers are told apart by us; no synthetic copies.
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        window_.reset(SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       options_.width, options_.height, SDL_WINDOW_SHOWN));
        if (!window_) {
            error = std::string("no window: ") + SDL_GetError();
            return false;
        }
        if (options_.preferGpu) {
            renderer = SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        }
        // Reached with null when the GPU was not wanted or its renderer could not be created; only
        // a failure here as well is an error.
        if (renderer == nullptr) {
            renderer = SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE);
        }
    }
    if (renderer == nullptr) {
        error = std::string("no renderer: ") + SDL_GetError();
        return false;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    // Taken from the renderer itself, since either path above may have produced it.
    software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    context_ = std::make_unique<RenderContext>(renderer);
    DebugConsole::line(std::string("DisplayFramework: renderer ") + (info.name ? info.name : "?") + " " +
                       std::to_string(options_.width) + " x " + std::to_string(options_.height));
    return true;
}

DisplayFramework::~DisplayFramework()
{
    // detach() still uses the stage, to take the frame clock away, so it runs before the reset.
    detach();
    // The display list goes before the renderer its textures live on.
    stage_.reset();
}

// Empty in headless mode, and also when SDL has no answer or gives a value that is not finite and
// positive.
std::optional<double> DisplayFramework::displayDpi() const
{
    if (!window_) {
        return std::nullopt;
    }
    const int display = SDL_GetWindowDisplayIndex(window_.get());
    float diagonal = 0.0f;
    if (display < 0 || SDL_GetDisplayDPI(display, &diagonal, nullptr, nullptr) != 0 || !std::isfinite(diagonal) ||
        diagonal <= 0.0f) {
        return std::nullopt;
    }
    return static_cast<double>(diagonal);
}

void DisplayFramework::configureStage(float stageWidth, float stageHeight, const Rectangle& viewport)
{
    stage_->setStageSize(stageWidth, stageHeight);
    stage_->setViewport(viewport);
}

void DisplayFramework::start()
{
    if (started_) {
        return;
    }
    started_ = true;
    // Makes the first frame after a start draw even if nothing on the stage has changed.
    stage_->requestRedraw();
    if (loop_ != nullptr) {
        loop_->resume();
    }
}

void DisplayFramework::stop()
{
    if (!started_) {
        return;
    }
    started_ = false;
    if (loop_ != nullptr) {
        loop_->pause();
    }
}

void DisplayFramework::attach(FrameLoop& loop)
{
    // Connections to an earlier loop are dropped first, so attaching again does not register the
    // handlers twice.
    detach();
    loop_ = &loop;
    stage_->setFrameClock(&loop.frameClock());
    loopConnections_.emplace_back(loop.onInput().add(*this, [this] { pumpEvents(); }));
    loopConnections_.emplace_back(loop.onRender().add(*this, [this] {
        // detach() sets loop_ to null, so it is tested before use.
        if (loop_ != nullptr) {
            renderStep(loop_->lastFrameSeconds());
        }
    }));
    loopConnections_.emplace_back(loop.addDeadlineSource([this]() -> std::optional<double> {
        if (needsFrame()) {
            // 0 asks for a frame at once. No value means no demand from here, which lets run()
            // sleep until an event or other work.
            return 0.0;
        }
        return std::nullopt;
    }));
    // start() may be called before or after attach(): a loop attached earlier is paused here and
    // resumed by start().
    if (!started_) {
        loop.pause();
    }
}

void DisplayFramework::detach()
{
    loopConnections_.clear();
    loop_ = nullptr;
    if (stage_) {
        stage_->setFrameClock(nullptr);
    }
}

void DisplayFramework::pumpEvents()
{
    DeferredDestruction::Scope scope;
    // Announced on the first pump instead of in create(), so the caller can add listeners once it
    // has the framework. The flag is set before the dispatch, so a nested pump does not announce
    // again.
    if (!contextAnnounced_) {
        contextAnnounced_ = true;
        contextCreated_.dispatch();
    }
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        handleEvent(event);
    }
}

Point DisplayFramework::windowToStage(float px, float py) const
{
    return stage_->pixelToStage(px, py);
}

// Gives SDL's finger ids small numbers of our own. A number lasts from first sight to finger up;
// the same SDL id coming back later gets a new one.
int DisplayFramework::fingerId(SDL_FingerID finger)
{
    auto it = fingers_.find(finger);
    if (it != fingers_.end()) {
        return it->second;
    }
    const int id = nextFinger_++;
    fingers_.emplace(finger, id);
    return id;
}

void DisplayFramework::setActive(bool active)
{
    // Losing focus and being minimised can both arrive for one switch away; only the first has an
    // effect.
    if (active == active_) {
        return;
    }
    active_ = active;
    if (active) {
        activated_.dispatch();
    } else {
        // Open touches end before listeners hear of the deactivation, since their release may
        // happen outside the window and never arrive.
        stage_->touchProcessor().endAll();
        deactivated_.dispatch();
    }
}

void DisplayFramework::handleEvent(const SDL_Event& e)
{
    DeferredDestruction::Scope scope;
    TouchProcessor& touches = stage_->touchProcessor();
    switch (e.type) {
    case SDL_QUIT:
        // run() tests this as soon as the current frame returns and then leaves without sleeping.
        running_ = false;
        quitRequested_.dispatch();
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
            setActive(true);
            stage_->requestRedraw();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
            setActive(false);
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            stage_->requestRedraw();
            break;
        default:
            break;
        }
        break;
    case SDL_RENDER_DEVICE_RESET:
        // After a device reset the textures are lost and must be made again, so the context is
        // told before the redraws are requested. A target reset, below, loses only the content of
        // render targets.
        if (context_) {
            context_->deviceReset();
        }
        stage_->requestRedraw();
        native_.requestRedraw();
        break;
    case SDL_RENDER_TARGETS_RESET:
        stage_->requestRedraw();
        native_.requestRedraw();
        break;
    case SDL_MOUSEBUTTONDOWN:
        // Mouse events that SDL derives from a finger are skipped, as the finger cases handle
        // them. The mouse uses touch id 0.
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
            mouseDown_ = true;
            touches.began(0, windowToStage(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        }
        break;
    case SDL_MOUSEMOTION:
        // Motion counts only while the left button is held, so hovering produces no touches.
        if (e.motion.which != SDL_TOUCH_MOUSEID && mouseDown_) {
            touches.moved(0, windowToStage(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        }
        break;
    case SDL_MOUSEBUTTONUP:
        // A release without a press seen here, such as one begun outside the window, is ignored.
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
            mouseDown_ = false;
            touches.ended(0, windowToStage(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        }
        break;
    case SDL_MOUSEWHEEL: {
        // Wheel up (positive y) shows what lies above, so the content goes
        // back; the system's natural-scrolling setting is already applied.
        const Point at = windowToStage(static_cast<float>(e.wheel.mouseX), static_cast<float>(e.wheel.mouseY));
        // One step up has preciseY 1 and gives minus kWheelPointsPerStep vertically; the
        // horizontal sign is kept.
        stage_->dispatchWheel(at, e.wheel.preciseX * kWheelPointsPerStep, -e.wheel.preciseY * kWheelPointsPerStep);
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // The reverse of the mouse test: touches that SDL derives from the mouse are dropped.
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) {
            break;
        }
        // Finger positions run from 0 to 1 across the window, so 0.5 in a window 640 wide is pixel
        // 320.
        const Point p = windowToStage(e.tfinger.x * static_cast<float>(options_.width),
                                      e.tfinger.y * static_cast<float>(options_.height));
        const int id = fingerId(e.tfinger.fingerId);
        if (e.type == SDL_FINGERDOWN) {
            touches.began(id, p);
        } else if (e.type == SDL_FINGERMOTION) {
            touches.moved(id, p);
        } else {
            // The local id stays valid for the last call after the map entry is gone.
            fingers_.erase(e.tfinger.fingerId);
            touches.ended(id, p);
        }
        break;
    }
    case SDL_KEYDOWN:
        keyDown(e.key);
        break;
    case SDL_TEXTINPUT: {
        TextInputEvent event(TextInputEvent::TextInput, e.text.text);
        stage_->dispatchTextInput(event);
        break;
    }
    case SDL_TEXTEDITING: {
        TextInputEvent event(TextInputEvent::TextEditing, e.edit.text, e.edit.start, e.edit.length);
        stage_->dispatchTextInput(event);
        break;
    }
    case SDL_TEXTEDITING_EXT: {
        // Compositions too long for SDL_TEXTEDITING (hint SDL_HINT_IME_SUPPORT_EXTENDED_TEXT).
        TextInputEvent event(TextInputEvent::TextEditing, e.editExt.text != nullptr ? e.editExt.text : "",
                             e.editExt.start, e.editExt.length);
        // The receiver of this event owns its text and has to free it.
        SDL_free(e.editExt.text);
        stage_->dispatchTextInput(event);
        break;
    }
    case SDL_KEYUP:
        stage_->dispatchKey(EventType::KeyUp, mapKey(e.key.keysym.sym));
        break;
    default:
        break;
    }
}

void DisplayFramework::keyDown(const SDL_KeyboardEvent& key)
{
    // The key goes out first, so the stage can hold back a paste by returning false. Focus is read
    // afterwards and reflects what the key's listeners did.
    const bool proceed = stage_->dispatchKey(EventType::KeyDown, mapKey(key.keysym.sym));
    const bool pasteChord = key.keysym.sym == SDLK_v && (key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0;
    if (!proceed || !pasteChord || stage_->focus() == nullptr) {
        return;
    }
    std::string text;
    // A clipboard function that was set takes the place of the system clipboard. SDL's text
    // belongs to the caller and is freed here; an empty clipboard sends no event.
    if (clipboard_) {
        text = clipboard_();
    } else if (char* clip = SDL_GetClipboardText()) {
        text = clip;
        SDL_free(clip);
    }
    if (!text.empty()) {
        TextInputEvent event(TextInputEvent::Paste, std::move(text));
        stage_->dispatchTextInput(event);
    }
}

void DisplayFramework::focusChanged(DisplayObject* owner)
{
    // Text input follows the focus: no owner turns it off, while a move from one input to another
    // only updates the rectangle and leaves it running.
    if (owner == nullptr) {
        if (textInputActive_) {
            SDL_StopTextInput();
            textInputActive_ = false;
        }
        return;
    }
    // The IME's candidate window goes next to the input, in window pixels.
    const Rectangle b = owner->getBounds(stage_.get());
    const Rectangle& vp = stage_->viewport();
    // Window pixels per stage unit. A viewport 640 wide at x 0 over a stage 320 wide gives 2, so
    // an input at stage x 10 lies at pixel 20.
    const float sx = vp.width / stage_->stageWidth();
    const float sy = vp.height / stage_->stageHeight();
    textInputRect_ = {vp.x + b.x * sx, vp.y + b.y * sy, b.width * sx, b.height * sy};
    SDL_Rect rect{static_cast<int>(textInputRect_.x), static_cast<int>(textInputRect_.y),
                  static_cast<int>(textInputRect_.width), static_cast<int>(textInputRect_.height)};
    SDL_SetTextInputRect(&rect);
    if (!textInputActive_) {
        SDL_StartTextInput();
        textInputActive_ = true;
    }
}

bool DisplayFramework::needsFrame() const
{
    // Asks for a frame even before start(), because the context is announced by the frame's input
    // step.
    if (!contextAnnounced_) {
        return true;
    }
    if (!started_) {
        return false;
    }
    // Enter-frame listeners need frames even when nothing has to be drawn; renderStep() then calls
    // them and skips the drawing.
    return stage_->requiresRedraw() || native_.requiresRedraw() || stage_->hasEnterFrameListeners();
}

bool DisplayFramework::renderStep(double passedTime)
{
    if (!started_) {
        return false;
    }
    {
        // Listeners run before the redraw test below, so a change they make is drawn in this same
        // frame. The scope closes before drawing begins.
        DeferredDestruction::Scope scope;
        stage_->broadcastEnterFrame(passedTime);
    }
    // With drawing_ off, enter-frame still goes out but no frame is rendered or counted.
    if (!drawing_ || (!stage_->requiresRedraw() && !native_.requiresRedraw())) {
        return false;
    }
    render();
    return true;
}

void DisplayFramework::render()
{
    SDL_Renderer* r = context_->renderer();
    // Null selects the renderer's default target, in case a texture was left as the target.
    SDL_SetRenderTarget(r, nullptr);
    const Rectangle& vp = stage_->viewport();
    {
        // The block ends the support's life before native_ uses the same renderer. The native
        // layer is drawn second and so lies over the stage.
        RenderSupport support(*context_, stage_->contentScaleFactor(), Point{vp.x, vp.y});
        if (quadRecorder_) {
            support.setRecorder(quadRecorder_);
        }
        stage_->renderFrame(support);
    }
    native_.render(*context_);
    SDL_RenderPresent(r);
    ++framesDrawn_;
}

Bitmap DisplayFramework::readPixels() const
{
    if (surface_) {
        // SDL may hold back queued draw commands; without the flush the surface could lack the
        // latest ones.
        SDL_RenderFlush(context_->renderer());
        Bitmap b = Bitmap::fromSurface(surface_.get());
        // An ARGB8888 surface yields a transparent bitmap, so it is rebuilt as opaque, with each
        // alpha at 0xFF.
        return Bitmap::fromPixels(b.width(), b.height(), b.pixels(), false);
    }
    std::vector<std::uint32_t> px(static_cast<std::size_t>(options_.width) * static_cast<std::size_t>(options_.height));
    if (SDL_RenderReadPixels(context_->renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), options_.width * 4) !=
        0) {
        return {};
    }
    return Bitmap::fromPixels(options_.width, options_.height, std::move(px), false);
}

int DisplayFramework::run(FrameLoop& loop, const IdleWait& idleWait)
{
    // A loop that is already attached keeps its connections.
    if (loop_ != &loop) {
        attach(loop);
    }
    running_ = true;
    TimeSource& time = loop.timeSource();
    while (running_) {
        const double frameStart = time.now();
        loop.runFrame();
        if (!running_) {
            break;
        }
        const auto wait = loop.timeUntilNextWork();
        // Animation frames at most 60 a second when the renderer does not wait for vsync.
        const double spent = time.now() - frameStart;
        // The longer of the loop's wait and the rest of a 1/60 s frame. With a wait of 0 and 4 ms
        // spent, it sleeps about 12.7 ms; if vsync already took 17 ms, the result is negative and
        // the next frame starts at once. No pending work gives infinity.
        const double sleep =
            wait ? std::max(*wait, kAnimationFrameSeconds - spent) : std::numeric_limits<double>::infinity();
        // idleWait may do the waiting itself: it gets the time in seconds, possibly infinity, and
        // returns true when SDL should not wait as well.
        if (sleep <= 0.0 || (idleWait && idleWait(sleep))) {
            continue;
        }
        if (!wait) {
            // With a null pointer SDL leaves the event in the queue, where the next pumpEvents()
            // finds it.
            SDL_WaitEvent(nullptr);
        } else {
            // Rounded up, since 0.4 ms cut down to 0 would make the loop spin without sleeping.
            SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(sleep * 1000.0)));
        }
    }
    return 0;
}

// Reduces SDL key codes to the numbers that key events carry. Both Enter keys share one number, as
// do Escape and the system's back key.
std::uint32_t DisplayFramework::mapKey(SDL_Keycode key)
{
    switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        return KeyboardEvent::kBack;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return 13;
    case SDLK_BACKSPACE:
        return 8;
    case SDLK_TAB:
        return 9;
    case SDLK_LEFT:
        return 37;
    case SDLK_UP:
        return 38;
    case SDLK_RIGHT:
        return 39;
    case SDLK_DOWN:
        return 40;
    case SDLK_DELETE:
        return 46;
    case SDLK_HOME:
        return 36;
    case SDLK_END:
        return 35;
    default:
        break;
    }
    if (key >= SDLK_a && key <= SDLK_z) {
        // SDL names letters by their lower-case code, but the upper-case one is sent: SDLK_a, 97,
        // becomes 65 with or without Shift.
        return static_cast<std::uint32_t>(key - SDLK_a + 'A');
    }
    // Other keys pass unchanged, so the digit 1 stays 49.
    return static_cast<std::uint32_t>(key);
}

} // namespace kwibo::platform
