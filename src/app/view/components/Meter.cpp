#include "app/view/components/Meter.h"

#include "platform/assets/AssetManager.h"
#include "platform/debug/DebugConsole.h"
#include "platform/display/Button.h"
#include "platform/display/DropShadowFilter.h"
#include "platform/display/EventType.h"
#include "platform/display/Image.h"
#include "platform/files/Directories.h"
#include "platform/media/Sound.h"
#include "platform/particles/ParticleConfig.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/time/FrameClock.h"
#include "platform/tween/Easing.h"
#include "platform/tween/TweenEngine.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace kwibo {

using platform::DisplayObject;
using platform::TweenProperty;

namespace {

// The needle turns about its far right end, which sits over the dial's hub.
constexpr float kPivotX = 133.0f;
constexpr float kPivotY = 25.0f;
constexpr float kNeedleX = 138.0f;
constexpr float kNeedleY = 133.0f;
// Near the needle's tip, in the needle's own points.
constexpr float kEmitterX = 10.0f;
constexpr float kEmitterY = 24.0f;
constexpr float kButtonX = 138.0f;
constexpr float kButtonY = 136.0f;

platform::TexturePtr texture(const platform::AssetManager& assets, const std::string& name)
{
    auto found = assets.getTexture(name);
    if (!found) {
        platform::DebugConsole::line("Meter: no texture \"" + name + "\"");
    }
    return found;
}

TweenProperty scaleXOf(DisplayObject& object, double value)
{
    return TweenProperty::of(object, "scaleX", &DisplayObject::scaleX, &DisplayObject::setScaleX, value);
}

TweenProperty scaleYOf(DisplayObject& object, double value)
{
    return TweenProperty::of(object, "scaleY", &DisplayObject::scaleY, &DisplayObject::setScaleY, value);
}

} // namespace

Meter::Meter(const ViewServices& services, platform::AssetManager& assetManager, std::uint32_t seed)
    : _services(services), _assetManager(assetManager), _random(seed)
{
    _dial = emplaceChild<platform::Image>(texture(_assetManager, "meter"));
    _needle = emplaceChild<platform::DisplayObjectContainer>();
    _needle->emplaceChild<platform::Image>(texture(_assetManager, "meter_indicator"));

    _stateMachine.addState(STATE_INIT, [this] { enterInit(); });
    _stateMachine.addState(STATE_SHAKE, [this] { enterShake(); });
    _stateMachine.addState(
        STATE_FIRE, [this] { enterFire(); }, [this] { exitFire(); });
    _stateMachine.addState(STATE_FINAL, [this] { enterFinal(); });
    _stateMachine.setInitialState(STATE_INIT);
}

Meter::~Meter() = default;

void Meter::changeState(const std::string& state)
{
    // A disposed meter stays where it stopped.
    if (isDisposed()) {
        return;
    }
    _stateMachine.changeState(state);
}

void Meter::setScore(int value)
{
    _score = std::clamp(value, 0, kMaxScore);
}

void Meter::enterInit()
{
    _needle->setPivotX(kPivotX);
    _needle->setPivotY(kPivotY);
    _needle->setPosition(kNeedleX, kNeedleY);
    _needle->setRotation(kRestRotation);
}

void Meter::enterShake()
{
    play("build");
    // One offset for the whole shake: the needle jolts by 1 to under 4
    // points, the dial by over -2 to 1, so the two move against each other.
    const double r1 = random();
    const double r2 = random();
    const double r3 = random();
    const double r4 = random();
    shake(*_needle, static_cast<float>(1.0 + 3.0 * r2), static_cast<float>(1.0 + 3.0 * r1), {});
    shake(*_dial, static_cast<float>(1.0 - 3.0 * r4), static_cast<float>(1.0 - 3.0 * r3),
          [this] { changeState(STATE_FIRE); });
}

