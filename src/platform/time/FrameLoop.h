#pragma once

#include "platform/signals/Connection.h"
#include "platform/signals/Signal.h"
#include "platform/signals/Trackable.h"
#include "platform/time/Clock.h"
#include "platform/time/FrameClock.h"
#include "platform/time/TimeSource.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kwibo::platform {

// Runs the app's frames on its one thread. One frame is, in this order:
//   onInput() -> onNetworkPoll() -> frame clock -> tween clock -> onRender()
// The display framework and the HTTP client plug into the hooks; this class
// knows neither. The whole frame runs inside one DeferredDestruction scope:
// an object disposed in any step is destroyed once the frame has ended.
//
// Time: runFrame() measures the delta since the previous frame on the time
// source. After an idle wait the two clocks first catch up silently on the
// part of the delta in which they had nothing to do (at most up to their
// next deadline), so a sleep until a timer still fires the timer, and a
// tween started by the input that woke the loop starts from its beginning.
// What remains of the delta is the frame's time, clamped to kMaxFrameSeconds
// so that a stall (debugger, a suspend without deactivate) does not make
// running animations jump to their end.
//
// pause() (the app deactivated): the clocks and rendering stop; input and
// network hooks still run each frame (the activate event arrives through
// input, and transfers in flight keep moving). resume() drops the paused
// interval: the clocks continue where they stopped.
class FrameLoop : public Trackable {
public:
    static constexpr double kMaxFrameSeconds = 0.25;

    // All three must outlive the loop.
    FrameLoop(TimeSource& time, FrameClock& frameClock, Clock& tweenClock);
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    Signal<>& onInput() { return input_; }
    Signal<>& onNetworkPoll() { return network_; }
    Signal<>& onRender() { return render_; }

    // A deadline of someone outside the clocks (e.g. the HTTP client's next
    // timeout): seconds from now, nullopt for none. Asked by
    // timeUntilNextWork(), also while paused.
    using DeadlineSource = std::function<std::optional<double>()>;
    Connection addDeadlineSource(DeadlineSource source);

    // Something changed that needs drawing; satisfied by the next frame's
    // render (a request made during render asks for one more frame).
    void requestFrame() { frameRequested_ = true; }
    bool frameRequested() const { return frameRequested_; }

    // One frame with the real time delta.
    void runFrame();
    // One frame of exactly `seconds` (no catch-up, no clamp), for tests. A
    // ManualTimeSource is advanced by the same amount, so a later runFrame()
    // measures from here. Negative or non-finite: refused, nothing runs.
    void step(double seconds);

    // How long the caller may sleep (waking early for input) before the next
    // frame is needed: 0 = at once, nullopt = only input can make work.
    // Counts a frame request, the clocks (running tweens and per-frame
    // listeners count as 0) and the deadline sources; while paused only the
    // deadline sources.
    std::optional<double> timeUntilNextWork() const;

    void pause();
    void resume();
    bool paused() const { return paused_; }

    // The seconds the clocks moved on by in the last frame (catch-up included).
    double lastFrameSeconds() const { return lastFrameSeconds_; }
    std::uint64_t frameCount() const { return frameCount_; }

    FrameClock& frameClock() { return frameClock_; }
    Clock& tweenClock() { return tweenClock_; }
    TimeSource& timeSource() { return time_; }

private:
    struct Deadline {
        std::shared_ptr<ConnectionState> state;
        DeadlineSource source;
    };

    void runFrameWith(double catchUp, double frameSeconds);
    std::optional<double> clocksIdleFor() const;
    std::optional<double> deadlinesIn() const;

    TimeSource& time_;
    FrameClock& frameClock_;
    Clock& tweenClock_;
    Signal<> input_;
    Signal<> network_;
    Signal<> render_;
    std::vector<Deadline> deadlines_;
    double lastTime_;
    double lastFrameSeconds_ = 0.0;
    std::uint64_t frameCount_ = 0;
    bool frameRequested_ = false;
    bool paused_ = false;
};

} // namespace kwibo::platform
