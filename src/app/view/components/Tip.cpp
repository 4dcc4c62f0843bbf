#include "app/view/components/Tip.h"

#include "app/model/constants/Constants.h"
#include "app/view/utils/Utils.h"
#include "platform/assets/AssetManager.h"
#include "platform/display/EventType.h"
#include "platform/display/FontRegistry.h"
#include "platform/display/NineSliceImage.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchEvent.h"
#include "platform/tween/Easing.h"
#include "platform/tween/TweenEngine.h"

#include <cmath>
#include <utility>

namespace kwibo {

Tip::Tip(const ViewServices& services, std::string text)
    : ComponentView(services, {platform::AssetManager::scaledFolder(FOLDER)}), _text(std::move(text))
{}

Tip::~Tip() = default;

void Tip::onInitCompleteHook()
{
    const auto inset = static_cast<float>(Utils::scaleWidth(10));
    auto field = std::make_unique<platform::TextField>(
        wrapWidth(static_cast<float>(Utils::scaleWidth(200)), inset), static_cast<float>(Utils::scaleHeight(300)),
        _text, platform::FontRegistry::kAppFamily, static_cast<float>(Utils::scaleHeight(16)), 0xFFFFFF);
    field->setHAlign(platform::HAlign::Left);
    field->setVAlign(platform::VAlign::Top);
    field->setWordWrap(true);
    field->setTouchable(false);
    const platform::Rectangle drawn = field->textBounds();

    // The bubble fits the drawn text, not the field.
    auto* bubble =
        emplaceChild<platform::NineSliceImage>(_assetManager->getTexture("tip"), platform::Rectangle{14, 14, 4, 4});
    bubble->setSize(drawn.width + 2 * inset, drawn.height + 2 * inset);
    field->setPosition(inset, inset - 2);
    _textField = addChild(std::move(field));

    addEventListener(platform::EventType::Touch, this, &Tip::handleTouch);
    services().tweens.from(*this, kFadeInSeconds,
                           {platform::TweenProperty::of(*this, "alpha", &Tip::alpha, &Tip::setAlpha, 0.0)},
                           {.easing = &platform::Easing::easeOutExpo});
    ComponentView::onInitCompleteHook();
}

float Tip::wrapWidth(float fieldWidth, float inset) const
{
    // A tip placed near the right edge wraps its text shorter instead of
    // running off the stage, as long as a sensible column is left. Its x is
    // taken in its owner's coordinates, which span the stage at rest: a
    // screen builds its tips while it still slides in.
    const float left = parent() != nullptr ? x() : localToGlobal({0, 0}).x;
    const float room = static_cast<float>(Constants::stageWidth()) - left - 2 * inset - kEdgeMargin;
    return room < fieldWidth && room >= kMinimumWrapWidth ? std::floor(room) : fieldWidth;
}

void Tip::handleTouch(platform::Event& event)
{
    const auto* touch = dynamic_cast<platform::TouchEvent*>(&event);
    if (touch != nullptr && !touch->touches().empty() &&
        touch->touches().front().phase() == platform::TouchPhase::Ended) {
        hide();
    }
}

void Tip::hide()
{
    if (_hidden || isDisposed()) {
        return;
    }
    _hidden = true;
    if (!isBuilt()) {
        removeSelf();
        return;
    }
    services().tweens.to(*this, kFadeOutSeconds,
                         {platform::TweenProperty::of(*this, "alpha", &Tip::alpha, &Tip::setAlpha, 0.0)},
                         {.easing = &platform::Easing::easeOutExpo, .onComplete = [this] { removeSelf(); }});
}

void Tip::removeSelf()
{
    // Disposed with its screen during the fade: nothing is left to remove.
    if (isDisposed()) {
        return;
    }
    removeFromParentAndDispose();
}

} // namespace kwibo
