#include "app/model/general/Market.h"

#include "app/model/constants/StoreKeyConstants.h"
#include "app/view/utils/Utils.h"

#include <optional>

namespace kwibo {

bool Market::isMarket(std::string_view code)
{
    return code == "nl" || code == "us" || code == "pl";
}

std::string Market::establish(platform::EncryptedStore& store, const std::function<std::string()>& originCountry)
{
    // The device is asked only when nothing is stored: later starts never
    // touch the extension.
    std::optional<std::string> market = Utils::loadEncryptedString(store, StoreKeyConstants::COUNTRY);
    if (!market) {
        market = originCountry();
    }
    if (!isMarket(*market)) {
        market = "us";
    }
    Utils::saveEncryptedString(store, StoreKeyConstants::COUNTRY, *market);
    return *market;
}

} // namespace kwibo
