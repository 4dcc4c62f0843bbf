#pragma once

// Which texts on a stage a parent can read: for every text field under a
// root, where its drawn text lies on the stage, whether all of it lies
// inside the stage and every clip above it, and which opaque objects are
// drawn over it. Overlays the parent opened (tips, dialogs, an open
// picker) are named by the caller and never count as covering.

#include "platform/display/DisplayObject.h"
#include "platform/display/Rectangle.h"

#include <functional>
#include <string>
#include <vector>

namespace kwibo::platform {
class HeadlessHarness;
class Scroller;
class Stage;
class TextField;
} // namespace kwibo::platform

namespace kwibo::testing {

class OcclusionProbe {
public:
    struct Label {
        // A text of several lines gives one label per line.
        const platform::TextField* field = nullptr;
        std::string text;
        // The drawn text, stage points (clipped away parts included).
        platform::Rectangle rect;
        // Something of it shows.
        bool shows = false;
        // All of it shows: inside the stage and every clip above it.
        bool inView = false;
        // Opaque objects drawn above it over its text.
        std::vector<const platform::DisplayObject*> coveredBy;
        bool readable() const { return inView && coveredBy.empty(); }
    };
    using Filter = std::function<bool(const platform::DisplayObject&)>;

    // An object drawn at this alpha or more (its own times its parents')
    // hides what lies under it.
    static constexpr float kOpaqueAlpha = 0.5f;
    static constexpr int kMaxSweepSteps = 200;
    static constexpr double kSweepSettleSeconds = 0.3;

    explicit OcclusionProbe(platform::Stage& stage, Filter isOverlay = {});

    // Every drawn line of the text fields with text under `root`, in
    // drawing order.
    std::vector<Label> labels(const platform::DisplayObject& root) const;
    // One line per text under `root` that shows but cannot be read.
    std::vector<std::string> faults(const platform::DisplayObject& root) const;
    // Scrolls `scroller` from where it is to its end as a parent on the
    // desktop does, with the mouse wheel over its visible middle, half its
    // height a step, each step let to settle; then one line per text that
    // shows somewhere along the way but is readable nowhere, and per text
    // that something opaque covers at the end (the end of the content must
    // leave room clear of what floats above it). The scroller is left at
    // its end.
    std::vector<std::string> sweepFaults(platform::HeadlessHarness& harness, platform::Scroller& scroller,
                                         const platform::DisplayObject& root) const;

    static std::string describe(const Label& label);

private:
    platform::Stage& _stage;
    Filter _isOverlay;
};

} // namespace kwibo::testing
