#pragma once

#include "platform/signals/Connection.h"
#include "platform/signals/Signal.h"
#include "platform/time/Clock.h"
#include "platform/time/Ticks.h"
#include "platform/time/TimeSource.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kwibo::platform {

// One frame of the app's single thread, and the decision whether the thread
// may sleep. The loop knows neither SDL nor HTTP: the display framework and
// the network client plug in through hooks.
//
// Typical wiring (the display framework owns all four objects):
//
//   SystemTimeSource time;
//   FrameClock frameClock;
//   TweenEngine tweens;
//   FrameLoop loop(time, frameClock, tweens);
//   loop.addInputHook([&] { pollSdlEvents(); });   // touches, keys, window
//   loop.addNetworkHook([&] { http.poll(); });
//   loop.addRenderHook([&] { stage.draw(); });
//   while (running) {
//       loop.runFrame();
//       if (auto wait = loop.timeUntilNextWork(); !wait || *wait > 0)
//           waitForEvent(wait);    // e.g. SDL_WaitEventTimeout; nullopt = no timeout
//       else
//           paceToDisplayRate();   // vsync or a frame-rate sleep
//   }
//
// A frame, in this order:
//   1. the input hooks, in the order added;
//   2. the network hooks;
//   3. the frame clock advances by the frame's seconds (its listeners, then
//      its delayed calls);
//   4. the tween clock advances by the same seconds;
//   5. the render hooks, only when a redraw is due: requestFrame() was called
//      since the last render, or either clock had work in this frame (a frame
//      listener, a running or starting tween, a delayed call falling due).
//      The first frame always renders.
//
// The frame's seconds. runFrame() uses the time source: the time since the
// previous frame, but at most kMaxFrameSeconds of it while the clocks were
// busy (after a suspend, a debugger stop or a stall, animations continue
// from where they were rather than jump). Time spent idle is handled apart:
// when the clocks had nothing to do before a deadline d, the part of the
// gap that lies before d is credited to the clocks before the input hooks
// run (nothing happens in it by definition), so that a tween or a delayed
// call created by an input handler after a long sleep counts from the
// moment of that input, not from the previous frame. The rest of the gap is
// the frame's seconds, clamped as above.
//
// Pause (the app's deactivate) and resume (activate): while paused, frames
// run only the input and network hooks; both clocks stand still (tweens and
// delayed calls of either clock neither move nor fire) and nothing renders.
// Time spent paused is never given to the clocks. resume() requests a frame.
class FrameLoop {
public:
    static constexpr double kMaxFrameSeconds = 0.25;

    // The loop keeps references; all three must outlive it.
    FrameLoop(TimeSource& time, Clock& frameClock, Clock& tweenClock);
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;
    ~FrameLoop();

    // Hooks run in the order added within their phase; disconnect() on the
    // handle removes one. Hooks may add or remove hooks (a hook added during
    // a frame first runs in the next one) and may call requestFrame, pause
    // or resume.
    Connection addInputHook(std::function<void()> hook);
    Connection addNetworkHook(std::function<void()> hook);
    Connection addRenderHook(std::function<void()> hook);

    // Something outside the clocks that needs a frame at a time of its own
    // (e.g. the network client while a transfer is open): the function gives
    // seconds until it wants the next frame, or nullopt. Consulted by
    // timeUntilNextWork(), also while paused.
    Connection addWakeSource(std::function<std::optional<double>()> secondsUntilWork);

    // One frame on the time source's time.
    void runFrame();
    // One frame as if exactly `seconds` had passed (never clamped); when the
    // time source is a ManualTimeSource it is advanced by that much first.
    void step(double seconds);

    // Asks for one more frame, with a redraw, as soon as possible. Anything
    // that changes what is shown calls it (a property set, a texture load,
    // an input event).
    void requestFrame() { frameRequested_ = true; }
    bool frameRequested() const { return frameRequested_; }

    // How long the thread may sleep before the next frame is needed: 0 when
    // a frame is requested or a clock wants every frame or is due; nullopt
    // when nothing at all is scheduled (sleep until input). While paused only
    // the wake sources count.
    std::optional<double> timeUntilNextWork() const;
    bool isIdle() const;

    void pause() { paused_ = true; }
    void resume();
    bool paused() const { return paused_; }

    std::uint64_t frameCount() const { return frameCount_; }

private:
    struct WakeSource {
        std::function<std::optional<double>()> fn;
        std::shared_ptr<ConnectionState> state;
    };

    void runFrameWith(Ticks realDelta, bool clamp);
    std::optional<Ticks> clocksUntilWork() const;
    bool advanceClock(Clock& clock, Ticks dt);

    TimeSource& time_;
    Clock& frameClock_;
    Clock& tweenClock_;
    Signal<> inputHooks_;
    Signal<> networkHooks_;
    Signal<> renderHooks_;
    std::vector<WakeSource> wakeSources_;
    double lastTime_;
    bool frameRequested_ = true;
    bool paused_ = false;
    std::uint64_t frameCount_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace kwibo::platform
