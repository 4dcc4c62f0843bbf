#include "app/model/general/Market.h"

#include "app/model/constants/StoreKeyConstants.h"
#include "app/nativeExtensions/TAVOUtils.h"
#include "app/view/utils/Utils.h"

#include <optional>

namespace kwibo {

bool Market::isMarket(std::string_view code)
{
    return code == TAVOUtils::COUNTRY_NL || code == TAVOUtils::COUNTRY_US || code == TAVOUtils::COUNTRY_PL;
}

std::string Market::establish()
{
    // The device is asked only when nothing is stored: later starts never
    // touch the extension.
    std::optional<std::string> market = Utils::loadEncryptedString(StoreKeyConstants::COUNTRY);
    if (!market) {
        market = TAVOUtils::getInstance().getOriginCountryCode(TAVOUtils::COUNTRY_US);
    }
    if (!isMarket(*market)) {
        market = TAVOUtils::COUNTRY_US;
    }
    Utils::saveEncryptedString(StoreKeyConstants::COUNTRY, *market);
    return *market;
}

} // namespace kwibo
