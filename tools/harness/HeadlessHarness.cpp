/*
 * Stands up a Runtime on virtual time and drives it from the calling thread. Input enters at two
 * depths: key presses, typed text, wheel and window changes go in as SDL events through the
 * framework, while touches and keyDown/keyUp go straight to the stage. Input calls run no frame
 * themselves; frames run in step, advance and runUntil. Pictures are read back from the last frame
 * drawn, so with drawing turned off renderNow() has to come first.
 */
#include "harness/HeadlessHarness.h"

#include "platform/debug/DebugConsole.h"
#include "platform/display/EventType.h"
#include "platform/display/TextInputEvent.h"
#include "platform/files/FileSystem.h"
#include "platform/http/HttpClient.h"
#include "platform/media/PngEncodeJob.h"
#include "platform/webview/WebViewHost.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <thread>

namespace kwibo::platform {

namespace {

RuntimeOptions runtimeOptions(const HeadlessHarness::Options& o)
{
    // The caller's runtime options are copied first and the harness's own fields laid over them.
    // In the other order, a default in o.runtime would undo pixelWidth, virtualTime and the rest.
    RuntimeOptions r = o.runtime;
    r.pixelWidth = o.pixelWidth;
    r.pixelHeight = o.pixelHeight;
    r.headless = !o.window;
    r.preferGpu = false;
    r.virtualTime = true;
    r.stageScale = o.contentScale;
    // With contentScale 2, an assetScale of 0 gives 2, while 1.5 stays 1.5.
    r.assetScale = o.assetScale > 0.0f ? o.assetScale : o.contentScale;
    r.stageColor = o.stageColor;
    r.startFramework = o.start;
    r.persistentStore = o.persistentStore;
    r.sound = o.sound;
    return r;
}

// Shared by the whole process and read once per harness, in the constructor, so a change leaves
// harnesses that already exist as they are.
bool drawEveryFrame = true;

} // namespace

void HeadlessHarness::setDrawEveryFrame(bool on)
{
    drawEveryFrame = on;
}

HeadlessHarness::HeadlessHarness() : HeadlessHarness(Options{}) {}

HeadlessHarness::HeadlessHarness(const Options& options)
{
    auto created = Runtime::create(runtimeOptions(options));
    if (!created) {
        // Tooling, not the app: a harness that cannot stand is the caller's fault.
        throw std::runtime_error("HeadlessHarness: " + created.error());
    }
    runtime_ = std::move(created).value();
    framework().setDrawing(drawEveryFrame);
    // Headless means no video, so no system clipboard.
    framework().setClipboardSource([this] { return clipboard_; });
}

HeadlessHarness::~HeadlessHarness() = default;

void HeadlessHarness::step(double seconds)
{
    runtime_->step(seconds);
}

void HeadlessHarness::advance(double seconds, double frameSeconds)
{
    runtime_->advance(seconds, frameSeconds);
}

// The condition is tested before the first frame and again before each look at the deadline. One
// that already holds costs no frame, and one met by the last frame still counts as success after
// the timeout.
bool HeadlessHarness::runUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        HttpClient& http = runtime_->http();
        const std::optional<double> pump = runtime_->webViews().secondsUntilNextPump();
        // Real time is spent only where something outside virtual time is awaited. A pending
        // request is waited on for at most 16 ms, otherwise the thread sleeps until the web views'
        // next pump. With neither, frames follow each other at once and virtual time can run far
        // ahead of the clock.
        if (http.hasPending()) {
            http.waitForActivity(std::chrono::milliseconds(16));
        } else if (pump && *pump > 0.0) {
            std::this_thread::sleep_for(std::chrono::duration<double>(*pump));
        }
        // However long the wait was, virtual time moves by exactly one kFrame.
        step();
    }
    return true;
}

void HeadlessHarness::windowEvent(SDL_WindowEventID id)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(id);
    framework().handleEvent(e);
}

void HeadlessHarness::activate()
{
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
}

void HeadlessHarness::deactivate()
{
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
}

void HeadlessHarness::touchBegan(int id, float x, float y)
{
    stage().touchProcessor().began(id, Point{x, y});
}

void HeadlessHarness::touchMoved(int id, float x, float y)
{
    stage().touchProcessor().moved(id, Point{x, y});
}

void HeadlessHarness::touchEnded(int id, float x, float y)
{
    stage().touchProcessor().ended(id, Point{x, y});
}

void HeadlessHarness::tap(float x, float y, int id)
{
    // Both phases happen with no frame between them, so no virtual time passes during the tap.
    touchBegan(id, x, y);
    touchEnded(id, x, y);
}

