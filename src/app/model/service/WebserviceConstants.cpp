/*
 * Turns the market kept in the encrypted store into the base address for API calls or the template
 * for avatar images. Two plain mappings do the choosing, and the two getters that take a store
 * feed them through one shared helper, so both look at the same stored key.
 */
#include "app/model/service/WebserviceConstants.h"

#include "app/model/constants/StoreKeyConstants.h"
#include "app/model/service/ServiceSettings.h"
#include "app/view/utils/Utils.h"

namespace kwibo {

const char* const WebserviceConstants::KWIBO_API_URL_NL = KWIBO_SETTING_API_URL_NL;
const char* const WebserviceConstants::KWIBO_API_URL_US = KWIBO_SETTING_API_URL_US;
const char* const WebserviceConstants::KWIBO_API_URL_PL = KWIBO_SETTING_API_URL_PL;
const char* const WebserviceConstants::KWIBO_API_AVATAR_URL_NL = KWIBO_SETTING_API_AVATAR_URL_NL;
const char* const WebserviceConstants::KWIBO_API_AVATAR_URL_US = KWIBO_SETTING_API_AVATAR_URL_US;
const char* const WebserviceConstants::KWIBO_API_AVATAR_URL_PL = KWIBO_SETTING_API_AVATAR_URL_PL;

namespace {

// The market as stored; read at every call so a change on the login screen
// applies from the next call on.
std::optional<std::string> storedMarket(platform::EncryptedStore& store)
{
    return Utils::loadEncryptedString(store, StoreKeyConstants::COUNTRY);
}

} // namespace

std::string WebserviceConstants::apiURLForMarket(const std::optional<std::string>& market)
{
    // An empty optional compares unequal to any text, so a missing market passes both tests
    // without being dereferenced and reaches the last return. The match is exact: "NL" in capitals
    // also ends there.
    if (market == "nl") {
        return KWIBO_API_URL_NL;
    }
    if (market == "pl") {
        return KWIBO_API_URL_PL;
    }
    return KWIBO_API_URL_US;
}

std::string WebserviceConstants::avatarURLForMarket(const std::optional<std::string>& market)
{
    if (market == "nl") {
        return KWIBO_API_AVATAR_URL_NL;
    }
    if (market == "pl") {
        return KWIBO_API_AVATAR_URL_PL;
    }
    return KWIBO_API_AVATAR_URL_US;
}

std::string WebserviceConstants::getAPIURL(platform::EncryptedStore& store,
                                           const std::optional<std::string>& apiUrlOverride)
{
    // Presence alone decides, so an override that is present but empty is returned as it is. The
    // store is not read on this path.
    if (apiUrlOverride) {
        return *apiUrlOverride;
    }
    return apiURLForMarket(storedMarket(store));
}

std::string WebserviceConstants::getAvatarURL(platform::EncryptedStore& store)
{
    return avatarURLForMarket(storedMarket(store));
}

} // namespace kwibo
