#pragma once

#include "app/view/general/ComponentView.h"

namespace kwibo::platform {
class Event;
class Image;
} // namespace kwibo::platform

namespace kwibo {

// The busy indicator: a spinner in a box in the middle of the stage, over
// an invisible blocker that takes every touch while it is up.
class Loader : public ComponentView {
public:
    static constexpr const char* FOLDER = "general/loader";
    // The spinner turns 45 degrees every 5 frames: a full turn in 40.
    static constexpr int kFramesPerStep = 5;
    static constexpr float kStepDegrees = 45.0f;

    explicit Loader(const ViewServices& services);
    ~Loader() override;

    void dispose() override;

    // Null until built.
    platform::Image* spinner() const { return _spinner; }

protected:
    void onInitCompleteHook() override;

private:
    void handleEnterFrame(platform::Event& event);

    platform::Image* _spinner = nullptr;
    int _frameCounter = 0;
};

} // namespace kwibo
