#include "app/view/components/Dialog.h"

#include "app/view/components/DialogParts.h"
#include "app/view/components/MessageFit.h"
#include "app/view/utils/Utils.h"
#include "platform/assets/AssetManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kwibo {

Dialog::Dialog(const ViewServices& services, std::string text, std::string buttonOKText, std::string buttonCancelText)
    : ComponentView(services, {platform::AssetManager::scaledFolder(FOLDER)}), _text(std::move(text)),
      _buttonOKText(std::move(buttonOKText)), _buttonCancelText(std::move(buttonCancelText))
{
    addTouchBlocker(DialogParts::OVERLAY_COLOR);
}

Dialog::~Dialog() = default;

void Dialog::onInitCompleteHook()
{
    const int w = Utils::scaleWidth(DialogParts::BOX_WIDTH);
    const int h = Utils::scaleHeight(BOX_HEIGHT);
    const int buttonHeight = Utils::scaleHeight(DialogParts::BUTTON_HEIGHT);
    auto box = DialogParts::box(*_assetManager, w, h);

    const int cancelWidth = w / 2 - 11;
    _cancelButton = box->addChild(DialogParts::button(KWButtonDialog::DIALOG_TYPE_LEFT, _buttonCancelText, cancelWidth,
                                                      buttonHeight, signalCancel));
    // 13 points above the box's bottom.
    _cancelButton->setPosition(8.0f, static_cast<float>(h - buttonHeight - 13));
    _okButton = box->addChild(
        DialogParts::button(KWButtonDialog::DIALOG_TYPE_RIGHT, _buttonOKText, w / 2 - 10, buttonHeight, signalOK));
    _okButton->setPosition(static_cast<float>(8 + cancelWidth + 2), _cancelButton->y());
    _message = box->addChild(DialogParts::message(MessageFit::capped(_text), w - 30));
    _message->setPosition(8.0f, 40.0f);

    // Centred on the box's own width: the buttons' bounds do not count.
    box->setX(static_cast<float>(Utils::centeredPosition(Constants::stageWidth(), w)));
    box->setY(static_cast<float>(Utils::scaleHeight(120)));
    _box = addChild(std::move(box));
    fitMessage(h);
    ComponentView::onInitCompleteHook();
}

void Dialog::fitMessage(int boxHeight)
{
    // The forced-update question comes from the server and may wrap to more
    // lines than the box holds above its buttons on a small screen: the box
    // then grows by what is missing, so the text never runs under them. It
    // grows no further than the stage's bottom edge, so the buttons stay on
    // screen; a text that still does not fit is cut with an ellipsis.
    const float globalTop = stage() != nullptr ? localToGlobal({0, 0}).y : 0.0f;
    const float lowest = static_cast<float>(Constants::stageHeight()) - globalTop - BOTTOM_MARGIN;
    const int mostMissing = std::max(0, static_cast<int>(std::floor(lowest - _box->y())) - boxHeight);
    const float room = _cancelButton->y() - MESSAGE_GAP - _message->y();
    int missing = static_cast<int>(std::ceil(MessageFit::textHeight(*_message) - room));
    if (missing > mostMissing) {
        missing = mostMissing;
        MessageFit::cutToHeight(*_message, room + static_cast<float>(missing));
    }
    if (missing <= 0) {
        return;
    }
    _box->childAt(0)->setHeight(static_cast<float>(boxHeight + missing));
    for (auto* button : {_cancelButton, _okButton}) {
        button->setY(button->y() + static_cast<float>(missing));
    }
}

} // namespace kwibo
