/*
 * Draws the frame around the app's screens and keeps it in step with the screen shown. The
 * constructor builds the bar above the stage and its buttons hidden; after each request to show a
 * screen, updateNavigator reads the presenter's current descriptor and sets title, visibility, bar
 * position and stacking from it. Taps and the device's back key leave as signals, while the tips
 * button acts on the current screen directly. A child's picture may arrive after the bar has moved
 * on, so _avatarChildID names the child whose picture is still wanted.
 */
#include "app/view/navigator/NavigatorView.h"

#include "app/view/sidemenu/AvatarImage.h"
#include "app/view/sidemenu/AvatarLoader.h"

#include "app/model/children/ChildVO.h"
#include "app/model/constants/ColorConstants.h"
#include "app/model/constants/Constants.h"
#include "app/model/constants/LayoutConstants.h"
#include "app/theme/KWButtonNavigation.h"
#include "app/theme/KWLabel.h"
#include "app/view/general/ScreenView.h"
#include "app/view/utils/SolidColorImage.h"
#include "app/view/utils/Utils.h"
#include "platform/assets/AssetManager.h"
#include "platform/controls/TextRenderer.h"
#include "platform/display/Button.h"
#include "platform/display/EventType.h"
#include "platform/display/Image.h"
#include "platform/display/KeyboardEvent.h"
#include "platform/display/NineSliceImage.h"
#include "platform/display/Stage.h"
#include "platform/text/Ellipsis.h"
#include "platform/text/UnicodeCase.h"
#include "platform/tween/TweenEngine.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <variant>

