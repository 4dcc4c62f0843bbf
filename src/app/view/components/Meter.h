#pragma once

#include "app/view/general/ViewServices.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/fsm/StateMachine.h"
#include "platform/signals/Signal.h"

#include <array>
#include <cstdint>
#include <functional>
#include <random>
#include <string>

namespace kwibo::platform {
class AssetManager;
class Button;
class Image;
class ParticleSystem;
} // namespace kwibo::platform

namespace kwibo {

// The activity gauge: a dial whose needle stops at the days the child played
// this week, as a score of 0 to 3. changeState(STATE_SHAKE) starts the
// animation, which then runs by itself: the meter shakes (2.2 s), fires the
// needle to the score's stop with a sound and stars (1 s), then pops in a
// button that pulses (3.1 s) and reports signalDoneAnimating.
//
// It draws on its owner's asset manager ("meter", "meter_indicator",
// "particle_texture", "meter_button"; the sounds "build" and "score_0" to
// "score_3") and never frees it. Positions are in stage points: the art
// comes at the content scale, so it has the same size at every scale.
class Meter : public platform::DisplayObjectContainer {
public:
    static constexpr const char* STATE_INIT = "init";
    static constexpr const char* STATE_SHAKE = "shake";
    static constexpr const char* STATE_FIRE = "fire";
    static constexpr const char* STATE_FINAL = "final";

    static constexpr int kMaxScore = 3;
    // The needle's stop per score, in degrees clockwise from its drawing.
    static constexpr std::array<float, kMaxScore + 1> kStops = {16.0f, 66.0f, 118.0f, 168.0f};
    static constexpr float kRestRotation = -10.0f;

    static constexpr double kShakeStart = 0.1;
    static constexpr int kShakeMoves = 20;
    static constexpr double kShakeMoveSeconds = 0.1;
    static constexpr double kReturnSeconds = 0.1;
    static constexpr double kFireSeconds = 1.0;
    static constexpr double kPopInSeconds = 0.5;
    static constexpr double kPulsePause = 0.5;
    static constexpr double kPulseRunSeconds = 0.3;
    static constexpr int kPulseRuns = 7;
    static constexpr float kButtonScale = 0.9f;
    static constexpr float kButtonPulseScale = 1.0f;

    // The star spray's settings, shipped in the application tree.
    static constexpr const char* STARS_CONFIG = "data/particles/stars.json";

    // `seed` drives the shake's offsets and the stars, so a run can repeat.
    Meter(const ViewServices& services, platform::AssetManager& assetManager,
          std::uint32_t seed = std::random_device{}());
    ~Meter() override;

    // Asks for a state by name; the current state and unknown names change
    // nothing. Once shaking, the meter moves on to fire and final by itself.
    void changeState(const std::string& state);
    const std::string& currentState() const { return _stateMachine.currentState(); }

    // Held within 0 to 3.
    int score() const { return _score; }
    void setScore(int value);

    // Kills every tween of the animation with its pending completions and
    // drops the stars; sounds already playing go on.
    void dispose() override;

    // Null once disposed.
    platform::Image* dial() const { return _dial; }
    platform::DisplayObjectContainer* needle() const { return _needle; }
    // Null before the fire state.
    platform::ParticleSystem* stars() const { return _stars; }
    // Null before the final state.
    platform::Button* button() const { return _button; }

    // Each tap on the button, also while it pops in or pulses.
    platform::Signal<> signalMeterPressed;
    // Once, when the button's pulse has ended.
    platform::Signal<> signalDoneAnimating;

private:
    void enterInit();
    void enterShake();
    void enterFire();
    void exitFire();
    void enterFinal();

    // From `rest` to rest + offset 20 times, then back to rest; `onReturned`
    // when back.
    void shake(platform::DisplayObject& target, float offsetX, float offsetY, std::function<void()> onReturned);
    void play(const std::string& sound) const;
    double random();

    ViewServices _services;
    platform::AssetManager& _assetManager;
    platform::Image* _dial = nullptr;
    platform::DisplayObjectContainer* _needle = nullptr;
    platform::ParticleSystem* _stars = nullptr;
    platform::Button* _button = nullptr;
    platform::StateMachine _stateMachine;
    std::mt19937 _random;
    int _score = 0;
};

} // namespace kwibo
