#pragma once

#include "app/view/general/ScreenPresenter.h"
#include "app/view/general/ScreenView.h"

#include <string>

namespace kwibo::platform {
class TextField;
} // namespace kwibo::platform

namespace kwibo {

// Stands in for a screen that is still to come: it shows its screen id and
// moves like every screen, so that every navigation request works end to end.
class StandInView : public ScreenView {
public:
    explicit StandInView(std::string screenID);
    ~StandInView() override;

    // A registry entry that makes a stand-in for `screenID`.
    static ScreenPresenter::ScreenFactory factoryFor(const std::string& screenID);

    const std::string& screenID() const { return _screenID; }
    // Null until built.
    platform::TextField* caption() const { return _caption; }

protected:
    void onInitCompleteHook() override;
    HookResult onShowHook(bool reversed) override { return slideIn(reversed); }
    HookResult onHideHook(bool reversed) override { return slideOut(reversed); }

private:
    std::string _screenID;
    platform::TextField* _caption = nullptr;
};

} // namespace kwibo
