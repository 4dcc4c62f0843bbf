/*
 * Shows a message box that asks its owner to remove it. The constructor only sets up the blocker,
 * so touches are held back while the assets load; onInitCompleteHook then builds the box and
 * message, fits them, and starts the touch listener and the timer. Both ways out set _hidden and
 * dispatch signalHide, and the timer stays silent once a tap has set the flag.
 */
#include "app/view/components/Alert.h"

#include "app/model/constants/Constants.h"
#include "app/theme/KWLabel.h"
#include "app/view/components/MessageFit.h"
#include "app/view/utils/Utils.h"
#include "platform/assets/AssetManager.h"
#include "platform/display/EventType.h"
#include "platform/display/NineSliceImage.h"
#include "platform/display/TouchEvent.h"
#include "platform/tween/TweenEngine.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kwibo {

Alert::Alert(const ViewServices& services, std::string text)
    : ComponentView(services, {platform::AssetManager::scaledFolder(FOLDER)}), _text(std::move(text))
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

    const auto inset = static_cast<float>(Utils::scaleWidth(10));
    auto message = std::make_unique<KWLabel>(Utils::scaleHeight(KWLabel::SMALL_FONT_SIZE), "left", 0xFFFFFF);
    message->setText(MessageFit::capped(_text));
    message->setPosition(box->x() + inset, box->y() + inset);
    // The width must be set before fitMessage, because the wrapping, and so the measured text
    // height, depends on it.
    message->setWidth(box->width() - 2 * inset);
    _message = addChild(std::move(message));
    fitMessage(*box, inset);
    addEventListener(platform::EventType::Touch, this, &Alert::handleTouch);
    services().tweens.delayedCall(*this, kShowSeconds, [this] {
        if (!_hidden && !isDisposed()) {
            // Set before the signal, as a listener may remove the alert while it is being
            // dispatched.
            _hidden = true;
            signalHide.dispatch();
        }
    });
    ComponentView::onInitCompleteHook();
}

void Alert::fitMessage(platform::DisplayObject& box, float inset)
{
    // A server message may need more lines than the box holds: the box
    // grows by what is missing, down to the stage's bottom edge at most,
    // and what still does not fit is cut with an ellipsis.
    const float globalTop = stage() != nullptr ? localToGlobal({0, 0}).y : 0.0f;
    const float lowest = static_cast<float>(Constants::stageHeight()) - globalTop - inset;
    // Never less than the built height, even if the box already reaches below the stage. With a
    // stage of 568, globalTop 64, inset 10 and a box 150 high at y 120, lowest is 494 and tallest
    // 374.
    const float tallest = std::max(box.height(), lowest - box.y());
    float room = box.height() - 2 * inset;
    float text = MessageFit::textHeight(*_message);
    if (text > room) {
        // In that example a text 200 high exceeds the room of 130, so the box grows to 220 and the
        // room to 200; a text of 100 leaves the box alone and gets a top padding of 15.
        box.setHeight(std::min(tallest, std::ceil(text + 2 * inset)));
        room = box.height() - 2 * inset;
        if (MessageFit::cutToHeight(*_message, room)) {
            text = MessageFit::textHeight(*_message);
        }
    }
    // The lines in the middle of the box, not at its top.
    _message->setPaddingTop(std::max(0.0f, std::floor((room - text) / 2.0f)));
    _message->setHeight(room);
    _message->validate();
}

// Acts when the first touch ends, so pressing or moving a finger does not close the alert.
void Alert::handleTouch(platform::Event& event)
{
    const auto* touch = dynamic_cast<platform::TouchEvent*>(&event);
    if (isDisposed() || touch == nullptr || touch->touches().empty() ||
        touch->touches().front().phase() != platform::TouchPhase::Ended) {
        return;
    }
    _hidden = true;
    signalHide.dispatch();
}

} // namespace kwibo
