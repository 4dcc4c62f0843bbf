#pragma once

#include "platform/controls/Control.h"

#include <functional>
#include <memory>
#include <vector>

namespace kwibo::platform {

class TouchEvent;

// A row (or column) of symbols, one per page, the selected page's drawn
// with its own symbol.
//
// "change" (EventType::Change) only when selectedIndex really changes, by
// code or by a tap: setting the index it already has says nothing, so a
// scroller and an indicator that follow each other settle. A tap (a touch
// that ends inside the indicator) before the selected symbol selects the
// previous page, after it the next one.
//
// Size: paddings around the symbols with `gap` between them, measured at
// validate(); symbols are centred across the direction.
class PageIndicator : public Control {
public:
    enum class Direction { Horizontal, Vertical };
    using SymbolFactory = std::function<std::unique_ptr<DisplayObject>()>;

    PageIndicator();
    ~PageIndicator() override;

    int pageCount() const { return pageCount_; }
    // 0 and more; the selected index is kept inside the new range.
    void setPageCount(int count);
    // -1 only while there are no pages.
    int selectedIndex() const { return selectedIndex_; }
    // An index outside the pages is refused (debug line, no change).
    void setSelectedIndex(int index);

    Direction direction() const { return direction_; }
    void setDirection(Direction direction);
    float gap() const { return gap_; }
    void setGap(float gap);

    // Null restores the default symbol (a small grey or dark square).
    void setNormalSymbolFactory(SymbolFactory factory);
    void setSelectedSymbolFactory(SymbolFactory factory);

    // The symbols, in page order (after validation).
    const std::vector<DisplayObject*>& symbols() const { return symbols_; }

    DisplayObject* hitTest(Point local) override;

protected:
    void draw() override;

private:
    void onTouch(TouchEvent& event);
    std::unique_ptr<DisplayObject> makeSymbol(bool selected);

    int pageCount_ = 1;
    int selectedIndex_ = 0;
    Direction direction_ = Direction::Horizontal;
    float gap_ = 0.0f;
    SymbolFactory normalFactory_;
    SymbolFactory selectedFactory_;
    std::vector<DisplayObject*> symbols_;
    int touchId_ = -1;
};

} // namespace kwibo::platform
