/*
 * Builds a scrolling column with the push-messages switch and ties it to the stored choice and the
 * push extension. The account id arrives later as text in updateRegisteredChannels and is kept in
 * _channel; accountID parses it anew for each check or registration. Taps come back through
 * handleCheckChanged.
 */
#include "app/view/settings/SettingsView.h"

#include "app/Loc.h"
#include "app/model/constants/Constants.h"
#include "app/model/constants/StoreKeyConstants.h"
#include "app/nativeExtensions/PushNotification.h"
#include "app/nativeExtensions/PushSubscription.h"
#include "app/view/locale/LocaleKeyConstants.h"
#include "app/view/settings/ToggleSwitchCell.h"
#include "app/view/utils/Utils.h"
#include "platform/scrolling/ScrollContainer.h"
#include "platform/scrolling/VerticalLayout.h"

#include <charconv>
#include <memory>
#include <system_error>
#include <utility>

namespace kwibo {

SettingsView::SettingsView(const ViewServices& services) : ScreenView(services) {}

SettingsView::~SettingsView() = default;

void SettingsView::onInitCompleteHook()
{
    const int w = Constants::stageWidth();
    auto container = std::make_unique<platform::ScrollContainer>();
    container->setSize(static_cast<float>(w), static_cast<float>(Constants::stageHeight()));
    container->setLayout(std::make_unique<platform::VerticalLayout>());

    auto cell = std::make_unique<ToggleSwitchCell>(Loc(LocaleKeyConstants::PUSH_MESSAGES), w, Utils::scaleHeight(24));
    cell->setId(ID_PUSH_MESSAGES);
    cell->signalSwitchChanged.add(*this, [this](bool selected, int id) { handleCheckChanged(selected, id); });
    // The container takes ownership of the cell; the member is only a pointer for later calls and
    // is cleared in dispose.
    _pushMessagesCell = container->addChild(std::move(cell));

    _scrollContainer = addChild(std::move(container));
    ScreenView::onInitCompleteHook();
}

// The whole text must be a number that fits 32 bits: "42" gives 42, while "42x", an empty text and
// "3000000000" all give 0.
std::int32_t SettingsView::accountID() const
{
    std::int32_t id = 0;
    const char* end = _channel.data() + _channel.size();
    const auto [stop, error] = std::from_chars(_channel.data(), end, id);
    return error == std::errc() && stop == end ? id : 0;
}

void SettingsView::updateRegisteredChannels(std::string channel)
{
    // Stored first, because accountID reads _channel in the check below. setChecked raises no
    // signal, so turning the switch on here does not run handleCheckChanged and registers nothing.
    _channel = std::move(channel);
    if (_pushMessagesCell != nullptr && PushSubscription::isSubscribed(PushNotification::getInstance(), accountID())) {
        _pushMessagesCell->setChecked(true);
    }
}

void SettingsView::handleCheckChanged(bool selected, int id)
{
    if (id != ID_PUSH_MESSAGES) {
        return;
    }
    auto& push = PushNotification::getInstance();
    if (!selected) {
        Utils::saveEncryptedBoolean(services().store, StoreKeyConstants::DISABLE_PUSH_FORCED, true);
        // Every subscription of the device, other accounts' too.
        push.unsubscribeAllChannels();
        return;
    }
    Utils::saveEncryptedBoolean(services().store, StoreKeyConstants::DISABLE_PUSH_FORCED, false);
    // The channel with the stored market's keys, as the meter screen
    // registers it. Nothing waits for the service: the switch shows the
    // choice at once.
    PushSubscription::registerAccount(push, services().store, accountID());
}

// The listener goes first, then the pointers are cleared before the base class disposes the
// children they point to. With the cell null, a later updateRegisteredChannels only stores its
// text, and a second dispose skips the cell.
void SettingsView::dispose()
{
    if (_pushMessagesCell != nullptr) {
        _pushMessagesCell->signalSwitchChanged.removeAll();
        _pushMessagesCell = nullptr;
    }
    _scrollContainer = nullptr;
    ScreenView::dispose();
}

} // namespace kwibo
