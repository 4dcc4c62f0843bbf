#pragma once

#include "app/view/general/ScreenView.h"

#include <cstdint>
#include <string>

namespace kwibo::platform {
class ScrollContainer;
} // namespace kwibo::platform

namespace kwibo {

class ToggleSwitchCell;

// The settings: one row with the push-messages switch. It shows whether the
// device is subscribed to the parent's channel, subscribes it or drops
// every subscription of the device, and stores the choice so that the
// meter screen registers nothing while push messages are off. It talks to
// the push extension and the store itself; where the extension is not
// supported the switch starts off and a change only stores the choice.
class SettingsView : public ScreenView {
public:
    static constexpr int ID_PUSH_MESSAGES = 0;

    explicit SettingsView(const ViewServices& services);
    ~SettingsView() override;

    // The parent's account id in decimal: turns the switch on when the
    // device reports the parent's channel. Only ever turns it on.
    void updateRegisteredChannels(std::string channel);
    // The account id given, or 0 for none (nothing given, or not a decimal
    // id): then no channel is read or registered.
    std::int32_t accountID() const;

    void dispose() override;

    // Null until built.
    platform::ScrollContainer* scrollContainer() const { return _scrollContainer; }
    ToggleSwitchCell* pushMessagesCell() const { return _pushMessagesCell; }

protected:
    void onInitCompleteHook() override;
    HookResult onShowHook(bool reversed) override { return slideIn(reversed); }
    HookResult onHideHook(bool reversed) override { return slideOut(reversed); }

private:
    void handleCheckChanged(bool selected, int id);

    platform::ScrollContainer* _scrollContainer = nullptr;
    ToggleSwitchCell* _pushMessagesCell = nullptr;
    std::string _channel;
};

} // namespace kwibo
