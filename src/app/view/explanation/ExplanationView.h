#pragma once

#include "app/view/general/ScreenView.h"

#include <string>
#include <vector>

namespace kwibo::platform {
class Event;
class PageIndicator;
class ScrollContainer;
} // namespace kwibo::platform

namespace kwibo {

// What the learning platform is, in the market's three picture slides: they
// page horizontally, the slide on view centred, with a page indicator below
// them. Swiping moves the indicator and tapping the indicator scrolls the
// slides; the kit's controls settle instead of feeding each other.
class ExplanationView : public ScreenView {
public:
    static constexpr const char* WHATIS_FOLDER = "assets/whatis/{0}x";
    static constexpr int kSlideCount = 3;
    // Points: the container's height is fixed, not scaled.
    static constexpr float kContainerHeight = 400.0f;
    static constexpr int kSlidesBottom = 60;
    static constexpr int kIndicatorFromBottom = 104;
    static constexpr float kIndicatorGap = 3.0f;
    static constexpr float kIndicatorPadding = 6.0f;
    static constexpr double kPageSeconds = 1.0;

    using ScreenView::ScreenView;

    // The market whose slides the build shows: the stored one, "us" when
    // none (or no market code) is stored.
    std::string market() const;
    // Of the folder's per-market atlases, only the market's loads.
    bool loadsAssetFile(const std::string& fileName) const override;

    // Null until built.
    platform::ScrollContainer* container() const { return _container; }
    platform::PageIndicator* pageIndicator() const { return _pageIndicator; }
    // The atlas regions the build found, in page order.
    const std::vector<std::string>& slideNames() const { return _slideNames; }

protected:
    void onInitCompleteHook() override;
    HookResult onShowHook(bool reversed) override;
    HookResult onHideHook(bool reversed) override;

private:
    void handleScroll(platform::Event& event);
    void handleChangePageIndicator(platform::Event& event);

    platform::ScrollContainer* _container = nullptr;
    platform::PageIndicator* _pageIndicator = nullptr;
    std::vector<std::string> _slideNames;
};

} // namespace kwibo
