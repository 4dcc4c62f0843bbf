/*
 * Moves one scroll offset through being idle, dragged, thrown and animated. beginDrag() and
 * dragTo() follow the pointer and record timed samples; release() turns them into a speed and
 * picks a page snap, an edge bounce, a throw or rest. advance() carries a throw or animation on
 * and is the one place where the clock now_ moves. It must therefore run during a drag too, or all
 * samples share one time and the release speed is zero.
 */
#include "platform/scrolling/ScrollPhysics.h"

#include <algorithm>
#include <cmath>

namespace kwibo::platform {

void ScrollPhysics::setMax(float max)
{
    max_ = std::isfinite(max) ? std::max(0.0f, max) : 0.0f;
    // A drag or throw keeps its position here even if it is now out of range; the next dragTo() or
    // advance() measures it against the new max_.
    if (mode_ == Mode::Idle) {
        position_ = clamp(position_);
    } else if (mode_ == Mode::Animating) {
        animTo_ = clamp(animTo_);
    }
}

void ScrollPhysics::setPageSize(float size)
{
    pageSize_ = std::isfinite(size) ? std::max(0.0f, size) : 0.0f;
}

int ScrollPhysics::pageCount() const
{
    if (pageSize_ <= 0.0f) {
        return 1;
    }
    // Tolerate float dust: 2 pages' worth of range is 3 pages, not 4.
    return 1 + static_cast<int>(std::ceil(max_ / pageSize_ - 0.001f));
}

int ScrollPhysics::pageIndex() const
{
    if (pageSize_ <= 0.0f) {
        return 0;
    }
    const float p = target();
    const int last = pageCount() - 1;
    // The last page may be partial. With max 400 and page size 320 there are 3 pages, yet 400 /
    // 320 rounds to page 1; being at the end has to count as page 2.
    if (p >= max_ - 0.5f) {
        return last;
    }
    return std::clamp(static_cast<int>(std::lround(p / pageSize_)), 0, last);
}

float ScrollPhysics::clamp(float p) const
{
    return std::clamp(p, 0.0f, max_);
}

void ScrollPhysics::setPosition(float position)
{
    if (!std::isfinite(position)) {
        return;
    }
    mode_ = Mode::Idle;
    position_ = clamp(position);
}

void ScrollPhysics::beginDrag(float pointer)
{
    mode_ = Mode::Dragging;
    dragPointer_ = pointer;
    dragPosition_ = position_;
    samples_.clear();
    samples_.push_back({now_, pointer});
}

void ScrollPhysics::dragTo(float pointer)
{
    if (mode_ != Mode::Dragging || !std::isfinite(pointer)) {
        return;
    }
    // Measured from the start of the drag, not from the last move, so the edge elasticity is not
    // applied twice. Starting at 100 and pulling the pointer from 200 to 350 gives raw -50 and
    // position -16.5.
    const float raw = dragPosition_ + (dragPointer_ - pointer);
    if (raw < 0.0f) {
        position_ = raw * kEdgeElasticity;
    } else if (raw > max_) {
        position_ = max_ + (raw - max_) * kEdgeElasticity;
    } else {
        position_ = raw;
    }
    samples_.push_back({now_, pointer});
    // Only the last window matters; keep the one sample before it as a base.
    while (samples_.size() > 2 && samples_[1].time < now_ - kVelocityWindow) {
        samples_.erase(samples_.begin());
    }
}

float ScrollPhysics::releaseSpeed() const
{
    // A finger that rested longer than the window before lifting gives no throw.
    if (samples_.size() < 2 || now_ - samples_.back().time > kVelocityWindow) {
        return 0.0f;
    }
    const Sample& last = samples_.back();
    for (const Sample& s : samples_) {
        const double dt = last.time - s.time;
        // The small tolerance absorbs rounding in the summed clock. The sign flips because content
        // moves against the pointer: 300 to 270 in 0.05 s is a speed of 600.
        if (dt > 0.0 && s.time >= now_ - kVelocityWindow - 1e-9) {
            return static_cast<float>(-(last.pointer - s.pointer) / dt);
        }
    }
    // Every sample of the window came in one frame: measure from the one before.
    const Sample& first = samples_.front();
    const double dt = last.time - first.time;
    return dt > 0.0 ? static_cast<float>(-(last.pointer - first.pointer) / dt) : 0.0f;
}

// Needs pageSize_ above 0, which release() checks. At position 350 with pages of 320, a slow
// release goes to page 1, a speed of 600 to page 2 and -600 to page 1.
float ScrollPhysics::snapTarget(float speed) const
{
    const float pages = position_ / pageSize_;
    int page = 0;
    if (speed > kFlickSpeed) {
        page = static_cast<int>(std::floor(pages)) + 1;
    } else if (speed < -kFlickSpeed) {
        page = static_cast<int>(std::ceil(pages)) - 1;
    } else {
        page = static_cast<int>(std::lround(pages));
    }
    page = std::clamp(page, 0, pageCount() - 1);
    return clamp(static_cast<float>(page) * pageSize_);
}

void ScrollPhysics::release()
{
    if (mode_ != Mode::Dragging) {
        return;
    }
    const float speed = releaseSpeed();
    samples_.clear();
    mode_ = Mode::Idle;
    // Snapping comes before the bounce since its target is clamped and so also brings the content
    // back from past an edge.
    if (snap_ && pageSize_ > 0.0f) {
        animateTo(snapTarget(speed), kPageSnapSeconds);
    } else if (position_ != clamp(position_)) {
        animateTo(clamp(position_), kBounceSeconds);
    } else if (std::abs(speed) > kStopSpeed) {
        mode_ = Mode::Throwing;
        velocity_ = speed;
    }
}

void ScrollPhysics::stop()
{
    mode_ = Mode::Idle;
    samples_.clear();
    velocity_ = 0.0f;
    position_ = clamp(position_);
}

void ScrollPhysics::animateTo(float position, double seconds)
{
    if (!std::isfinite(position)) {
        return;
    }
    samples_.clear();
    const float to = clamp(position);
    // Written as a negation so that a NaN duration also jumps.
    if (!(seconds > 0.0) || !std::isfinite(seconds) || to == position_) {
        mode_ = Mode::Idle;
        position_ = to;
        return;
    }
    mode_ = Mode::Animating;
    animFrom_ = position_;
    animTo_ = to;
    animSeconds_ = seconds;
    animElapsed_ = 0.0;
}

bool ScrollPhysics::advance(double seconds)
{
    if (!(seconds > 0.0) || !std::isfinite(seconds)) {
        return false;
    }
    now_ += seconds;
    const float before = position_;
    if (mode_ == Mode::Throwing) {
        position_ += velocity_ * static_cast<float>(seconds);
        // Raising the decay to the elapsed time makes the speed loss independent of frame length:
        // 1000 falls to 135 after one second, in one step or sixty.
        velocity_ *= static_cast<float>(std::pow(kThrowDecayPerSecond, seconds));
        if (position_ != clamp(position_)) {
            // Past the edge: what overshot this frame is the bounce.
            velocity_ = 0.0f;
            mode_ = Mode::Idle;
            animateTo(clamp(position_), kBounceSeconds);
        } else if (std::abs(velocity_) < kStopSpeed) {
            mode_ = Mode::Idle;
        }
    } else if (mode_ == Mode::Animating) {
        animElapsed_ += seconds;
        const double t = std::min(1.0, animElapsed_ / animSeconds_);
        // Cubic ease-out: at half the time, 1 - 0.5^3 = 0.875 of the way is done.
        const double eased = 1.0 - std::pow(1.0 - t, 3.0);
        position_ = animFrom_ + static_cast<float>((animTo_ - animFrom_) * eased);
        if (t >= 1.0) {
            position_ = animTo_;
            mode_ = Mode::Idle;
        }
    }
    return position_ != before;
}

} // namespace kwibo::platform
