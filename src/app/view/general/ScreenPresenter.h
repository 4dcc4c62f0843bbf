#pragma once

#include "app/model/general/ScreenVO.h"
#include "app/view/general/ViewServices.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/signals/Signal.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kwibo {

class ScreenView;

// The screen stack: the registry of screen views by screen id, the back
// stack, the forward and backward transitions and the analytics page path.
//
// Requests are never queued: from the moment one is accepted until both the
// new screen's show and the old screen's hide have ended, every further
// request is dropped (a debug line, nothing else). A screen leaves the stack
// only by being disposed: at the end of its own back hide, or, below a
// first-in-stack screen, at the end of the hide of the screen that was on
// top before.
class ScreenPresenter : public platform::DisplayObjectContainer {
public:
    // Makes a screen on the presenter's services.
    using ScreenFactory = std::function<std::unique_ptr<ScreenView>(const ViewServices&)>;

    explicit ScreenPresenter(const ViewServices& services);
    ~ScreenPresenter() override;

    // A second registration of an id throws std::logic_error (the first
    // stays): a programming error.
    void addScreen(const std::string& id, ScreenFactory factory);
    template <typename V> void addScreen(const std::string& id)
    {
        addScreen(id, [](const ViewServices& services) { return std::make_unique<V>(services); });
    }
    bool hasScreen(const std::string& id) const { return _availableScreens.contains(id); }

    const ViewServices& services() const { return _services; }

    // Both return whether the request was accepted.
    virtual bool showScreen(std::shared_ptr<ScreenVO> screenVO);
    virtual bool showPreviousScreen();
    // Whether showScreen would accept this request now.
    bool canShowScreen(const ScreenVO& screenVO) const;

    // The descriptor of the screen shown or being shown; null before the
    // first request.
    const std::shared_ptr<ScreenVO>& currentScreenVO() const { return _currentScreenVO; }
    // The stacked view shown with that very descriptor, or null.
    ScreenView* currentScreen() const;
    // "/APP" and one "/" and screen id per level.
    const std::string& stackString() const { return _stackString; }

    bool isIdle() const { return !_showLock && !_hideLock; }
    bool isShowLocked() const { return _showLock; }
    bool isHideLocked() const { return _hideLock; }
    std::size_t stackSize() const { return _screenStack.size(); }
    // Once both ends of a transition are in and requests are taken again.
    platform::Signal<> signalIdle;
    // Bottom first; null out of range.
    ScreenView* stackedScreen(std::size_t index) const;

private:
    bool refuse(const std::string& why) const;
    void dispatchIdleOnceFree();
    void handleScreenShownComplete();
    void handleScreenHideComplete();
    void clearStackToRoot();
    void clearStackFrom(std::size_t index);
    void clearStackItem(std::size_t index);

    ViewServices _services;
    bool _showLock = false;
    bool _hideLock = false;
    bool _reversed = false;
    std::shared_ptr<ScreenVO> _currentScreenVO;
    std::string _stackString;
    std::map<std::string, ScreenFactory> _availableScreens;
    std::vector<ScreenView*> _screenStack;
    std::vector<std::shared_ptr<ScreenVO>> _screenVOStack;
};

} // namespace kwibo