void HeadlessHarness::wheel(float x, float y, float stepsX, float stepsY)
{
    const Rectangle& viewport = stage().viewport();
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    e.wheel.preciseX = stepsX;
    e.wheel.preciseY = stepsY;
    // The integer fields drop the fraction: a touchpad step of 0.5 is 0 here and survives only in
    // preciseY.
    e.wheel.x = static_cast<Sint32>(stepsX);
    e.wheel.y = static_cast<Sint32>(stepsY);
    // SDL reports the pointer in window coordinates, so the stage point is scaled into the
    // viewport. With a viewport at 0 that is 640 wide and a stage 320 wide, x = 100 gives 200.
    e.wheel.mouseX = static_cast<Sint32>(std::lround(viewport.x + x * viewport.width / stage().stageWidth()));
    e.wheel.mouseY = static_cast<Sint32>(std::lround(viewport.y + y * viewport.height / stage().stageHeight()));
    sendEvent(e);
}

bool HeadlessHarness::keyDown(std::uint32_t keyCode)
{
    // Takes the key code as it is, without the SDL mapping that pressKey goes through.
    return stage().dispatchKey(EventType::KeyDown, keyCode);
}

bool HeadlessHarness::keyUp(std::uint32_t keyCode)
{
    return stage().dispatchKey(EventType::KeyUp, keyCode);
}

void HeadlessHarness::pressKey(SDL_Keycode key, Uint16 modifiers)
{
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    e.key.keysym.mod = modifiers;
    framework().handleEvent(e);
    // The same event is sent again as the release, so key and modifiers match the press.
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    framework().handleEvent(e);
}

namespace {

// The longest prefix of `text` that fits `capacity` bytes without cutting a
// UTF-8 sequence.
std::size_t fitUtf8(std::string_view text, std::size_t capacity)
{
    if (text.size() <= capacity) {
        return text.size();
    }
    std::size_t n = capacity;
    // Bytes of the form 10xxxxxx continue a character, so the cut moves back to a lead byte. With
    // capacity 31 and 30 ASCII bytes before a two-byte character, text[31] is a continuation byte
    // and n becomes 30. Reading text[n] stays in bounds because the text is longer than the
    // capacity.
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) {
        --n;
    }
    return n;
}

} // namespace

void HeadlessHarness::typeText(std::string_view utf8)
{
    while (!utf8.empty()) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::size_t n = fitUtf8(utf8, SDL_TEXTINPUTEVENT_TEXT_SIZE - 1);
        // A run of continuation bytes with no character start would give 0 and the loop would
        // never end, so a full chunk is taken instead.
        if (n == 0) {
            n = std::min(utf8.size(), std::size_t{SDL_TEXTINPUTEVENT_TEXT_SIZE - 1});
        }
        // copy() adds no terminator; the zeroed event supplies it, as n leaves at least one byte
        // free.
        utf8.copy(e.text.text, n);
        framework().handleEvent(e);
        utf8.remove_prefix(n);
    }
}

void HeadlessHarness::compose(std::string_view utf8, int start, int length)
{
    if (utf8.size() >= SDL_TEXTEDITINGEVENT_TEXT_SIZE) {
        // Too long for SDL's fixed event: straight to the focus owner.
        TextInputEvent event(TextInputEvent::TextEditing, std::string(utf8), start, length);
        stage().dispatchTextInput(event);
        return;
    }
    SDL_Event e{};
    e.type = SDL_TEXTEDITING;
    utf8.copy(e.edit.text, utf8.size());
    e.edit.start = start;
    e.edit.length = length;
    framework().handleEvent(e);
}

void HeadlessHarness::paste(std::string text)
{
    // Set before the key press, since the framework's clipboard source reads clipboard_ when it is
    // asked.
    clipboard_ = std::move(text);
    pressKey(SDLK_v, KMOD_CTRL);
}

DisplayObject* HeadlessHarness::find(std::string_view name)
{
    DisplayObject* found = nullptr;
    // The walk goes on after a match, but only the first one is kept: a parent wins over its
    // children, and an earlier child over a later one.
    visit(stage(), [&found, name](DisplayObject& o) {
        if (found == nullptr && o.name() == name) {
            found = &o;
        }
    });
    return found;
}

std::uint32_t HeadlessHarness::pixel(int x, int y) const
{
    // Reads back the whole frame for one pixel; to look at many, take lastFrame() once.
    return runtime_->framework().readPixels().getPixel32(x, y);
}

std::string HeadlessHarness::writePng(const Bitmap& bitmap, const std::string& path)
{
    // The whole image in one slice: nobody waits on these frames.
    PngEncodeJob job(bitmap, 6);
    // The clock passed in stands still at 0, so no time is ever seen to pass. The loop ends when
    // the job reports it is done, which a failed job does too, hence the check after it.
    while (!job.encodeSlice([] { return 0.0; }, 0.0, 1.0)) {
    }
    if (job.failed()) {
        return "cannot encode " + path + ": " + job.error();
    }
    if (const auto written = FileSystem::writeBytes(path, job.bytes()); !written) {
        return "cannot write " + path + ": " + written.error();
    }
    return {};
}

bool HeadlessHarness::savePng(const std::string& path) const
{
    const std::string error = writePng(lastFrame(), path);
    if (!error.empty()) {
        DebugConsole::line("HeadlessHarness: " + error);
    }
    return error.empty();
}

} // namespace kwibo::platform
