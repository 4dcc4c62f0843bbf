/*
 * Moves between screens by running two transitions together, the show of one view and the hide of
 * another, each with its own lock. A request is checked in full first; then it takes the locks,
 * updates the page path and subscribes to each completion signal before starting that transition.
 * The end of a hide also removes the screens that are no longer needed. _screenStack holds plain
 * pointers to children the container owns, and each index there matches the same index in
 * _screenVOStack.
 */
#include "app/view/general/ScreenPresenter.h"

#include "app/model/constants/GAConstants.h"
#include "app/model/constants/LayoutConstants.h"
#include "app/view/general/ScreenView.h"
#include "platform/debug/DebugConsole.h"

#include <stdexcept>
#include <utility>

namespace kwibo {

ScreenPresenter::ScreenPresenter(const ViewServices& services) : _services(services), _stackString(GAConstants::PREFIX)
{}

ScreenPresenter::~ScreenPresenter() = default;

void ScreenPresenter::addScreen(const std::string& id, ScreenFactory factory)
{
    if (_availableScreens.contains(id)) {
        throw std::logic_error("Screen with id '" + id + "' already defined. Cannot add two screens with the same id.");
    }
    if (!factory) {
        throw std::logic_error("Screen with id '" + id + "' has no view to make.");
    }
    _availableScreens.emplace(id, std::move(factory));
}

bool ScreenPresenter::refuse(const std::string& why) const
{
    platform::DebugConsole::line("ScreenPresenter: request dropped: " + why);
    return false;
}

bool ScreenPresenter::canShowScreen(const ScreenVO& screenVO) const
{
    return isIdle() && _availableScreens.contains(screenVO.id);
}

bool ScreenPresenter::showScreen(std::shared_ptr<ScreenVO> screenVO)
{
    if (!screenVO) {
        return refuse("no descriptor");
    }
    if (!isIdle()) {
        return refuse("a transition is under way (" + screenVO->id + ")");
    }
    const auto registered = _availableScreens.find(screenVO->id);
    if (registered == _availableScreens.end()) {
        return refuse("no screen registered as '" + screenVO->id + "'");
    }
    // The last check that can refuse: up to here neither the locks, the path nor the stacks have
    // changed, so a dropped request leaves no trace.
    auto view = registered->second(_services);
    if (!view) {
        return refuse("the view of '" + screenVO->id + "' could not be made");
    }

    // From "/APP/a", showing "b" gives "/APP/a/b", while a first-in-stack "c" gives "/APP/c". The
    // path restarts at once, though the old screens stay stacked until the hide ends.
    _stackString = screenVO->firstInStack ? std::string(GAConstants::PREFIX) + "/" + screenVO->id
                                          : _stackString + "/" + screenVO->id;
    // Locked before the view goes in: its mediator registers inside the add
    // and may ask for another screen at once.
    _showLock = true;
    _hideLock = true;
    _reversed = false;

    // Set before the add, because the add can start the screen's mediator, and the screen needs
    // its presenter for the page view.
    view->setPresenter(this);
    view->setX(0.0f);
    view->setY(screenVO->navEnabled ? static_cast<float>(LayoutConstants::navBarSize()) : 0.0f);
    ScreenView* shown = addChild(std::move(view));
    _screenStack.push_back(shown);
    _screenVOStack.push_back(screenVO);
    _currentScreenVO = screenVO;

    // Subscribed before show(), which can finish inside the call when the hook returns true. The
    // hide lock is still closed then, so idle is not announced before the covered screen has begun
    // to hide.
    shown->signalShowComplete.addOnce(*this, [this] { handleScreenShownComplete(); });
    shown->show(false);

    if (_screenStack.size() > 1) {
        ScreenView* covered = _screenStack[_screenStack.size() - 2];
        covered->signalHideComplete.addOnce(*this, [this] { handleScreenHideComplete(); });
        covered->hide(false);
    } else {
        // The first screen covers nothing, so there is no hide that would open this lock later.
        _hideLock = false;
    }
    return true;
}

bool ScreenPresenter::showPreviousScreen()
{
    if (!isIdle()) {
        return refuse("a transition is under way (back)");
    }
    if (_screenStack.size() < 2) {
        return refuse("nothing to go back to");
    }
    // Drops the last level, "/APP/a/b" to "/APP/a". This comes before the show, whose end sends
    // the path as the page view.
    if (const auto cut = _stackString.rfind('/'); cut != std::string::npos) {
        _stackString.erase(cut);
    }
    _showLock = true;
    _hideLock = true;
    _reversed = true;

    const std::size_t below = _screenStack.size() - 2;
    ScreenView* uncovered = _screenStack[below];
    _currentScreenVO = _screenVOStack[below];
    if (_currentScreenVO->navEnabled) {
        uncovered->setY(static_cast<float>(LayoutConstants::navBarSize()));
    }
    // The forward hide left this screen invisible once it was covered.
    uncovered->setVisible(true);
    ScreenView* top = _screenStack.back();

    uncovered->signalShowComplete.addOnce(*this, [this] { handleScreenShownComplete(); });
    uncovered->show(true);
    // The top screen stays on both stacks while it slides out; handleScreenHideComplete() takes it
    // off.
    top->signalHideComplete.addOnce(*this, [this] { handleScreenHideComplete(); });
    top->hide(true);
    return true;
}

ScreenView* ScreenPresenter::currentScreen() const
{
    // Compares descriptor pointers, not ids, so two levels with the same id but separate
    // descriptors are told apart.
    for (std::size_t i = 0; i < _screenVOStack.size(); ++i) {
        if (_screenVOStack[i] == _currentScreenVO) {
            return _screenStack[i];
        }
    }
    return nullptr;
}

ScreenView* ScreenPresenter::stackedScreen(std::size_t index) const
{
    return index < _screenStack.size() ? _screenStack[index] : nullptr;
}

void ScreenPresenter::handleScreenShownComplete()
{
    _showLock = false;
    dispatchIdleOnceFree();
}

void ScreenPresenter::dispatchIdleOnceFree()
{
    if (isIdle()) {
        signalIdle.dispatch();
    }
}

void ScreenPresenter::handleScreenHideComplete()
{
    // Going forward, the screen that has just hidden is second from the top and is kept for a way
    // back, unless the new top is first in stack. Going back, the hidden screen is the top itself
    // and is disposed.
    if (!_reversed) {
        if (_screenStack.size() > 1) {
            _screenStack[_screenStack.size() - 2]->setVisible(false);
        }
        if (!_screenVOStack.empty() && _screenVOStack.back()->firstInStack) {
            clearStackToRoot();
        }
    } else if (!_screenStack.empty()) {
        clearStackFrom(_screenStack.size() - 1);
    }
    // Opened after the clean-up, so a signalIdle listener that asks for the next screen finds the
    // stack in its final state.
    _hideLock = false;
    dispatchIdleOnceFree();
}

// With three screens the loop clears index 1, then 0, and the former index 2 remains. The stack
// must not be empty, as the unsigned size() - 1 would wrap; the caller checks this.
void ScreenPresenter::clearStackToRoot()
{
    // Top down, leaving only the top.
    for (std::size_t i = _screenStack.size() - 1; i-- > 0;) {
        clearStackItem(i);
    }
}

void ScreenPresenter::clearStackFrom(std::size_t index)
{
    // Going from the top down, each erase leaves the lower indices valid.
    for (std::size_t i = _screenStack.size(); i-- > index;) {
        clearStackItem(i);
    }
}

void ScreenPresenter::clearStackItem(std::size_t index)
{
    if (index >= _screenStack.size()) {
        return;
    }
    ScreenView* view = _screenStack[index];
    // Off the stacks before its disposal, which removes its mediator.
    _screenStack.erase(_screenStack.begin() + static_cast<std::ptrdiff_t>(index));
    // Both stacks lose the same index, or views and descriptors would no longer pair up.
    _screenVOStack.erase(_screenVOStack.begin() + static_cast<std::ptrdiff_t>(index));
    disposeChild(view);
}

} // namespace kwibo
