#pragma once

namespace kwibo {

// The screen ids that navigation requests name: each constant is SCREEN_
// followed by its id.
class ScreenConstants {
public:
    static constexpr const char* SCREEN_LOGIN = "LOGIN";
    static constexpr const char* SCREEN_METER = "METER";
    static constexpr const char* SCREEN_CATEGORIES = "CATEGORIES";
    static constexpr const char* SCREEN_RESULTS = "RESULTS";
    static constexpr const char* SCREEN_RESULT_DETAILS = "RESULT_DETAILS";
    static constexpr const char* SCREEN_ADD_CHILD = "ADD_CHILD";
    static constexpr const char* SCREEN_MY_SUBSCRIPTIONS = "MY_SUBSCRIPTIONS";
    static constexpr const char* SCREEN_SETTINGS = "SETTINGS";
    static constexpr const char* SCREEN_EXPLANATION = "EXPLANATION";
    static constexpr const char* SCREEN_FORGOT_PASSWORD = "FORGOT_PASSWORD";
    static constexpr const char* SCREEN_COUPON_CREATE = "COUPON_CREATE";
};

} // namespace kwibo
