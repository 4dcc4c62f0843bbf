/*
 * Draws one symbol per page and moves the selection one page at a time on taps. Setters store a
 * value and invalidate; draw then remakes the symbols, measures them, sets the size and centres
 * the run. Taps are judged against the selected symbol's bounds from the last draw, so symbols_
 * can lag behind the page count and index until the next validation.
 */
#include "platform/scrolling/PageIndicator.h"

#include "platform/controls/KitValues.h"
#include "platform/debug/DebugConsole.h"
#include "platform/display/EventType.h"
#include "platform/display/Quad.h"
#include "platform/display/TouchEvent.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace kwibo::platform {

namespace {

constexpr float kDefaultSymbolSize = 6.0f;
constexpr std::uint32_t kDefaultNormalColor = 0xB4B2AF;
constexpr std::uint32_t kDefaultSelectedColor = 0x6E6E6E;

} // namespace

PageIndicator::PageIndicator()
{
    addEventListener(EventType::Touch, this, &PageIndicator::onTouch);
}

PageIndicator::~PageIndicator() = default;

void PageIndicator::setPageCount(int count)
{
    if (count < 0) {
        DebugConsole::line("PageIndicator: refused page count " + std::to_string(count));
        return;
    }
    if (count == pageCount_) {
        return;
    }
    pageCount_ = count;
    invalidate(kInvalidateData | kInvalidateSize);
    // Keeps the index inside the new range: with index 4, a count of 3 gives 2 and a count of 0
    // gives -1. Going from no pages to some turns -1 into 0.
    const int kept = count == 0 ? -1 : std::clamp(selectedIndex_, 0, count - 1);
    if (kept != selectedIndex_) {
        selectedIndex_ = kept;
        // Sent after both count and index are stored, so a listener sees a matching pair.
        dispatchEvent(Event(EventType::Change));
    }
}

void PageIndicator::setSelectedIndex(int index)
{
    // With pages, one of them is always selected; -1 only while there are none.
    if (!KitValues::acceptIndex(index, pageCount_ == 0 ? -1 : 0, pageCount_, "PageIndicator", "selectedIndex")) {
        return;
    }
    if (index == selectedIndex_) {
        return;
    }
    selectedIndex_ = index;
    invalidate(kInvalidateSelected);
    dispatchEvent(Event(EventType::Change));
}

void PageIndicator::setDirection(Direction direction)
{
    if (direction != direction_) {
        direction_ = direction;
        invalidate(kInvalidateLayout | kInvalidateSize);
    }
}

void PageIndicator::setGap(float gap)
{
    if (!KitValues::acceptLength(gap, "PageIndicator", "gap")) {
        return;
    }
    if (gap != gap_) {
        gap_ = gap;
        // The gap adds to the measured length, so the size is stale as well as the positions.
        invalidate(kInvalidateLayout | kInvalidateSize);
    }
}

void PageIndicator::setNormalSymbolFactory(SymbolFactory factory)
{
    normalFactory_ = std::move(factory);
    // Existing symbols came from the previous factory, so they have to be remade.
    invalidate(kInvalidateData | kInvalidateSize);
}

void PageIndicator::setSelectedSymbolFactory(SymbolFactory factory)
{
    selectedFactory_ = std::move(factory);
    invalidate(kInvalidateData | kInvalidateSize);
}

// Runs once per page at each remake, so a factory must return a new object every time. No factory,
// or one that returns null, leads to the default square.
std::unique_ptr<DisplayObject> PageIndicator::makeSymbol(bool selected)
{
    const SymbolFactory& factory = selected ? selectedFactory_ : normalFactory_;
    if (factory) {
        if (auto made = factory()) {
            return made;
        }
        DebugConsole::line("PageIndicator: a symbol factory made nothing; using the default symbol");
    }
    return std::make_unique<Quad>(kDefaultSymbolSize, kDefaultSymbolSize,
                                  selected ? kDefaultSelectedColor : kDefaultNormalColor);
}

