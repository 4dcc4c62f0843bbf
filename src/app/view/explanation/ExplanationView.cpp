/*
 * Shows the stored market's picture slides in a paging container tied to a page indicator. The
 * market code steers both loading and building: loadsAssetFile lets its atlas through, and
 * onInitCompleteHook derives the atlas and region names from it, so the two must agree on the
 * code. After the build two listeners do the work, one passing the container's page to the
 * indicator and one passing the indicator's choice back.
 */
#include "app/view/explanation/ExplanationView.h"

#include "app/model/constants/Constants.h"
#include "app/model/constants/LayoutConstants.h"
#include "app/model/constants/StoreKeyConstants.h"
#include "app/model/general/Market.h"
#include "app/view/utils/Utils.h"
#include "platform/assets/AssetManager.h"
#include "platform/assets/TextureAtlas.h"
#include "platform/debug/DebugConsole.h"
#include "platform/display/EventType.h"
#include "platform/display/Image.h"
#include "platform/scrolling/PageIndicator.h"
#include "platform/scrolling/ScrollContainer.h"
#include "platform/scrolling/TiledRowsLayout.h"

#include <memory>
#include <optional>
#include <vector>

namespace kwibo {

std::string ExplanationView::market() const
{
    const std::optional<std::string> stored = Utils::loadEncryptedString(services().store, StoreKeyConstants::COUNTRY);
    return stored && Market::isMarket(*stored) ? *stored : std::string("us");
}

bool ExplanationView::loadsAssetFile(const std::string& fileName) const
{
    const std::string slides = "slides_";
    // rfind from position 0 can match only at the start, so it is a prefix test. For "us",
    // "slides_us.png" and files without the slides prefix load, while "slides_de.png" does not.
    // The dot stops a longer code that begins with the same letters from matching.
    return fileName.rfind(slides, 0) != 0 || fileName.rfind(slides + market() + ".", 0) == 0;
}

void ExplanationView::onInitCompleteHook()
{
    const std::string m = market();
    const auto atlas = _assetManager ? _assetManager->getAtlas("slides_" + m) : nullptr;
    std::vector<std::unique_ptr<platform::Image>> slides;
    for (int i = 1; i <= kSlideCount; ++i) {
        const std::string name = "slide" + std::to_string(i) + "_" + m;
        platform::TexturePtr texture = atlas ? atlas->region(name) : nullptr;
        if (!texture) {
            platform::DebugConsole::line("ExplanationView: no slide " + name + "; it is left out");
            // The remaining slides close up: without slide 2 there are two pages, showing slides 1
            // and 3. _slideNames skips the same entry, so its indexes stay equal to the page
            // indexes.
            continue;
        }
        slides.push_back(std::make_unique<platform::Image>(std::move(texture)));
        _slideNames.push_back("slides_" + m + "/" + name);
    }

    const int stageWidth = Constants::stageWidth();
    const int stageHeight = Constants::stageHeight();
    const int bar = LayoutConstants::navBarSize();
    // The first slide's size stands for all of them when the container is placed.
    const float slideWidth = slides.empty() ? 0.0f : slides.front()->width();
    const float slideHeight = slides.empty() ? 0.0f : slides.front()->height();

    auto layout = std::make_unique<platform::TiledRowsLayout>();
    layout->setPaging(platform::TiledRowsLayout::Paging::Horizontal);
    _container = emplaceChild<platform::ScrollContainer>();
    _container->setLayout(std::move(layout));
    _container->setSnapToPages(true);
    // The container is as wide as the stage but shifted by the centring offset, so a slide 280
    // wide on a 320-point stage starts at 20.
    _container->setX(static_cast<float>(Utils::centeredPosition(stageWidth, slideWidth)));
    // With a 480-point stage, a 44-point bar, a slide 250 high and no scaling, y is 480 - 44 - 250
    // - 60 = 126.
    _container->setY(static_cast<float>(stageHeight - bar) - slideHeight -
                     static_cast<float>(Utils::scaleHeight(kSlidesBottom)));
    _container->setSize(static_cast<float>(stageWidth), kContainerHeight);
    const int count = static_cast<int>(slides.size());
    for (auto& slide : slides) {
        _container->addChild(std::move(slide));
    }
    _container->addEventListener(platform::EventType::Scroll, [this](platform::Event& e) { handleScroll(e); });

    _pageIndicator = emplaceChild<platform::PageIndicator>();
    _pageIndicator->setDirection(platform::PageIndicator::Direction::Horizontal);
    _pageIndicator->setPageCount(count);
    _pageIndicator->setGap(kIndicatorGap);
    _pageIndicator->setPadding(kIndicatorPadding);
    // Lays the indicator out now, so that the width read on the next line reflects the page count,
    // gap and padding.
    _pageIndicator->validate();
    _pageIndicator->setX(static_cast<float>(Utils::centeredPosition(stageWidth, _pageIndicator->width())));
    _pageIndicator->setY(static_cast<float>(stageHeight - Utils::scaleHeight(kIndicatorFromBottom)));
    // Attached after the page count is set, so changes made during set-up do not scroll the
    // container.
    _pageIndicator->addEventListener(platform::EventType::Change,
                                     [this](platform::Event& e) { handleChangePageIndicator(e); });

    ScreenView::onInitCompleteHook();
}

void ExplanationView::handleScroll(platform::Event&)
{
    // The scroll listener is attached before the indicator exists, hence the null test; without
    // slides there is no page to select.
    if (_pageIndicator != nullptr && _pageIndicator->pageCount() > 0) {
        _pageIndicator->setSelectedIndex(_container->horizontalPageIndex());
    }
}

void ExplanationView::handleChangePageIndicator(platform::Event&)
{
    // A negative index means no page is selected, so there is nothing to scroll to. The vertical
    // page stays 0 because the slides page horizontally.
    if (_pageIndicator->selectedIndex() >= 0) {
        _container->scrollToPageIndex(_pageIndicator->selectedIndex(), 0, kPageSeconds);
    }
}

ScreenView::HookResult ExplanationView::onShowHook(bool reversed)
{
    return slideIn(reversed);
}

ScreenView::HookResult ExplanationView::onHideHook(bool reversed)
{
    return slideOut(reversed);
}

} // namespace kwibo
