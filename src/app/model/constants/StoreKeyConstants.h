#pragma once

namespace kwibo {

// The keys of the encrypted store. Texts: USERNAME, PASSWORD, COUNTRY; the
// rest are Booleans. No key is ever removed.
class StoreKeyConstants {
public:
    static constexpr const char* USERNAME = "USERNAME";
    static constexpr const char* PASSWORD = "PASSWORD";
    static constexpr const char* EXPLICIT_LOGOUT = "EXPLICIT_LOGOUT";
    static constexpr const char* DISABLE_PUSH_FORCED = "DISABLE_PUSH_FORCED";
    static constexpr const char* COUNTRY = "COUNTRY";
    static constexpr const char* RATING = "RATING";
    static constexpr const char* FIRST_RUN_METER = "FIRST_RUN_METER";
    static constexpr const char* FIRST_RUN_COUPON = "FIRST_RUN_COUPON";
    static constexpr const char* FIRST_RUN_SIDE_MENU = "FIRST_RUN_SIDE_MENU";
    static constexpr const char* FIRST_RUN_CATEGORIES = "FIRST_RUN_CATEGORIES";
    static constexpr const char* FIRST_RUN_RESULTS_ALONE = "FIRST_RUN_RESULTS_ALONE";
    static constexpr const char* FIRST_RUN_RESULTS_WITH_OTHERS = "FIRST_RUN_RESULTS_WITH_OTHERS";
};

} // namespace kwibo
