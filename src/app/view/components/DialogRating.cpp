/*
 * Shows a question with three full-width buttons stacked under its message. The constructor fixes
 * the text and blocks touches; the box is built in the init hook, from the DialogParts pieces and
 * the loaded assets. Each button dispatches its own signal and does nothing else.
 */
#include "app/view/components/DialogRating.h"

#include "app/view/components/DialogParts.h"
#include "app/view/utils/Utils.h"
#include "platform/assets/AssetManager.h"
#include "platform/text/TextUtils.h"

#include <utility>

namespace kwibo {

// Just one branch of the conditional runs, so the text is moved from once.
DialogRating::DialogRating(std::string text, std::string buttonOKText, std::string buttonCancelText,
                           std::string buttonLaterText)
    : ComponentView({platform::AssetManager::scaledFolder(FOLDER)}),
      _text(Utils::isAndroid() ? forAndroid(std::move(text)) : std::move(text)), _buttonOKText(std::move(buttonOKText)),
      _buttonCancelText(std::move(buttonCancelText)), _buttonLaterText(std::move(buttonLaterText))
{
    addTouchBlocker(DialogParts::OVERLAY_COLOR);
}

DialogRating::~DialogRating() = default;

std::string DialogRating::forAndroid(std::string text)
{
    // "Rate us in the App Store" becomes "Rate us in the Play Store".
    return platform::TextUtils::replaceAll(text, "App", "Play");
}

void DialogRating::onInitCompleteHook()
{
    const int w = Utils::scaleWidth(DialogParts::BOX_WIDTH);
    const int h = Utils::scaleHeight(DialogParts::BUTTON_HEIGHT);
    auto box = DialogParts::box(*_assetManager, w, Utils::scaleHeight(BOX_HEIGHT));

    const auto center = KWButtonDialog::DIALOG_TYPE_CENTER;
    _okButton = box->addChild(DialogParts::button(center, _buttonOKText, w - 20, h, signalOK));
    _okButton->setPosition(8.0f, 100.0f);
    _cancelButton = box->addChild(DialogParts::button(center, _buttonCancelText, w - 20, h, signalCancel));
    _cancelButton->setPosition(8.0f, static_cast<float>(100 + h + 5));
    _laterButton = box->addChild(DialogParts::button(center, _buttonLaterText, w - 20, h, signalLater));
    // With a button height of 41 the three tops are 100, 146 and 192, and the last button ends at
    // 233 in a box 260 high.
    _laterButton->setPosition(8.0f, static_cast<float>(100 + 2 * h + 10));
    _message = box->addChild(DialogParts::message(_text, w - 30));
    _message->setPosition(10.0f, 15.0f);

    box->setX(static_cast<float>(Utils::centeredPosition(Constants::stageWidth(), w)));
    box->setY(static_cast<float>(Utils::scaleHeight(60)));
    // Placed before this move, which leaves the local pointer empty; from here on the component
    // owns the box.
    _box = addChild(std::move(box));
    ComponentView::onInitCompleteHook();
}

} // namespace kwibo
