// The scrolling controls: a vertical container scrolled part way, a paged
// container between two pages, a long list scrolled into its middle, and a
// page indicator.
#include "ScrollingGallery.h"

#include "harness/HeadlessHarness.h"
#include "platform/display/Quad.h"
#include "platform/scrolling/List.h"
#include "platform/scrolling/ListCollection.h"
#include "platform/scrolling/ListItem.h"
#include "platform/scrolling/ListItemRenderer.h"
#include "platform/scrolling/PageIndicator.h"
#include "platform/scrolling/ScrollContainer.h"
#include "platform/scrolling/TiledRowsLayout.h"
#include "platform/scrolling/VerticalLayout.h"

#include <iostream>
#include <memory>

namespace kwibo::gallery {

using namespace platform;

namespace {

class StripeRow : public ListItemRenderer {
protected:
    void initialize() override { quad_ = DisplayObjectContainer::addChild(std::make_unique<Quad>(150, 30)); }
    void draw() override
    {
        if (data() != nullptr) {
            quad_->setColor(index() % 2 ? 0x8DE0E6 : 0x70CBD2);
        }
        setActualSize(150, 30);
    }

private:
    Quad* quad_ = nullptr;
};

} // namespace

bool ScrollingGallery::write(const std::filesystem::path& dir)
{
    HeadlessHarness h;
    h.stage().setColor(0xF3F3F3);
    // A vertical container scrolled by 25 points: the first row is cut at the top.
    auto* rows = h.stage().emplaceChild<ScrollContainer>();
    rows->setPosition(10, 10);
    rows->setSize(140, 120);
    rows->setLayout(std::make_unique<VerticalLayout>());
    for (int i = 0; i < 8; ++i) {
        rows->emplaceChild<Quad>(140, 40, i % 2 ? 0x03C198 : 0x56CBB2);
    }
    // A paged container halfway between its first two tiles.
    auto* pages = h.stage().emplaceChild<ScrollContainer>();
    pages->setPosition(160, 10);
    pages->setSize(150, 120);
    auto tiles = std::make_unique<TiledRowsLayout>();
    tiles->setPaging(TiledRowsLayout::Paging::Horizontal);
    pages->setLayout(std::move(tiles));
    pages->setSnapToPages(true);
    for (std::uint32_t c : {0xFF6600u, 0x18C2CFu, 0x6E6E6Eu}) {
        pages->emplaceChild<Quad>(140, 110, c);
    }
    // A list of 50 records scrolled into the middle.
    auto* list = h.stage().emplaceChild<List>();
    list->setPosition(10, 150);
    list->setSize(150, 130);
    list->setItemRendererType<StripeRow>();
    auto data = std::make_shared<ListCollection>();
    for (int i = 0; i < 50; ++i) {
        data->addItem(ListItem{{"index", i}});
    }
    list->setDataProvider(data);
    auto* indicator = h.stage().emplaceChild<PageIndicator>();
    indicator->setPageCount(3);
    indicator->setGap(3);
    indicator->setPadding(6);
    indicator->setSelectedIndex(1);
    indicator->validate();
    indicator->setPosition(200, 200);
    h.step();
    rows->setVerticalScrollPosition(25);
    pages->setHorizontalScrollPosition(75);
    list->setVerticalScrollPosition(400);
    h.renderNow();

    if (!h.savePng((dir / "scrolling-2x.png").string())) {
        std::cerr << "gallery: cannot write scrolling-2x.png\n";
        return false;
    }
    return true;
}

} // namespace kwibo::gallery
