/*
 * Builds the shared pieces of Dialog and DialogRating. Nothing is kept here: each function hands
 * its piece over as a unique_ptr, and the dialog adds it as a child, places it and keeps the raw
 * pointer.
 */
#include "app/view/components/DialogParts.h"

#include "app/view/utils/Utils.h"
#include "platform/assets/AssetManager.h"
#include "platform/display/EventType.h"
#include "platform/display/NineSliceImage.h"
#include "platform/events/Event.h"

namespace kwibo {

std::unique_ptr<platform::DisplayObjectContainer> DialogParts::box(platform::AssetManager& assets, int width,
                                                                   int height)
{
    auto box = std::make_unique<platform::DisplayObjectContainer>();
    // Must stay the box's first child: Dialog::fitMessage stretches childAt(0) when the text needs
    // more room, and the buttons and message added later draw over it.
    auto* background = box->emplaceChild<platform::NineSliceImage>(assets.getTexture("dialog_background"),
                                                                   platform::Rectangle{22, 22, 2, 2});
    background->setSize(static_cast<float>(width), static_cast<float>(height));
    return box;
}

std::unique_ptr<KWButtonDialog> DialogParts::button(const std::string& type, const std::string& label, int width,
                                                    int height, platform::Signal<>& signal)
{
    auto button = std::make_unique<KWButtonDialog>();
    button->setType(type);
    button->setColorString(KWButton::COLOR_NONE);
    button->setLabelColor(BUTTON_LABEL_COLOR);
    button->setLabel(label);
    button->setSize(static_cast<float>(width), static_cast<float>(height));
    // The signal lives in the dialog, which holds the button.
    button->addEventListener(platform::EventType::Triggered, [&signal](platform::Event&) { signal.dispatch(); });
    return button;
}

std::unique_ptr<KWLabel> DialogParts::message(const std::string& text, int width)
{
    // Only the font size is scaled here. The width comes from a box width the dialogs have already
    // scaled, so scaling it again would break the fit.
    auto label = std::make_unique<KWLabel>(Utils::scaleWidth(KWLabel::SMALL_FONT_SIZE), "center", 0xFFFFFF);
    label->setText(text);
    label->setWidth(static_cast<float>(width));
    return label;
}

} // namespace kwibo
