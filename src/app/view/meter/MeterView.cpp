#include "app/view/meter/MeterView.h"

#include "app/Loc.h"
#include "app/model/children/ChildVO.h"
#include "app/model/constants/Constants.h"
#include "app/model/constants/LayoutConstants.h"
#include "app/model/constants/StoreKeyConstants.h"
#include "app/theme/KWLabel.h"
#include "app/view/components/Meter.h"
#include "app/view/locale/LocaleKeyConstants.h"
#include "app/view/navigator/NavigatorView.h"
#include "app/view/utils/SolidColorImage.h"
#include "app/view/utils/Utils.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/scrolling/ScrollContainer.h"
#include "platform/tween/TweenEngine.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace kwibo {

using platform::TweenProperty;

MeterView::MeterView(const ViewServices& services) : ScreenView(services) {}

MeterView::~MeterView() = default;

// Negative counts give the first colour pair and counts past the table the last, so the result can
// index kColors directly.
int MeterView::levelFor(std::int32_t daysPlayed)
{
    return std::clamp(daysPlayed, 0, static_cast<std::int32_t>(kColors.size()) - 1);
}

void MeterView::onInitCompleteHook()
{
    const int stageWidth = Constants::stageWidth();
    const int stageHeight = Constants::stageHeight();

    // Centred across, its middle 6 design points below the middle of the
    // band between the bar and the panel.
    _meter = emplaceChild<Meter>(services(), *_assetManager);
    _meter->signalDoneAnimating.add(*this, [this] { handleDoneAnimating(); });
    _meter->signalMeterPressed.add(*this, [this] { handleMeterTouch(); });
    _meter->setX(static_cast<float>(Utils::centeredPosition(stageWidth, _meter->width())));
    _meter->setY(
        static_cast<float>(Utils::scaleHeight(kMeterDrop) +
                           (stageHeight - Utils::scaleHeight(kPanelHeight) - LayoutConstants::navBarSize()) / 2));
    _meter->setPivotY(static_cast<float>(Utils::cutToInt(_meter->height()) / 2));

    // The panel waits below the visible part of the screen until its show.
    auto bottom = std::make_unique<platform::DisplayObjectContainer>();
    bottom->setY(static_cast<float>(stageHeight));
    const int inset = Utils::scaleWidth(kPanelInset);
    auto scroller = std::make_unique<platform::ScrollContainer>();
    // Below the panel's top line, so a scrolled tip slides under it.
    const int line = Utils::scaleHeight(kPanelLine);
    scroller->setY(static_cast<float>(line));
    scroller->setSize(static_cast<float>(stageWidth), static_cast<float>(Utils::scaleHeight(kPanelHeight) - line));
    auto text = std::make_unique<KWLabel>(Utils::scaleHeight(kTipFontSize), "left", kTipColor, kTipLeading);
    text->setPosition(static_cast<float>(inset), static_cast<float>(Utils::scaleHeight(kPanelInset) - line));
    text->setWidth(static_cast<float>(stageWidth - 2 * inset));
    _text = scroller->addChild(std::move(text));
    _tipScroller = bottom->addChild(std::move(scroller));
    _bottom = addChild(std::move(bottom));

    setupTips();
    ScreenView::onInitCompleteHook();
}

void MeterView::setupTips()
{
    addTip(Loc(LocaleKeyConstants::TIP_METER_1), {110, 2});
    addTip(Loc(LocaleKeyConstants::TIP_METER_2), {2, 180});
    addTip(Loc(LocaleKeyConstants::TIP_METER_3), {154, 250});
}

void MeterView::updateChild(std::shared_ptr<ChildVO> childVO)
{
    if (!childVO || _meter == nullptr || _bottom == nullptr) {
        return;
    }
    _childVO = std::move(childVO);
    _text->setText(_childVO->tip.value_or(""));
    fitTip();

    // A second child replaces the first one's colours instead of piling up.
    if (_background != nullptr) {
        _bottom->disposeChild(std::exchange(_background, nullptr));
    }
    if (_line != nullptr) {
        _bottom->disposeChild(std::exchange(_line, nullptr));
    }
    const auto& colors = kColors[static_cast<std::size_t>(levelFor(_childVO->daysPlayedThisWeek))];
    const auto width = static_cast<double>(Constants::stageWidth());
    // Background, line, text from the bottom up: the background's top 2
    // points show the darker line.
    _line = _bottom->addChildAt(
        std::make_unique<SolidColorImage>(colors.line, width, static_cast<double>(Utils::scaleHeight(kPanelLine))), 0);
    _background = _bottom->addChildAt(
        std::make_unique<SolidColorImage>(colors.panel, width, static_cast<double>(Utils::scaleHeight(kPanelHeight))),
        0);

    _meter->setScore(_childVO->daysPlayedThisWeek);
}

