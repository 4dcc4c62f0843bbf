/*
 * Keeps a small set of row renderers matched to the scroll position and hands them on from row to
 * row. Both the layout pass and scrolling run refreshRows, which releases rows that left the
 * window and then acquires and fills those that entered it. active_ holds plain pointers to
 * renderers that are children of the viewport, while pool_ owns the idle ones that are off the
 * display list. Selection changes from code, from renderers and from the collection all meet in
 * changeSelection, which updates the rows before it tells listeners.
 */
#include "platform/scrolling/List.h"

#include "platform/controls/KitValues.h"
#include "platform/debug/DebugConsole.h"
#include "platform/display/EventType.h"
#include "platform/events/Event.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace kwibo::platform {

List::List() = default;

List::~List() = default;

void List::setDataProvider(std::shared_ptr<ListCollection> collection)
{
    if (collection == dataProvider_) {
        return;
    }
    // Disconnected before the swap, so the old collection can no longer shift this list's
    // selection.
    collectionConnection_.disconnect();
    dataProvider_ = std::move(collection);
    if (dataProvider_) {
        collectionConnection_ =
            dataProvider_->changed().add(*this, [this](const ListCollection::Change& c) { onCollectionChanged(c); });
    }
    // An index into the old records means nothing in the new ones. Listeners are told after the
    // new provider is in place.
    changeSelection(-1);
    invalidate(kInvalidateData | kInvalidateLayout);
}

void List::setItemRendererFactory(RendererFactory factory)
{
    factory_ = std::move(factory);
    reportedNoFactory_ = false;
    // Rows of the old kind go.
    for (auto& [index, renderer] : active_) {
        viewPort().disposeChild(renderer);
    }
    // The map's pointers dangle once the children are disposed, so it is emptied before a layout
    // can read it.
    active_.clear();
    for (auto& r : pool_) {
        r->dispose();
    }
    pool_.clear();
    // Zero makes refreshRows measure a renderer of the new kind.
    rowHeight_ = 0.0f;
    invalidate(kInvalidateData | kInvalidateLayout);
}

void List::setSelectedIndex(int index)
{
    if (!KitValues::acceptIndex(index, -1, count(), "List", "selectedIndex")) {
        return;
    }
    changeSelection(index);
}

const ListItem* List::selectedItem() const
{
    return dataProvider_ ? dataProvider_->itemAt(selectedIndex_) : nullptr;
}

void List::changeSelection(int index)
{
    if (index == selectedIndex_) {
        return;
    }
    selectedIndex_ = index;
    // setSelected dispatches a Change for a row whose flag flips. This flag makes
    // onRendererChanged ignore those, as they come from the list itself.
    updatingRenderers_ = true;
    for (auto& [row, renderer] : active_) {
        renderer->setSelected(row == selectedIndex_);
    }
    updatingRenderers_ = false;
    // Dispatched last, so a listener reads an index and row flags that already agree.
    dispatchEvent(Event(EventType::Change));
}

void List::onCollectionChanged(const ListCollection::Change& change)
{
    using Kind = ListCollection::Change::Kind;
    // Keeps the selection on the same record. With row 3 selected, an insertion at 3 or before
    // gives 4, a removal at 1 gives 2, and removing row 3 itself gives -1. A replacement leaves
    // the index alone.
    int selected = selectedIndex_;
    if (change.kind == Kind::Reset) {
        selected = -1;
    } else if (selected >= 0 && change.kind == Kind::Added && change.index <= selected) {
        ++selected;
    } else if (selected >= 0 && change.kind == Kind::Removed) {
        if (change.index == selected) {
            selected = -1;
        } else if (change.index < selected) {
            --selected;
        }
    }
    // Rows after an insertion or removal show other records now.
    invalidate(kInvalidateData | kInvalidateLayout);
    changeSelection(selected);
}

void List::onRendererChanged(ListItemRenderer& renderer)
{
    // Skips changes made by the list's own updates, and renderers that belong to another list or
    // have no row yet.
    if (updatingRenderers_ || renderer.owner() != this || renderer.index() < 0) {
        return;
    }
    if (renderer.isSelected()) {
        // A renderer can still hold an index past the end when the collection has shrunk since the
        // last layout.
        if (renderer.index() < count()) {
            changeSelection(renderer.index());
        }
    } else if (renderer.index() == selectedIndex_) {
        changeSelection(-1);
    }
}

ListItemRenderer* List::acquire()
{
    // Idle renderers are reused before the factory is asked for more.
    if (!pool_.empty()) {
        std::unique_ptr<ListItemRenderer> r = std::move(pool_.back());
        pool_.pop_back();
        return viewPort().addChild(std::move(r));
    }
    if (!factory_) {
        // refreshRows can come here on every scroll step, so the message is printed once until
        // another factory is set.
        if (!reportedNoFactory_) {
            DebugConsole::line("List: no item renderer factory; rows are not shown");
            reportedNoFactory_ = true;
        }
        return nullptr;
    }
    std::unique_ptr<ListItemRenderer> made = factory_();
    if (!made) {
        if (!reportedNoFactory_) {
            DebugConsole::line("List: the item renderer factory made nothing; rows are not shown");
            reportedNoFactory_ = true;
        }
        return nullptr;
    }
    ListItemRenderer* r = viewPort().addChild(std::move(made));
    // Attached once, when the renderer is made, so reuse from the pool adds no second listener.
    // The target test leaves out Change events that start at something inside the row.
    r->addEventListener(EventType::Change, *this, [this, r](Event& e) {
        if (e.target() == r) {
            onRendererChanged(*r);
        }
    });
    return r;
}

