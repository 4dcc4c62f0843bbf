/*
 * Shows a message in a box over the screen and signals signalHide on a tap or after kShowSeconds.
 * The constructor only stores the text and adds the touch blocker; the box and the message are
 * built in the init-complete hook, which takes the background texture from the asset manager.
 */
#include "app/view/components/Alert.h"

#include "app/theme/KWLabel.h"
#include "app/view/general/ViewRuntime.h"
#include "app/view/utils/Utils.h"
#include "platform/assets/AssetManager.h"
#include "platform/display/EventType.h"
#include "platform/display/NineSliceImage.h"
#include "platform/display/TouchEvent.h"
#include "platform/tween/TweenEngine.h"

#include <utility>

namespace kwibo {

Alert::Alert(std::string text) : ComponentView({platform::AssetManager::scaledFolder(FOLDER)}), _text(std::move(text))
{
    addTouchBlocker();
}

Alert::~Alert() = default;

void Alert::onInitCompleteHook()
{
    auto* box = emplaceChild<platform::NineSliceImage>(_assetManager->getTexture("loader_background"),
                                                       platform::Rectangle{7, 7, 2, 2});
    box->setSize(static_cast<float>(Utils::scaleWidth(200)), static_cast<float>(Utils::scaleHeight(150)));
    Utils::centerX(*box);
    box->setY(static_cast<float>(Utils::scaleHeight(120)));

    // One inset, scaled by width, serves both axes and is taken off twice. Unscaled, the 200 by
    // 150 box leaves 180 by 130 for the text.
    const auto inset = static_cast<float>(Utils::scaleWidth(10));
    auto message = std::make_unique<KWLabel>(Utils::scaleHeight(KWLabel::SMALL_FONT_SIZE), "left", 0xFFFFFF);
    message->setText(_text);
    message->setPosition(box->x() + inset, box->y() + inset);
    message->setSize(box->width() - 2 * inset, box->height() - 2 * inset);
    _message = addChild(std::move(message));

    addEventListener(platform::EventType::Touch, this, &Alert::handleTouch);
    ViewRuntime::tweens().delayedCall(*this, kShowSeconds, [this] {
        // A tap before the time is up has set _hidden, so the timer then does nothing.
        if (!_hidden && !_disposed) {
            _hidden = true;
            signalHide.dispatch();
        }
    });
    ComponentView::onInitCompleteHook();
}

void Alert::handleTouch(platform::Event& event)
{
    // Only the first touch of an event counts, and only when it ends, so pressing down or moving a
    // finger does not hide the alert.
    const auto* touch = dynamic_cast<platform::TouchEvent*>(&event);
    if (_disposed || touch == nullptr || touch->touches().empty() ||
        touch->touches().front().phase() != platform::TouchPhase::Ended) {
        return;
    }
    _hidden = true;
    signalHide.dispatch();
}

} // namespace kwibo
