/*
 * Lays out a settings row from back to front and passes taps on its switch to the owner. The check
 * holds the only copy of the on/off state: setChecked writes it, isChecked reads it, and a tap
 * sends it out with the row's id.
 */
#include "app/view/settings/ToggleSwitchCell.h"

#include "app/model/constants/ColorConstants.h"
#include "app/theme/KWLabel.h"
#include "app/view/utils/SolidColorImage.h"
#include "app/view/utils/Utils.h"
#include "platform/controls/Check.h"
#include "platform/display/EventType.h"

#include <memory>

namespace kwibo {

namespace {

// The switch's top lies this far above the row's middle, unscaled.
constexpr int kCheckRise = 16;
// In stage pixels, not scaled, like the rise above.
constexpr int kDividerHeight = 2;

} // namespace

ToggleSwitchCell::ToggleSwitchCell(const std::string& title, int containerWidth, int labelYPosition)
{
    // Invisible, but it gives the row its height.
    auto* background = emplaceChild<SolidColorImage>(ColorConstants::COLOR_TRANS, containerWidth,
                                                     Utils::scaleHeight(ROW_HEIGHT), true);

    auto label = std::make_unique<KWLabel>(Utils::scaleHeight(20), "left", ColorConstants::COLOR_DARK_GRAY, 4);
    label->setText(title);
    label->setWidth(static_cast<float>(Utils::scaleWidth(200)));
    label->setPosition(static_cast<float>(Utils::scaleWidth(20)), static_cast<float>(labelYPosition));
    _label = addChild(std::move(label));

    auto check = std::make_unique<platform::Check>();
    // The switch's left edge lies 100 scaled points in from the right. For a row 80 high its top
    // is at 40 - 16 = 24.
    check->setPosition(static_cast<float>(containerWidth - Utils::scaleWidth(100)),
                       static_cast<float>(Utils::cutToInt(background->height() / 2.0) - kCheckRise));
    check->addEventListener(platform::EventType::Triggered, this, &ToggleSwitchCell::handleTriggered);
    _check = addChild(std::move(check));

    // Added last, so it draws over the background, with its lower edge on the row's: y is 78 in a
    // row 80 high.
    emplaceChild<SolidColorImage>(ColorConstants::COLOR_DARK_GRAY, containerWidth, kDividerHeight)
        ->setY(background->height() - kDividerHeight);
}

ToggleSwitchCell::~ToggleSwitchCell() = default;

void ToggleSwitchCell::setChecked(bool selected)
{
    _check->setSelected(selected);
}

bool ToggleSwitchCell::isChecked() const
{
    return _check->isSelected();
}

// Reached through the check's Triggered event. The id lets one listener tell several rows apart,
// so setId should be called before the row can be tapped.
void ToggleSwitchCell::handleTriggered(platform::Event&)
{
    // The check has already flipped: this is the state the tap gave it.
    signalSwitchChanged.dispatch(_check->isSelected(), _id);
}

} // namespace kwibo