void Meter::shake(DisplayObject& target, float offsetX, float offsetY, std::function<void()> onReturned)
{
    auto& tweens = _services.tweens;
    const float restX = target.x();
    const float restY = target.y();
    auto x = [&target](double to) {
        return TweenProperty::of(target, "x", &DisplayObject::x, &DisplayObject::setX, to);
    };
    auto y = [&target](double to) {
        return TweenProperty::of(target, "y", &DisplayObject::y, &DisplayObject::setY, to);
    };
    // Every move starts again from the rest position; the times count from
    // the entry so that no frame is lost between the moves and the return.
    tweens.to(target, kShakeMoveSeconds, {x(restX + offsetX), y(restY + offsetY)},
              {.delay = kShakeStart, .easing = &platform::Easing::easeInOutExpo, .repeatCount = kShakeMoves});
    tweens.to(target, kReturnSeconds, {x(restX), y(restY)},
              {.delay = kShakeStart + kShakeMoves * kShakeMoveSeconds,
               .easing = &platform::Easing::easeInOutExpo,
               .onComplete = std::move(onReturned)});
}

void Meter::enterFire()
{
    auto& needle = *_needle;
    _services.tweens.to(needle, kFireSeconds,
                        {TweenProperty::of(needle, "rotation", &DisplayObject::rotation, &DisplayObject::setRotation,
                                           kStops[static_cast<std::size_t>(_score)])},
                        {.onComplete = [this] { changeState(STATE_FINAL); }});
    play("score_" + std::to_string(_score));

    // Below the needle's image, so the stars leave from the turning needle.
    const auto config =
        platform::ParticleConfig::fromFile(platform::Directories::applicationDirectory() / STARS_CONFIG);
    auto stars = std::make_unique<platform::ParticleSystem>(config, texture(_assetManager, "particle_texture"),
                                                            static_cast<std::uint32_t>(_random()));
    _stars = _needle->addChildAt(std::move(stars), 0);
    _stars->attach(_services.frameClock);
    _stars->setEmitterX(kEmitterX);
    _stars->setEmitterY(kEmitterY);
    _stars->start();
}

void Meter::exitFire()
{
    // The stars in the air finish their lives; the system stays until the
    // meter goes.
    if (_stars != nullptr) {
        _stars->stop();
    }
}

void Meter::enterFinal()
{
    auto button = std::make_unique<platform::Button>(texture(_assetManager, "meter_button"));
    button->addEventListener(platform::EventType::Triggered, *this,
                             [this](platform::Event&) { signalMeterPressed.dispatch(); });
    button->setFilter(std::make_unique<platform::DropShadowFilter>());
    button->setPivotX(static_cast<float>(static_cast<int>(button->width()) / 2));
    button->setPivotY(static_cast<float>(static_cast<int>(button->height()) / 2));
    button->setPosition(kButtonX, kButtonY);
    _button = addChild(std::move(button));
    _button->setScale(kButtonScale);

    auto& tweens = _services.tweens;
    auto& target = *_button;
    // From scale 0 at once: the button is not seen at full size first.
    tweens.from(target, kPopInSeconds, {scaleXOf(target, 0.0), scaleYOf(target, 0.0)},
                {.easing = &platform::Easing::easeOutBounce});
    // 4 runs growing and 3 shrinking: it ends at the larger scale.
    tweens.to(target, kPulseRunSeconds, {scaleXOf(target, kButtonPulseScale), scaleYOf(target, kButtonPulseScale)},
              {.delay = kPopInSeconds + kPulsePause, .repeatCount = kPulseRuns, .yoyo = true, .onComplete = [this] {
                   signalDoneAnimating.dispatch();
               }});
}

void Meter::play(const std::string& sound) const
{
    auto found = _assetManager.getSound(sound);
    if (!found) {
        platform::DebugConsole::line("Meter: no sound \"" + sound + "\"");
        return;
    }
    found->play();
}

double Meter::random()
{
    return std::uniform_real_distribution<double>(0.0, 1.0)(_random);
}

void Meter::dispose()
{
    if (isDisposed()) {
        return;
    }
    // The tween engine is still there: the runtime disposes the display
    // list before it lets go of its services.
    auto& tweens = _services.tweens;
    tweens.killTweensOf(*_dial);
    tweens.killTweensOf(*_needle);
    if (_button != nullptr) {
        tweens.killTweensOf(*_button);
    }
    if (_stars != nullptr) {
        _stars->detach();
        _needle->disposeChild(_stars);
        _stars = nullptr;
    }
    // The children go with the container.
    _button = nullptr;
    _dial = nullptr;
    _needle = nullptr;
    platform::DisplayObjectContainer::dispose();
}

} // namespace kwibo