void PageIndicator::draw()
{
    // The symbols are few: remake them all on any change rather than track
    // which one swapped kind.
    if (isInvalid(kInvalidateData | kInvalidateSelected | kInvalidateLayout | kInvalidateSize)) {
        disposeChildren();
        // symbols_ holds plain pointers to the children just disposed, so it is cleared before the
        // new ones are added.
        symbols_.clear();
        for (int i = 0; i < pageCount_; ++i) {
            symbols_.push_back(DisplayObjectContainer::addChild(makeSymbol(i == selectedIndex_)));
        }
    }
    const bool horizontal = direction_ == Direction::Horizontal;
    float along = 0.0f;
    float across = 0.0f;
    for (std::size_t i = 0; i < symbols_.size(); ++i) {
        // A symbol that is itself a Control may not know its size until it is validated, and the
        // sums below read that size.
        if (auto* control = dynamic_cast<Control*>(symbols_[i])) {
            control->validate();
        }
        along += horizontal ? symbols_[i]->width() : symbols_[i]->height();
        // Gaps lie between symbols only: three symbols 6 wide with a gap of 4 measure 3 * 6 + 2 *
        // 4 = 26.
        if (i > 0) {
            along += gap_;
        }
        across = std::max(across, horizontal ? symbols_[i]->height() : symbols_[i]->width());
    }
    const float measuredW = paddingLeft() + paddingRight() + (horizontal ? along : across);
    const float measuredH = paddingTop() + paddingBottom() + (horizontal ? across : along);
    setActualSize(measuredW, measuredH);
    // Centre the run of symbols in the actual size, which may be explicit.
    const float innerW = actualWidth() - paddingLeft() - paddingRight();
    const float innerH = actualHeight() - paddingTop() - paddingBottom();
    // Uses the actual size, so it must follow setActualSize. For that run of 26 in a width of 100
    // without padding, pos starts at 37 and the symbols begin at 37, 47 and 57. A run longer than
    // the space sticks out equally at both ends.
    float pos = horizontal ? paddingLeft() + (innerW - along) / 2.0f : paddingTop() + (innerH - along) / 2.0f;
    for (DisplayObject* s : symbols_) {
        const Rectangle b = s->bounds();
        // A symbol's bounds need not begin at its x and y. Adding the difference lines up the
        // visible edge: with x at 3 and bounds from 0, dx is 3, so a target of 37 sets x to 40.
        const float dx = s->x() - b.x;
        const float dy = s->y() - b.y;
        if (horizontal) {
            s->setPosition(pos + dx, paddingTop() + (innerH - b.height) / 2.0f + dy);
            pos += b.width + gap_;
        } else {
            s->setPosition(paddingLeft() + (innerW - b.width) / 2.0f + dx, pos + dy);
            pos += b.height + gap_;
        }
    }
}

DisplayObject* PageIndicator::hitTest(Point local)
{
    // Taps between and around the symbols count too.
    return hitTestWholeArea(local);
}

void PageIndicator::onTouch(TouchEvent& event)
{
    const Touch* touch = event.getTouch(*this);
    // Acts only when the touch on the indicator is the first one in the event.
    if (touch == nullptr || event.touches().front().id() != touch->id()) {
        return;
    }
    if (touch->phase() == TouchPhase::Began) {
        // The first touch to begin is followed until it ends; another that begins meanwhile does
        // not replace it.
        if (touchId_ < 0) {
            touchId_ = touch->id();
        }
        return;
    }
    if (touch->phase() != TouchPhase::Ended || touch->id() != touchId_) {
        return;
    }
    // Cleared before the tests below, so a release outside the indicator still frees it for the
    // next tap.
    touchId_ = -1;
    const Point p = touch->location(*this);
    // The right and bottom edges count as outside. The index tests cover having no pages and a
    // selection whose symbol has not been drawn yet.
    if (p.x < 0.0f || p.y < 0.0f || p.x >= actualWidth() || p.y >= actualHeight() || selectedIndex_ < 0 ||
        selectedIndex_ >= static_cast<int>(symbols_.size())) {
        return;
    }
    // For symbols at 37, 47 and 57, each 6 wide, with the middle one selected, a tap at 40 selects
    // page 0 and one at 80 selects page 2. A tap from 47 up to 53 hits the selected symbol and
    // changes nothing.
    const Rectangle b = symbols_[static_cast<std::size_t>(selectedIndex_)]->bounds();
    const bool horizontal = direction_ == Direction::Horizontal;
    const float at = horizontal ? p.x : p.y;
    const float start = horizontal ? b.x : b.y;
    const float end = horizontal ? b.right() : b.bottom();
    // The selection moves a single page however far away the tap is, and stops at the first and
    // last page without wrapping.
    if (at < start && selectedIndex_ > 0) {
        setSelectedIndex(selectedIndex_ - 1);
    } else if (at >= end && selectedIndex_ < pageCount_ - 1) {
        setSelectedIndex(selectedIndex_ + 1);
    }
}

} // namespace kwibo::platform