void MeterView::fitTip()
{
    // The label has its theme's format once on the stage; off it there is
    // nothing to measure yet.
    if (_text->stage() == nullptr) {
        return;
    }
    const int top = Utils::scaleHeight(kPanelInset) - Utils::scaleHeight(kPanelLine);
    // A tip fits when it ends above the floating reward view; one that
    // scrolls ends with more room, so its last line scrolls well clear.
    const int clearance = NavigatorView::rewardClearance() + Utils::scaleHeight(kFloatingButtonsMargin);
    const int room = std::max(clearance, Utils::scaleHeight(kFloatingButtonsRoom));
    // The scroller's own size, as set: its measured height is not known
    // before it is drawn.
    const int shown = Utils::scaleHeight(kPanelHeight) - Utils::scaleHeight(kPanelLine);
    const auto fits = static_cast<float>(shown - top - clearance);
    platform::TextFormat format = _text->textFormat();
    const int largest = Utils::scaleHeight(kTipFontSize);
    const int smallest = std::min(largest, Utils::scaleHeight(kTipSmallestFontSize));
    for (int size = largest;; --size) {
        format.size = static_cast<float>(size);
        _text->setTextFormat(format);
        _text->validate();
        if (_text->height() <= fits || size <= smallest) {
            break;
        }
    }
    _tipScroller->setVerticalScrollPosition(0.0f);
    _tipScroller->setContentHeight(_text->height() <= fits
                                       ? std::numeric_limits<float>::quiet_NaN()
                                       : static_cast<float>(top) + _text->height() + static_cast<float>(room));
}

ScreenView::HookResult MeterView::onShowHook(bool reversed)
{
    const auto stageWidth = static_cast<float>(Constants::stageWidth());
    setX(reversed ? -stageWidth : stageWidth);

    // The panel's bottom edge meets the stage's; the first time with a
    // child it rises only when the meter has nearly finished.
    if (_bottom != nullptr && _text != nullptr) {
        // The height read below can depend on the text, so the label is laid out first. With a
        // stage of 960, a bar of 88 and a panel of 200 the target is 672.
        _text->validate();
        const auto panelY =
            static_cast<float>(Constants::stageHeight() - LayoutConstants::navBarSize()) - _bottom->height();
        movePanel(panelY, _animationDone ? 0.0 : kPanelDelay);
    }

    auto done = transition(0.0f, 1.0f);
    done->addOnce(*this, [this] {
        // Without a child the flag stays false, so a later show still gets the delayed panel and
        // the shake.
        if (_childVO && !_animationDone && _meter != nullptr) {
            _meter->changeState(Meter::STATE_SHAKE);
            _animationDone = true;
        }
    });
    return done;
}

ScreenView::HookResult MeterView::onHideHook(bool reversed)
{
    const auto stageWidth = static_cast<float>(Constants::stageWidth());
    // Forward the screen leaves to the left, back it leaves to the right, so it moves the same way
    // as the screen that onShowHook brings in.
    auto done = transition(reversed ? stageWidth : -stageWidth, 0.0f);
    if (_bottom != nullptr) {
        movePanel(static_cast<float>(Constants::stageHeight()), 0.0);
    }
    return done;
}

std::shared_ptr<platform::Signal<>> MeterView::transition(float toX, float toAlpha)
{
    auto done = std::make_shared<platform::Signal<>>();
    // The tween holds the signal, so it outlives a screen disposed by its
    // own completion.
    services().tweens.to(*this, kTransitionSeconds,
                         {TweenProperty::of(*this, "x", &MeterView::x, &MeterView::setX, toX),
                          TweenProperty::of(*this, "alpha", &MeterView::alpha, &MeterView::setAlpha, toAlpha)},
                         {.onComplete = [done] { done->dispatch(); }});
    return done;
}

void MeterView::movePanel(float toY, double delay)
{
    auto& panel = *_bottom;
    services().tweens.to(
        panel, kTransitionSeconds,
        {TweenProperty::of(panel, "y", &platform::DisplayObject::y, &platform::DisplayObject::setY, toY)},
        {.delay = delay});
}

void MeterView::handleDoneAnimating()
{
    if (!_childVO || Utils::loadEncryptedBoolean(services().store, StoreKeyConstants::FIRST_RUN_METER)) {
        return;
    }
    Utils::saveEncryptedBoolean(services().store, StoreKeyConstants::FIRST_RUN_METER, true);
    showTips();
}

void MeterView::handleMeterTouch()
{
    signalResults.dispatch();
}

void MeterView::dispose()
{
    if (_meter != nullptr) {
        _meter->signalMeterPressed.removeAll();
        _meter->signalDoneAnimating.removeAll();
    }
    // The runtime disposes the display list before it lets go of the tween
    // engine, so the engine is still there.
    if (_bottom != nullptr) {
        services().tweens.killTweensOf(*_bottom);
    }
    _meter = nullptr;
    _bottom = nullptr;
    _text = nullptr;
    _tipScroller = nullptr;
    _background = nullptr;
    _line = nullptr;
    ScreenView::dispose();
}

} // namespace kwibo
