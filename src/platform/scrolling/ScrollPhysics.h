#pragma once

#include <vector>

namespace kwibo::platform {

// The motion of one scroll axis: finger drags, throws with momentum that
// slow down, the bounce back from beyond an edge, page snapping and timed
// scrolls to a position. It knows nothing of display objects; time is what
// advance() is given.
//
// Positions are content offsets: 0 shows the start, max() the end.
class ScrollPhysics {
public:
    enum class Mode { Idle, Dragging, Throwing, Animating };

    // The scrollable range is 0..max (a negative max counts as 0).
    void setMax(float max);
    float max() const { return max_; }
    // Pages are multiples of `size` (0: one page); a release snaps to one
    // when snapping is on.
    void setPageSize(float size);
    void setSnap(bool snap) { snap_ = snap; }
    bool snap() const { return snap_; }
    float pageSize() const { return pageSize_; }
    int pageCount() const;
    // The page on view: while animating, the page it heads to.
    int pageIndex() const;

    float position() const { return position_; }
    // Jumps there (clamped), stopping any motion.
    void setPosition(float position);
    Mode mode() const { return mode_; }
    bool isMoving() const { return mode_ == Mode::Throwing || mode_ == Mode::Animating; }
    // Where an animation ends (the position when there is none).
    float target() const { return mode_ == Mode::Animating ? animTo_ : position_; }

    // `pointer` in content points along this axis (the finger's coordinate).
    void beginDrag(float pointer);
    void dragTo(float pointer);
    // The finger lifts: snap to a page, throw on, or bounce back.
    void release();
    // Stops where it is (clamped when past an edge).
    void stop();
    // To `position` (clamped) over `seconds`, easing out; 0 jumps.
    void animateTo(float position, double seconds);

    // Moves time on; returns whether the position changed.
    bool advance(double seconds);

    // Tuning: beyond this speed (points per second) a release is a flick
    // that goes on to the next page.
    static constexpr float kFlickSpeed = 500.0f;
    static constexpr double kPageSnapSeconds = 0.5;
    static constexpr double kBounceSeconds = 0.5;
    // Past an edge the content follows the finger at this fraction.
    static constexpr float kEdgeElasticity = 0.33f;
    // Speed kept per second of a throw.
    static constexpr double kThrowDecayPerSecond = 0.135;
    static constexpr float kStopSpeed = 5.0f;
    // The window of finger samples the release speed is taken from.
    static constexpr double kVelocityWindow = 0.1;

private:
    struct Sample {
        double time;
        float pointer;
    };

    float clamp(float p) const;
    float releaseSpeed() const;
    float snapTarget(float speed) const;

    float max_ = 0.0f;
    float pageSize_ = 0.0f;
    bool snap_ = false;
    float position_ = 0.0f;
    Mode mode_ = Mode::Idle;
    double now_ = 0.0;

    float dragPointer_ = 0.0f;
    float dragPosition_ = 0.0f;
    std::vector<Sample> samples_;

    float velocity_ = 0.0f;

    float animFrom_ = 0.0f;
    float animTo_ = 0.0f;
    double animSeconds_ = 0.0;
    double animElapsed_ = 0.0;
};

} // namespace kwibo::platform