void List::release(int index)
{
    auto it = active_.find(index);
    if (it == active_.end()) {
        return;
    }
    ListItemRenderer* r = it->second;
    active_.erase(it);
    // removeChild hands back ownership, which the pool keeps until acquire gives the renderer to
    // another row.
    if (auto owned = viewPort().removeChild(r)) {
        pool_.push_back(std::move(owned));
    }
}

void List::showRow(ListItemRenderer& renderer, int index, float width)
{
    updatingRenderers_ = true;
    renderer.setOwner(this);
    renderer.setIndex(index);
    renderer.setData(dataProvider_ ? dataProvider_->itemAt(index) : nullptr);
    renderer.setSelected(index == selectedIndex_);
    updatingRenderers_ = false;
    if (width > 0.0f) {
        renderer.setWidth(width);
    }
    // Validated after data and width are set, so that a caller can read the height these produce.
    renderer.validate();
    renderer.setPosition(0.0f, static_cast<float>(index) * rowHeight_);
}

void List::refreshRows(float viewportWidth, float viewportHeight)
{
    const int n = count();
    if (n == 0) {
        for (auto it = active_.begin(); it != active_.end();) {
            // release erases this entry, so the iterator must step past it first.
            const int index = (it++)->first;
            release(index);
        }
        return;
    }
    // Measures the lowest active row again, so a renderer that changed its height resizes the
    // whole list.
    if (!active_.empty()) {
        ListItemRenderer* measured = active_.begin()->second;
        measured->validate();
        rowHeight_ = measured->height();
    }
    if (rowHeight_ <= 0.0f) {
        // The first row measures them all.
        ListItemRenderer* probe = active_.empty() ? acquire() : active_.begin()->second;
        if (probe == nullptr) {
            return;
        }
        const int at = active_.empty() ? 0 : active_.begin()->first;
        active_[at] = probe;
        // rowHeight_ is still 0 here, which puts the probe at y 0. The loop below shows it again
        // at its real place, or it is released when its row is outside the window.
        showRow(*probe, at, viewportWidth);
        rowHeight_ = probe->height();
        if (rowHeight_ <= 0.0f) {
            DebugConsole::line("List: item renderer has no height; rows overlap");
        }
    }
    // At least 1, so a renderer without height causes no division by zero.
    const float step = std::max(rowHeight_, 1.0f);
    const float top = verticalScrollPosition();
    // With rows 50 high, a scroll position of 120 and a viewport of 200, rows 2 to 6 are in view:
    // floor(2.4) is 2 and ceil(6.4) - 1 is 6. The extra row on both sides makes the window 1 to 7.
    const int first = std::max(0, static_cast<int>(std::floor(top / step)) - kExtraRows);
    const int last = std::min(n - 1, static_cast<int>(std::ceil((top + viewportHeight) / step)) - 1 + kExtraRows);

    // Collected first because release erases from the map this loop walks. Releasing before the
    // next loop also fills the pool that acquire draws on.
    std::vector<int> leaving;
    for (const auto& [index, renderer] : active_) {
        if (index < first || index > last) {
            leaving.push_back(index);
        }
    }
    for (int index : leaving) {
        release(index);
    }
    for (int i = first; i <= last; ++i) {
        auto it = active_.find(i);
        ListItemRenderer* r = it != active_.end() ? it->second : acquire();
        if (r == nullptr) {
            return;
        }
        active_[i] = r;
        showRow(*r, i, viewportWidth);
    }
}

Scroller::Extent List::layoutContent(float viewportWidth, float viewportHeight)
{
    // Must run first, since it measures the row height used below: 100 rows of 40 make a content
    // height of 4000.
    refreshRows(viewportWidth, viewportHeight);
    Extent e;
    e.height = static_cast<float>(count()) * rowHeight_;
    e.width = viewportWidth;
    for (const auto& [index, renderer] : active_) {
        e.width = std::max(e.width, renderer->width());
    }
    return e;
}

void List::scrollPositionChanged()
{
    if (isInitialized()) {
        refreshRows(actualWidth(), actualHeight());
    }
}

bool List::contentChanged() const
{
    // Looks at the same renderer that refreshRows measures, so a new height there counts as
    // changed content.
    return !active_.empty() && active_.begin()->second->height() != rowHeight_;
}

void List::dispose()
{
    collectionConnection_.disconnect();
    active_.clear();
    // Pooled renderers are not on the display list, so they need disposing here.
    for (auto& r : pool_) {
        r->dispose();
    }
    pool_.clear();
    Scroller::dispose();
}

} // namespace kwibo::platform
