#include "app/view/categories/CategoryCell.h"

#include "app/view/utils/SolidColorImage.h"
#include "app/view/utils/TextBox.h"
#include "platform/display/EventType.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchEvent.h"
#include "platform/events/DataEvent.h"

namespace kwibo {

CategoryCell::CategoryCell() : _press(*this, CellPress::Placement::OverContent)
{
    addEventListener(platform::EventType::Touch, this, &CategoryCell::handleTouch);
}

CategoryCell::~CategoryCell() = default;

void CategoryCell::handleTouch(platform::TouchEvent& event)
{
    if (_press.handle(event)) {
        dispatchEvent(platform::DataEvent<Trigger>(platform::EventType::Triggered, Trigger{_id, _tag}));
    }
}

void CategoryCell::dispose()
{
    removeEventListener(platform::EventType::Touch, this, &CategoryCell::handleTouch);
    _press.removeHighlight();
    platform::DisplayObjectContainer::dispose();
}

void CategoryCell::addRect(std::uint32_t color, int width, int height, int x, int y)
{
    auto* rect = emplaceChild<SolidColorImage>(color, width, height);
    rect->setPosition(static_cast<float>(x), static_cast<float>(y));
}

platform::TextField* CategoryCell::addText(const std::string& text, int width, int height, int size, int x, int y)
{
    auto box = TextBox::make(text, width, height, size, TEXT_COLOR);
    box->setPosition(static_cast<float>(x), static_cast<float>(y));
    return addChild(std::move(box));
}

} // namespace kwibo
