#pragma once

#include "platform/scrolling/ListCollection.h"
#include "platform/scrolling/ListItemRenderer.h"
#include "platform/scrolling/Scroller.h"
#include "platform/signals/Connection.h"

#include <concepts>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace kwibo::platform {

// A vertical scroller over a ListCollection: one row per record, stacked
// from the top without gaps, each renderer given the list's width.
//
// Virtualised: renderers exist only for the rows in view plus kExtraRows
// above and below; scrolling hands the ones that leave the view to the
// rows that enter it (they leave the display list in between). Every row is
// as high as the first renderer measures.
//
// "change" (EventType::Change) whenever selectedIndex changes: by code, by
// a renderer selecting itself, or because records were added or removed
// before the selected one.
class List : public Scroller {
public:
    using RendererFactory = std::function<std::unique_ptr<ListItemRenderer>()>;
    static constexpr int kExtraRows = 1;

    List();
    ~List() override;

    // Shared: the app may keep adding to the collection; the list follows.
    void setDataProvider(std::shared_ptr<ListCollection> collection);
    const std::shared_ptr<ListCollection>& dataProvider() const { return dataProvider_; }

    void setItemRendererFactory(RendererFactory factory);
    // The factory set last (empty when none), e.g. to wrap it.
    const RendererFactory& itemRendererFactory() const { return factory_; }
    template <typename T>
    requires std::derived_from<T, ListItemRenderer>
    void setItemRendererType()
    {
        setItemRendererFactory([] { return std::make_unique<T>(); });
    }

    // -1 for none. Out-of-range values are refused with a debug line.
    int selectedIndex() const { return selectedIndex_; }
    void setSelectedIndex(int index);
    const ListItem* selectedItem() const;

    // The height of one row as last measured (0 before any renderer).
    float rowHeight() const { return rowHeight_; }
    // The renderers showing rows now, by row index.
    const std::map<int, ListItemRenderer*>& activeRenderers() const { return active_; }

    void dispose() override;

protected:
    Extent layoutContent(float viewportWidth, float viewportHeight) override;
    void scrollPositionChanged() override;
    bool contentChanged() const override;

private:
    void onCollectionChanged(const ListCollection::Change& change);
    void onRendererChanged(ListItemRenderer& renderer);
    ListItemRenderer* acquire();
    void release(int index);
    void showRow(ListItemRenderer& renderer, int index, float width);
    void refreshRows(float viewportWidth, float viewportHeight);
    int count() const { return dataProvider_ ? dataProvider_->length() : 0; }
    void changeSelection(int index);

    std::shared_ptr<ListCollection> dataProvider_;
    ScopedConnection collectionConnection_;
    RendererFactory factory_;
    std::map<int, ListItemRenderer*> active_;
    std::vector<std::unique_ptr<ListItemRenderer>> pool_;
    int selectedIndex_ = -1;
    float rowHeight_ = 0.0f;
    bool updatingRenderers_ = false;
    bool reportedNoFactory_ = false;
};

} // namespace kwibo::platform