namespace kwibo {

namespace {

float points(int value)
{
    return static_cast<float>(value);
}

} // namespace

NavigatorView::NavigatorView(const ViewServices& services, platform::AssetManager& assetManager, AvatarLoader* avatars)
    : ScreenPresenter(services), _assetManager(assetManager), _avatars(avatars)
{
    const int stageWidth = Constants::stageWidth();
    const int stageHeight = Constants::stageHeight();
    const int barSize = LayoutConstants::navBarSize();

    emplaceChild<SolidColorImage>(ColorConstants::COLOR_GRAY, stageWidth, stageHeight);

    _bar = emplaceChild<platform::DisplayObjectContainer>();
    // One bar height above the stage is also where slideBar(false) sends the bar, so the first
    // slide in starts from the usual hidden place.
    _bar->setY(points(-barSize));
    auto* barImage =
        _bar->emplaceChild<platform::NineSliceImage>(_assetManager.getTexture("bar"), platform::Rectangle{3, 3, 2, 2});
    barImage->setSize(points(stageWidth), points(barSize));

    auto title = std::make_unique<KWLabel>(Utils::scaleHeight(KWLabel::DEFAULT_FONT_SIZE), "center", 0xFFFFFF);
    title->setPosition(points(barSize), points(Utils::scaleHeight(12)));
    // Leaves a square of barSize free at each end for the two buttons: a stage 320 wide with a bar
    // of 44 gives the title 232.
    title->setWidth(points(stageWidth - 2 * barSize));
    title->setTouchable(false);
    _title = _bar->addChild(std::move(title));

    // The listener keeps a reference to the signal, so pass only signals that live as long as the
    // view, as its own members do.
    auto navigationButton = [this, barSize](const char* type, platform::Signal<>& signal) {
        auto button = std::make_unique<KWButtonNavigation>();
        button->setType(type);
        button->setSize(points(barSize), points(barSize));
        button->addEventListener(platform::EventType::Triggered, *this,
                                 [&signal](platform::Event&) { signal.dispatch(); });
        return _bar->addChild(std::move(button));
    };
    _backButton = navigationButton(KWButtonNavigation::DIALOG_TYPE_BACK, signalBack);
    _sideMenuButton = navigationButton(KWButtonNavigation::DIALOG_TYPE_SIDE_MENU, signalToggleSideMenu);
    _sideMenuButton->setX(points(stageWidth - barSize));

    _rewardView = emplaceChild<platform::DisplayObjectContainer>();
    _rewardView->emplaceChild<platform::Image>(_assetManager.getTexture("reward_background"));
    _rewardButton = _rewardView->emplaceChild<platform::Button>(_assetManager.getTexture("reward"));
    _rewardButton->setPosition(22.0f, 20.0f);
    _rewardButton->addEventListener(platform::EventType::Triggered, *this,
                                    [this](platform::Event&) { signalReward.dispatch(); });
    const int rewardWidth = static_cast<int>(_rewardView->width());
    const int rewardHeight = static_cast<int>(_rewardView->height());
    // With the pivot in the middle the pulse grows evenly to all sides, and x and y below place
    // that middle. If scaleHeight multiplied by 1.5, a reward 100 high on a stage of 720 would get
    // y = 720 - (75 - 3) = 648. rewardClearance repeats this sum, so change both together.
    _rewardView->setPivotX(points(rewardWidth >> 1));
    _rewardView->setPivotY(points(rewardHeight >> 1));
    _rewardView->setX(points(stageWidth >> 1));
    _rewardView->setY(points(stageHeight - ((Utils::scaleHeight(rewardHeight) >> 1) - Utils::scaleHeight(2))));

    _tipsButton = emplaceChild<platform::Button>(_assetManager.getTexture("tip_question"));
    _tipsButton->setX(points(stageWidth) - _tipsButton->width() - points(Utils::scaleWidth(20)));
    _tipsButton->setY(points(stageHeight) - _tipsButton->height() - points(Utils::scaleHeight(40)));
    _tipsButton->addEventListener(platform::EventType::Triggered, *this, [this](platform::Event&) { handleTips(); });

    // Nothing shows until the first descriptor says so.
    _backButton->setVisible(false);
    _sideMenuButton->setVisible(false);
    _rewardView->setVisible(false);
    _tipsButton->setVisible(false);

    // The device's back key reaches the stage: listen there while on it.
    addEventListener(platform::EventType::AddedToStage, *this, [this](platform::Event&) {
        if (stage() != nullptr) {
            _keyDown = stage()->addEventListener(platform::EventType::KeyDown, *this,
                                                 [this](platform::Event& event) { handleKeyDown(event); });
        }
    });
    // Dropping the key listener here keeps a view that returns to the stage from handling one key
    // press twice.
    addEventListener(platform::EventType::RemovedFromStage, *this, [this](platform::Event&) { _keyDown.disconnect(); });
}

NavigatorView::~NavigatorView() = default;

bool NavigatorView::showScreen(std::shared_ptr<ScreenVO> screenVO)
{
    const bool accepted = ScreenPresenter::showScreen(std::move(screenVO));
    // Runs for a refused request too: the update works from the presenter's current descriptor,
    // not from the request.
    updateNavigator();
    return accepted;
}

bool NavigatorView::showPreviousScreen()
{
    const bool accepted = ScreenPresenter::showPreviousScreen();
    updateNavigator();
    return accepted;
}

void NavigatorView::dispose()
{
    // The key listener and the pulse stop before the base class disposes, so neither acts on
    // objects that are going away.
    _keyDown.disconnect();
    _pulse.kill();
    _avatar = nullptr;
    ScreenPresenter::dispose();
}

void NavigatorView::updateNavigator()
{
    const auto& descriptor = currentScreenVO();
    // Until a first screen has been accepted there is no descriptor, and the buttons stay hidden
    // as built.
    if (!descriptor || isDisposed()) {
        return;
    }
    applyTitle(*descriptor);

    _backButton->setVisible(descriptor->backEnabled);
    _sideMenuButton->setVisible(descriptor->sideMenuEnabled);
    _rewardView->setVisible(descriptor->rewardEnabled);
    _tipsButton->setVisible(descriptor->tipsEnabled);
    if (descriptor->rewardEnabled) {
        pulseReward();
    }

    // Compared with the last state asked for, so moving between two screens that both have the bar
    // starts no new slide.
    if (descriptor->navEnabled != _barShown) {
        slideBar(descriptor->navEnabled);
    }

    // New screens go on top: keep the floating buttons above them, the tips
    // button above the reward.
    if (descriptor->rewardEnabled) {
        addChild(*_rewardView);
    }
    if (descriptor->tipsEnabled) {
        addChild(*_tipsButton);
    }
}

// Data that is neither a string nor a child, or a null child, leaves the title and picture of the
// screen before in place.
void NavigatorView::applyTitle(const ScreenVO& screenVO)
{
    if (const auto* text = std::get_if<std::string>(&screenVO.data)) {
        removeAvatar();
        setTitleText(platform::UnicodeCase::toUpper(*text));
        return;
    }
    if (const auto* child = std::get_if<std::shared_ptr<ChildVO>>(&screenVO.data); child && *child) {
        const std::string name = (*child)->firstname.value_or("");
        // The same child again keeps its picture; children are told apart by
        // id, never by name.
        if ((*child)->id == _avatarChildID && name == _titleText) {
            // Both id and name have to match: a renamed child keeps its id but still gets its new
            // title, and its picture is loaded again.
            return;
        }
        removeAvatar();
        setTitleText(name);
        startAvatarLoad(**child);
    }
}

void NavigatorView::setTitleText(const std::string& text)
{
    // Keeps the whole text, because the label may end up holding a shortened one. fitTitle starts
    // from this copy and applyTitle compares names with it.
    _titleText = text;
    _title->setText(text);
    fitTitle();
}

// Prefers a smaller size to a cut. With a full size of 20 and a floor of 14, a title too long at
// 14 stays there, shortened; one that fits whole at 14 is tried at 20, 19, 18 and so on until it
// takes one line. Ending at 16 moves the label down by 2, half the difference.
void NavigatorView::fitTitle()
{
    auto format = _title->textFormat();
    const auto full = static_cast<float>(_title->size());
    const auto floor = static_cast<float>(Utils::scaleHeight(KWLabel::SMALLER_FONT_SIZE));
    const auto oneLine = [this] {
        // Lays the label out now, so that the line count belongs to the text and size just set. A
        // label without a renderer counts as one line, which ends the shrinking loop.
        _title->validate();
        auto* renderer = _title->textRenderer();
        return renderer == nullptr || renderer->lines().size() <= 1;
    };
    // Cut at the floor size first: only a title that fits there whole goes
    // through the sizes, so no layout sees more than a line's worth of it.
    format.size = std::min(full, floor);
    _title->setTextFormat(format);
    if (ellipsizeTitle(oneLine)) {
        format.size = full;
        _title->setText(_titleText);
        _title->setTextFormat(format);
        while (!oneLine() && format.size > floor) {
            format.size -= 1.0f;
            _title->setTextFormat(format);
        }
    }
    // The text's middle stays where a full-size line has it.
    _title->setY(points(Utils::scaleHeight(12)) + (full - format.size) / 2.0f);
}

bool NavigatorView::ellipsizeTitle(const std::function<bool()>& oneLine)
{
    const std::string kept = platform::Ellipsis::fit(_titleText, [this, &oneLine](const std::string& candidate) {
        _title->setText(candidate);
        return oneLine();
    });
    // The probe above writes each candidate into the label, and the last one tried need not be the
    // one chosen, so the result is set again.
    _title->setText(kept);
    return kept == _titleText;
}

void NavigatorView::removeAvatar()
{
    // Zero means no picture is wanted. setAvatar refuses whatever comes while it is set, even from
    // a callback that still gets through.
    _avatarChildID = 0;
    _avatarLoad.disconnect();
    if (_avatar != nullptr) {
        platform::DisplayObject* avatar = std::exchange(_avatar, nullptr);
        disposeChild(avatar);
    }
}

void NavigatorView::startAvatarLoad(const ChildVO& child)
{
    // The side menu's avatar pipeline (cache, download, decode), AVATAR_SIZE
    // points square; a picture for a child the bar has left is dropped by
    // setAvatar.
    _avatarChildID = child.id;
    _avatarLoad.disconnect();
    // Without a loader the bar shows the child's name alone.
    if (_avatars != nullptr) {
        // The callback may run after this call has returned, so it holds a copy of the id instead
        // of the reference to the child.
        const std::int32_t id = child.id;
        _avatarLoad = _avatars->load(
            id, AVATAR_SIZE, [this, id](std::unique_ptr<AvatarImage> picture) { setAvatar(id, std::move(picture)); });
    }
}

void NavigatorView::setAvatar(std::int32_t childID, std::unique_ptr<platform::DisplayObject> picture)
{
    // The view owns the picture from the moment it is passed in; one refused here is destroyed
    // with its unique_ptr on return.
    if (!picture || childID == 0 || childID != _avatarChildID || isDisposed()) {
        return;
    }
    if (_avatar != nullptr) {
        disposeChild(std::exchange(_avatar, nullptr));
    }
    const int barSize = LayoutConstants::navBarSize();
    picture->setX(points(barSize));
    // Centres the picture in the bar with whole halves: a bar of 44 and a picture 31 high give 22
    // - 15 = 7.
    picture->setY(points((barSize >> 1) - (static_cast<int>(picture->height()) >> 1)));
    _avatar = addChild(std::move(picture));
}

void NavigatorView::pulseReward()
{
    // A pulse that starts while one runs starts over from the rest size.
    _pulse.kill();
    // The tween starts from the scale it finds. Without this reset, a pulse killed at 1.1 would
    // make 1.1 the size the next one swings back to.
    _rewardView->setScale(1.0f);
    auto& tweens = services().tweens;
    _pulse = tweens.to(*_rewardView, kPulseSeconds,
                       {platform::TweenProperty::of(*_rewardView, "scaleX", &platform::DisplayObject::scaleX,
                                                    &platform::DisplayObject::setScaleX, kPulseScale),
                        platform::TweenProperty::of(*_rewardView, "scaleY", &platform::DisplayObject::scaleY,
                                                    &platform::DisplayObject::setScaleY, kPulseScale)},
                       {.repeatCount = 2, .yoyo = true});
}

void NavigatorView::slideBar(bool shown)
{
    // Records where the bar is heading, not where it is, so a screen change during a slide is
    // judged by the slide's target.
    _barShown = shown;
    const float to = shown ? 0.0f : -points(LayoutConstants::navBarSize());
    services().tweens.to(
        *_bar, kBarSlideSeconds,
        {platform::TweenProperty::of(*_bar, "y", &platform::DisplayObject::y, &platform::DisplayObject::setY, to)});
}

void NavigatorView::handleKeyDown(platform::Event& event)
{
    auto* key = dynamic_cast<platform::KeyboardEvent*>(&event);
    const auto& descriptor = currentScreenVO();
    if (key == nullptr || key->keyCode() != platform::KeyboardEvent::kBack || !descriptor || descriptor->firstInStack) {
        // On the root of the stack the system handles the key.
        return;
    }
    // Claims the key, so that the system's own back action does not run on top of the app's.
    key->stopImmediatePropagation();
    key->preventDefault();
    // The same road as the bar's back button, so that a screen's own back
    // handling runs too.
    signalBack.dispatch();
}

void NavigatorView::handleTips()
{
    ScreenView* screen = currentScreen();
    if (screen == nullptr) {
        return;
    }
    // Asks the screen instead of keeping a flag here, so the button stays right when tips were
    // opened by other means, such as the meter's first run.
    if (screen->tipsShowing()) {
        screen->removeTips();
    } else {
        screen->showTips();
    }
}

// Gives the distance from the stage's bottom to the reward view's top edge at rest, for screens
// that keep content clear of it. With a scale of 1.5 and a height of 100 it would be 75 - 3 + 50 =
// 122. The constructor measures the texture while this uses REWARD_VIEW_HEIGHT, so the constant
// has to match the texture's height.
int NavigatorView::rewardClearance()
{
    // Where the bar places it: its middle half its scaled height less 2
    // above the bottom, its pivot half its own height.
    return (Utils::scaleHeight(REWARD_VIEW_HEIGHT) >> 1) - Utils::scaleHeight(2) + (REWARD_VIEW_HEIGHT >> 1);
}

} // namespace kwibo
