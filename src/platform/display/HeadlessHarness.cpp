/*
 * Runs the display framework without a window, driven by hand. The constructor sets up the stage
 * and attaches the framework to a loop; step() and advance() then move time on, while touches and
 * keys go straight to the stage. find() and pixel() let the caller inspect the outcome.
 */
#include "platform/display/HeadlessHarness.h"

#include "platform/display/EventType.h"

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
    // The stage is sized in points and the viewport in pixels: 640 pixels at content scale 2 give
    // 320 points.
    framework_.configureStage(
        static_cast<float>(framework_.screenWidth()) / scale, static_cast<float>(framework_.screenHeight()) / scale,
        Rectangle{0, 0, static_cast<float>(framework_.screenWidth()), static_cast<float>(framework_.screenHeight())});
    framework_.stage().setColor(options.stageColor);
    framework_.attach(loop_);
    if (options.start) {
        framework_.start();
    }
}

HeadlessHarness::~HeadlessHarness()
{
    // Done here while the loop and the framework are both still alive.
    framework_.detach();
}

void HeadlessHarness::step(double seconds)
{
    loop_.step(seconds);
}

void HeadlessHarness::advance(double seconds, double frameSeconds)
{
    // Written as negated comparisons so that NaN is rejected too.
    if (!(seconds > 0.0) || !(frameSeconds > 0.0)) {
        return;
    }
    // The slack absorbs rounding: 0.3 / 0.1 comes out just under 3 but must give three steps. 0.25
    // at 0.1 gives two steps and a last one of 0.05.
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
    // Both phases arrive with no step between them, so no loop time passes during the tap.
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

DisplayObject* HeadlessHarness::find(std::string_view name)
{
    DisplayObject* found = nullptr;
    visit(stage(), [&found, name](DisplayObject& o) {
        // The callback can't stop the walk, so the null check keeps the first match.
        if (found == nullptr && o.name() == name) {
            found = &o;
        }
    });
    return found;
}

std::uint32_t HeadlessHarness::pixel(int x, int y) const
{
    // Reads the frame back on each call, which is costly in a loop over many pixels.
    return framework_.readPixels().getPixel32(x, y);
}

} // namespace kwibo::platform
