#pragma once

#include "app/view/general/ScreenView.h"
#include "platform/signals/Signal.h"

#include <array>
#include <cstdint>
#include <memory>

namespace kwibo::platform {
class DisplayObjectContainer;
class ScrollContainer;
} // namespace kwibo::platform

namespace kwibo {

class KWLabel;
class Meter;
class SolidColorImage;
struct ChildVO;

// The home screen of a logged-in parent: the activity meter of the child
// shown and, below it, a panel with the child's tip coloured by the days
// played. The meter animates once per screen, on its first show with a
// child; the first animation ever ends with the screen's first-run tips.
class MeterView : public ScreenView {
public:
    static constexpr const char* METER_FOLDER = "assets/meter/{0}x";
    static constexpr const char* SOUNDS_FOLDER = "assets/sounds/meter";

    // Design points of the 320 x 480 layout.
    static constexpr int kPanelHeight = 192;
    static constexpr int kPanelLine = 2;
    static constexpr int kPanelInset = 10;
    static constexpr int kMeterDrop = 6;
    static constexpr int kTipFontSize = 16;
    static constexpr double kTipLeading = 4;
    static constexpr std::uint32_t kTipColor = 0x3C686B;
    // A tip too long for the panel shrinks down to this size; longer still,
    // it scrolls, with room at its end to scroll its last line clear of
    // the floating reward and tips buttons over the panel's bottom.
    static constexpr int kTipSmallestFontSize = 12;
    static constexpr int kFloatingButtonsRoom = 90;
    static constexpr int kFloatingButtonsMargin = 4;
    // The panel waits below the screen until the meter has nearly finished.
    static constexpr double kPanelDelay = 4.0;
    static constexpr double kTransitionSeconds = 0.5;

    // The panel's fill and its top line, by level (days played, 0 to 3).
    struct PanelColors {
        std::uint32_t panel;
        std::uint32_t line;
    };
    static constexpr std::array<PanelColors, 4> kColors = {{
        {0xFCEE21, 0xCBC424},
        {0xB1D92D, 0x9FBF32},
        {0x6DD90F, 0x6FB03C},
        {0x00CD00, 0x41A743},
    }};

    explicit MeterView(const ViewServices& services);
    ~MeterView() override;

    // Shows the child: its tip, the panel's colours and the meter's score.
    // A later call replaces what an earlier one showed; before the build
    // (and for no child) it does nothing.
    void updateChild(std::shared_ptr<ChildVO> childVO);

    void dispose() override;

    // Null until built.
    Meter* meter() const { return _meter; }
    platform::DisplayObjectContainer* bottom() const { return _bottom; }
    KWLabel* text() const { return _text; }
    // Holds the tip over the whole panel; scrolls only a tip that does not fit.
    platform::ScrollContainer* tipScroller() const { return _tipScroller; }
    SolidColorImage* panelBackground() const { return _background; }
    SolidColorImage* panelLine() const { return _line; }
    const std::shared_ptr<ChildVO>& childVO() const { return _childVO; }
    bool animationDone() const { return _animationDone; }
    // The panel's level for `daysPlayed`: held within 0 to 3.
    static int levelFor(std::int32_t daysPlayed);

    // The meter's button was tapped.
    platform::Signal<> signalResults;

protected:
    void onInitCompleteHook() override;
    HookResult onShowHook(bool reversed) override;
    HookResult onHideHook(bool reversed) override;

private:
    void handleDoneAnimating();
    void handleMeterTouch();
    void setupTips();
    // Screen x and alpha to their targets in 0.5 s; the signal fires at the end.
    std::shared_ptr<platform::Signal<>> transition(float toX, float toAlpha);
    void movePanel(float toY, double delay);
    void fitTip();

    Meter* _meter = nullptr;
    platform::DisplayObjectContainer* _bottom = nullptr;
    KWLabel* _text = nullptr;
    platform::ScrollContainer* _tipScroller = nullptr;
    SolidColorImage* _background = nullptr;
    SolidColorImage* _line = nullptr;
    std::shared_ptr<ChildVO> _childVO;
    bool _animationDone = false;
};

} // namespace kwibo
