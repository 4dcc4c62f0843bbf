#include "app/view/settings/SettingsView.h"

#include "app/Loc.h"
#include "app/model/constants/Constants.h"
#include "app/model/constants/StoreKeyConstants.h"
#include "app/nativeExtensions/PushNotification.h"
#include "app/view/locale/LocaleKeyConstants.h"
#include "app/view/settings/ToggleSwitchCell.h"
#include "app/view/utils/Utils.h"
#include "platform/debug/DebugConsole.h"
#include "platform/scrolling/ScrollContainer.h"
#include "platform/scrolling/VerticalLayout.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <utility>

namespace kwibo {

namespace {

struct PushKeys {
    std::string applicationID;
    std::string clientKey;
};

// The stored market's pair: nl and pl their own (pl's is empty), us and
// anything else the us pair.
PushKeys keysForStoredMarket()
{
    const std::string market = Utils::loadEncryptedString(StoreKeyConstants::COUNTRY).value_or("");
    if (market == "nl") {
        return {Constants::PARSE_APPLICATION_ID_PRODUCTION_NL, Constants::PARSE_CLIENT_KEY_PRODUCTION_NL};
    }
    if (market == "pl") {
        return {Constants::PARSE_APPLICATION_ID_PRODUCTION_PL, Constants::PARSE_CLIENT_KEY_PRODUCTION_PL};
    }
    return {Constants::PARSE_APPLICATION_ID_PRODUCTION_US, Constants::PARSE_CLIENT_KEY_PRODUCTION_US};
}

} // namespace

SettingsView::SettingsView() = default;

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
    _pushMessagesCell = container->addChild(std::move(cell));

    _scrollContainer = addChild(std::move(container));
    ScreenView::onInitCompleteHook();
}

std::string SettingsView::pushChannel() const
{
    // No account id ("0" before a login answered): a channel every such
    // device would share, so none.
    if (_channel.empty() || _channel == "0") {
        return {};
    }
    return Constants::PARSE_CHANNEL_PREFIX + _channel;
}

std::vector<std::string> SettingsView::channelNames(const platform::ExtensionValue& reply)
{
    std::vector<std::string> names;
    if (const auto* list = reply.array()) {
        for (const auto& entry : *list) {
            if (const auto* name = entry.text()) {
                names.push_back(*name);
            }
        }
        return names;
    }
    const auto* text = reply.text();
    if (text == nullptr || text->empty()) {
        return names;
    }
    const auto parsed = nlohmann::json::parse(*text, nullptr, false);
    if (!parsed.is_array()) {
        platform::DebugConsole::line("SettingsView: the subscribed channels are not a list; read as none");
        return names;
    }
    for (const auto& entry : parsed) {
        if (entry.is_string()) {
            names.push_back(entry.get<std::string>());
        }
    }
    return names;
}

void SettingsView::updateRegisteredChannels(std::string channel)
{
    _channel = std::move(channel);
    const std::string mine = pushChannel();
    if (mine.empty() || _pushMessagesCell == nullptr) {
        return;
    }
    const auto names = channelNames(PushNotification::getInstance().getSubscribedChannels());
    if (std::find(names.begin(), names.end(), mine) != names.end()) {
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
        Utils::saveEncryptedBoolean(StoreKeyConstants::DISABLE_PUSH_FORCED, true);
        // Every subscription of the device, other accounts' too.
        push.unsubscribeAllChannels();
        return;
    }
    const PushKeys keys = keysForStoredMarket();
    Utils::saveEncryptedBoolean(StoreKeyConstants::DISABLE_PUSH_FORCED, false);
    const std::string mine = pushChannel();
    if (mine.empty()) {
        platform::DebugConsole::line("SettingsView: no account id; the push channel is not registered");
        return;
    }
    // Nothing waits for the service: the switch shows the choice at once.
    push.registerPush(mine, keys.applicationID, keys.clientKey);
}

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
