#pragma once

#include <optional>
#include <string>

namespace kwibo::platform {
class EncryptedStore;
} // namespace kwibo::platform

namespace kwibo {

// Where the web API and the avatar images live, per market. The hosts are
// build settings (ServiceSettings.cmake); the market is the stored one.
class WebserviceConstants {
public:
    static const char* const KWIBO_API_URL_NL;
    static const char* const KWIBO_API_URL_US;
    static const char* const KWIBO_API_URL_PL;

    static constexpr const char* KWIBO_API_LOGIN_METHOD = "login";
    static constexpr const char* KWIBO_API_LOGOUT_METHOD = "logoff";
    static constexpr const char* KWIBO_API_CHECKVERSION_METHOD = "ordavel/version";
    static constexpr const char* KWIBO_API_CHILDREN_METHOD = "ordavel/children/list";
    static constexpr const char* KWIBO_API_CATEGORIES_METHOD = "ordavel/children/{0}/details";
    static constexpr const char* KWIBO_API_RESULTS_METHOD = "ordavel/children/{0}/gamecategory/{1}/details";
    static constexpr const char* KWIBO_API_REWARD_CHILD_METHOD = "ordavel/children/{0}/reward";

    static const char* const KWIBO_API_AVATAR_URL_NL;
    static const char* const KWIBO_API_AVATAR_URL_US;
    static const char* const KWIBO_API_AVATAR_URL_PL;

    // The avatar URL template ("{0}" child id, "{1}" edge in pixels) of the
    // market stored in `store`; "us" for any other market and for none.
    static std::string getAvatarURL(platform::EncryptedStore& store);

    // The API base URL of the market stored in `store`, read afresh at every
    // call; "us" for any other market and for none. The runtime's API URL
    // override (--api-url; tests aim it at a loopback server), when given,
    // wins over every market.
    static std::string getAPIURL(platform::EncryptedStore& store, const std::optional<std::string>& apiUrlOverride);
    // The same for a given market text.
    static std::string apiURLForMarket(const std::optional<std::string>& market);
    static std::string avatarURLForMarket(const std::optional<std::string>& market);
};

} // namespace kwibo
