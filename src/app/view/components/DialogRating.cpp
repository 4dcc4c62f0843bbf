/*
 * Asks for a rating with three stacked buttons: OK, cancel and later. The constructor fixes the
 * wording for the platform and blocks touches; once the assets are there, onInitCompleteHook
 * builds the box and fitBox corrects its height. Each button dispatches its own signal, and
 * nothing here removes the dialog.
 */
#include "app/view/components/DialogRating.h"

#include "app/view/components/Dialog.h"
#include "app/view/components/DialogParts.h"
#include "app/view/components/MessageFit.h"
#include "app/view/utils/Utils.h"
#include "platform/assets/AssetManager.h"
#include "platform/text/TextUtils.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kwibo {

DialogRating::DialogRating(const ViewServices& services, std::string text, std::string buttonOKText,
                           std::string buttonCancelText, std::string buttonLaterText)
    : ComponentView(services, {platform::AssetManager::scaledFolder(FOLDER)}),
      _text(Utils::isAndroid() ? forAndroid(std::move(text)) : std::move(text)), _buttonOKText(std::move(buttonOKText)),
      _buttonCancelText(std::move(buttonCancelText)), _buttonLaterText(std::move(buttonLaterText))
{
    addTouchBlocker(DialogParts::OVERLAY_COLOR);
}

DialogRating::~DialogRating() = default;

std::string DialogRating::forAndroid(std::string text)
{
    // "Rate us in the App Store" becomes "Rate us in the Play Store". The replacement is not
    // limited to that phrase, so other wording containing "App" changes too.
    return platform::TextUtils::replaceAll(text, "App", "Play");
}

void DialogRating::onInitCompleteHook()
{
    const int w = Utils::scaleWidth(DialogParts::BOX_WIDTH);
    const int h = Utils::scaleHeight(DialogParts::BUTTON_HEIGHT);
    auto box = DialogParts::box(*_assetManager, w, Utils::scaleHeight(BOX_HEIGHT));

    const auto center = KWButtonDialog::DIALOG_TYPE_CENTER;
    // The tops are 100, 100 + h + 5 and 100 + 2h + 10, which keeps 5 points between buttons: 100,
    // 146 and 192 for h = 41.
    _okButton = box->addChild(DialogParts::button(center, _buttonOKText, w - 20, h, signalOK));
    _okButton->setPosition(8.0f, 100.0f);
    _cancelButton = box->addChild(DialogParts::button(center, _buttonCancelText, w - 20, h, signalCancel));
    _cancelButton->setPosition(8.0f, static_cast<float>(100 + h + 5));
    _laterButton = box->addChild(DialogParts::button(center, _buttonLaterText, w - 20, h, signalLater));
    _laterButton->setPosition(8.0f, static_cast<float>(100 + 2 * h + 10));
    _message = box->addChild(DialogParts::message(MessageFit::capped(_text), w - 30));
    _message->setPosition(10.0f, 15.0f);

    box->setX(static_cast<float>(Utils::centeredPosition(Constants::stageWidth(), w)));
    box->setY(static_cast<float>(Utils::scaleHeight(60)));
    _box = addChild(std::move(box));
    // Needs the box placed and added, and the buttons and message set, since it measures from all
    // of them.
    fitBox(h);
    ComponentView::onInitCompleteHook();
}

void DialogRating::fitBox(int buttonHeight)
{
    // The buttons' places are not scaled but the box's height is: on a large
    // screen that leaves an empty band under the last button, so there the
    // box ends a scaled 13 points below it, as the two-button dialog does.
    auto* background = _box->childAt(0);
    const int buttonsBottom = static_cast<int>(_laterButton->y()) + buttonHeight;
    // The band below the last button at design size, where that button ends at 100 + 3 * 41 + 10 =
    // 233.
    const int designBand = BOX_HEIGHT - (100 + 3 * DialogParts::BUTTON_HEIGHT + 10);
    int height = static_cast<int>(background->height());
    if (height - buttonsBottom > designBand) {
        height = buttonsBottom + Utils::scaleHeight(BOTTOM_SPACE);
    }

    // A message taller than the room above the buttons moves them down and
    // grows the box by what is missing, to the stage's bottom edge at most.
    const float globalTop = stage() != nullptr ? localToGlobal({0, 0}).y : 0.0f;
    const float lowest = static_cast<float>(Constants::stageHeight()) - globalTop - Dialog::BOTTOM_MARGIN;
    // Counted from the height after the band is trimmed, so the space won there is available to a
    // long message. It is 0 when the box already reaches the limit.
    const int mostMissing = std::max(0, static_cast<int>(std::floor(lowest - _box->y())) - height);
    const float room = _okButton->y() - Dialog::MESSAGE_GAP - _message->y();
    // With the OK button at 100 and the message at 15 the room is 81, so a text 120 high lacks 39.
    // If the box may grow by just 20, the text is cut to 101. A negative value means the text fits
    // and nothing moves.
    int missing = static_cast<int>(std::ceil(MessageFit::textHeight(*_message) - room));
    if (missing > mostMissing) {
        missing = mostMissing;
        MessageFit::cutToHeight(*_message, room + static_cast<float>(missing));
    }
    if (missing > 0) {
        height += missing;
        // All three move by the same amount, which keeps the gaps between them.
        for (auto* button : {_okButton, _cancelButton, _laterButton}) {
            button->setY(button->y() + static_cast<float>(missing));
        }
    }
    // Set in every case, as the trim above may have changed the height even when the message fits.
    background->setHeight(static_cast<float>(height));
}

} // namespace kwibo
