#include "platform/time/FrameLoop.h"

#include "platform/debug/DebugConsole.h"
#include "platform/time/DeferredDestruction.h"
#include "platform/time/ManualTimeSource.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>

namespace kwibo::platform {

namespace {

// The catch-up stops this far short of the clocks' deadline, so whatever is
// due there runs inside the frame proper, in the frame's order.
constexpr double kCatchUpMargin = 0.001;

std::optional<double> earliest(std::optional<double> a, std::optional<double> b)
{
    if (!a) {
        return b;
    }
    if (!b) {
        return a;
    }
    return std::min(*a, *b);
}

} // namespace

FrameLoop::FrameLoop(TimeSource& time, FrameClock& frameClock, Clock& tweenClock)
    : time_(time), frameClock_(frameClock), tweenClock_(tweenClock), lastTime_(time.now())
{}

Connection FrameLoop::addDeadlineSource(DeadlineSource source)
{
    std::erase_if(deadlines_, [](const Deadline& d) { return !d.state->active; });
    if (!source) {
        return {};
    }
    Deadline d{std::make_shared<ConnectionState>(), std::move(source)};
    Connection connection(d.state);
    deadlines_.push_back(std::move(d));
    return connection;
}

void FrameLoop::runFrame()
{
    double now = time_.now();
    double delta = now - lastTime_;
    if (!std::isfinite(delta) || delta < 0.0) {
        delta = 0.0; // a source that went backwards must not rewind the clocks
    }
    lastTime_ = now;
    if (paused_) {
        runFrameWith(0.0, 0.0);
        return;
    }
    double catchUp = 0.0;
    auto idle = clocksIdleFor();
    if (!idle) {
        catchUp = delta;
    } else if (*idle > 0.0) {
        catchUp = std::min(delta, std::max(0.0, *idle - kCatchUpMargin));
    }
    runFrameWith(catchUp, std::min(delta - catchUp, kMaxFrameSeconds));
}

void FrameLoop::step(double seconds)
{
    if (!std::isfinite(seconds) || seconds < 0.0) {
        DebugConsole::line("FrameLoop: refused a step of " + std::to_string(seconds));
        return;
    }
    if (auto* manual = dynamic_cast<ManualTimeSource*>(&time_)) {
        manual->advance(seconds);
    }
    lastTime_ = time_.now();
    runFrameWith(0.0, paused_ ? 0.0 : seconds);
}

void FrameLoop::runFrameWith(double catchUp, double frameSeconds)
{
    // Whatever a step disposes lives until the whole frame is over, so a
    // callback may dispose its own target and still touch it afterwards.
    DeferredDestruction::Scope scope;
    const auto alive = lifetimeToken();
    ++frameCount_;
    lastFrameSeconds_ = 0.0;
    if (catchUp > 0.0) {
        // Nothing is due within the catch-up, so no callback runs here.
        frameClock_.advanceTime(catchUp);
        tweenClock_.advanceTime(catchUp);
        lastFrameSeconds_ = catchUp;
    }
    input_.dispatch();
    if (alive.expired()) {
        return;
    }
    network_.dispatch();
    if (alive.expired() || paused_) {
        return;
    }
    frameClock_.advanceTime(frameSeconds);
    if (alive.expired()) {
        return;
    }
    tweenClock_.advanceTime(frameSeconds);
    if (alive.expired()) {
        return;
    }
    lastFrameSeconds_ += frameSeconds;
    frameRequested_ = false;
    render_.dispatch();
}

std::optional<double> FrameLoop::clocksIdleFor() const
{
    return earliest(frameClock_.secondsUntilNextWork(), tweenClock_.secondsUntilNextWork());
}

std::optional<double> FrameLoop::deadlinesIn() const
{
    std::optional<double> next;
    for (std::size_t i = 0; i < deadlines_.size(); ++i) {
        if (!deadlines_[i].state->active) {
            continue;
        }
        auto source = deadlines_[i].source; // a copy: the source may add another
        auto in = source();
        if (!in || std::isnan(*in)) {
            continue;
        }
        next = earliest(next, std::max(0.0, *in));
    }
    return next;
}

std::optional<double> FrameLoop::timeUntilNextWork() const
{
    auto deadlines = deadlinesIn();
    if (paused_) {
        return deadlines;
    }
    if (frameRequested_) {
        return 0.0;
    }
    return earliest(clocksIdleFor(), deadlines);
}

void FrameLoop::pause()
{
    paused_ = true;
}

void FrameLoop::resume()
{
    if (paused_) {
        paused_ = false;
        lastTime_ = time_.now();
    }
}

} // namespace kwibo::platform
