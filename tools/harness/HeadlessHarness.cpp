#include "platform/display/HeadlessHarness.h"

#include "platform/display/EventType.h"
#include "platform/display/TextInputEvent.h"

#include <algorithm>
#include <cmath>

namespace kwibo::platform {

namespace {

DisplayFrameworkOptions headlessOptions(const HeadlessHarness::Options& o)
{
    DisplayFrameworkOptions f;
    f.width = o.pixelWidth;
    f.height = o.pixelHeight;
    f.headless = true;
    f.preferGpu = false;
    return f;
}

} // namespace

HeadlessHarness::HeadlessHarness() : HeadlessHarness(Options{}) {}

HeadlessHarness::HeadlessHarness(Options options)
    : loop_(time_, frameClock_, tweens_), framework_(headlessOptions(options))
{
    const float scale =
        options.contentScale > 0.0f && std::isfinite(options.contentScale) ? options.contentScale : 1.0f;
    framework_.configureStage(
        static_cast<float>(framework_.screenWidth()) / scale, static_cast<float>(framework_.screenHeight()) / scale,
        Rectangle{0, 0, static_cast<float>(framework_.screenWidth()), static_cast<float>(framework_.screenHeight())});
    framework_.stage().setColor(options.stageColor);
    framework_.attach(loop_);
    framework_.setClipboardSource([this] { return clipboard_; });
    if (options.start) {
        framework_.start();
    }
}

HeadlessHarness::~HeadlessHarness()
{
    framework_.detach();
}

void HeadlessHarness::step(double seconds)
{
    loop_.step(seconds);
}

void HeadlessHarness::advance(double seconds, double frameSeconds)
{
    if (!(seconds > 0.0) || !(frameSeconds > 0.0)) {
        return;
    }
    const auto whole = static_cast<long long>(std::floor(seconds / frameSeconds + 1e-9));
    for (long long i = 0; i < whole; ++i) {
        step(frameSeconds);
    }
    const double rest = seconds - static_cast<double>(whole) * frameSeconds;
    if (rest > 1e-9) {
        step(rest);
    }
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
    touchBegan(id, x, y);
    touchEnded(id, x, y);
}

bool HeadlessHarness::keyDown(std::uint32_t keyCode)
{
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
    framework_.handleEvent(e);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    framework_.handleEvent(e);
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
        if (n == 0) {
            n = std::min(utf8.size(), std::size_t{SDL_TEXTINPUTEVENT_TEXT_SIZE - 1});
        }
        utf8.copy(e.text.text, n);
        framework_.handleEvent(e);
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
    framework_.handleEvent(e);
}

void HeadlessHarness::paste(std::string text)
{
    clipboard_ = std::move(text);
    pressKey(SDLK_v, KMOD_CTRL);
}

DisplayObject* HeadlessHarness::find(std::string_view name)
{
    DisplayObject* found = nullptr;
    visit(stage(), [&found, name](DisplayObject& o) {
        if (found == nullptr && o.name() == name) {
            found = &o;
        }
    });
    return found;
}

std::uint32_t HeadlessHarness::pixel(int x, int y) const
{
    return framework_.readPixels().getPixel32(x, y);
}

} // namespace kwibo::platform
