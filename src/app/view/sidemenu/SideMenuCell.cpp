#include "app/view/sidemenu/SideMenuCell.h"

#include "app/theme/KWLabel.h"
#include "app/view/utils/SolidColorImage.h"
#include "platform/display/EventType.h"
#include "platform/display/TouchEvent.h"
#include "platform/events/DataEvent.h"

#include <memory>

namespace kwibo {

SideMenuCell::SideMenuCell() : _press(*this, CellPress::Placement::UnderContent)
{
    addEventListener(platform::EventType::Touch, this, &SideMenuCell::handleTouch);
}

SideMenuCell::~SideMenuCell() = default;

void SideMenuCell::handleTouch(platform::TouchEvent& event)
{
    if (_press.handle(event)) {
        dispatchEvent(platform::DataEvent<Trigger>(platform::EventType::Triggered, Trigger{_id, _tag}));
    }
}

void SideMenuCell::dispose()
{
    removeEventListener(platform::EventType::Touch, this, &SideMenuCell::handleTouch);
    _press.removeHighlight();
    platform::DisplayObjectContainer::dispose();
}

void SideMenuCell::addBackground(int width, int height, std::uint32_t color, bool transparent)
{
    emplaceChild<SolidColorImage>(color, width, height, transparent);
}

KWLabel* SideMenuCell::addLabel(const std::string& text, int fontSize, int x, int y, int rowWidth)
{
    auto label = std::make_unique<KWLabel>(fontSize, "left", TEXT_COLOR);
    label->setPosition(static_cast<float>(x), static_cast<float>(y));
    label->setWidth(static_cast<float>(rowWidth - x));
    label->setText(text);
    return addChild(std::move(label));
}

void SideMenuCell::addDivider(int width, int height)
{
    auto* divider = emplaceChild<SolidColorImage>(TEXT_COLOR, width, DIVIDER_HEIGHT);
    divider->setY(static_cast<float>(height - DIVIDER_HEIGHT));
}

} // namespace kwibo
