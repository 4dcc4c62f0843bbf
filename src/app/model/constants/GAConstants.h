#pragma once

namespace kwibo {

// The analytics vocabulary: one property per market (us also for any other
// market), the page-path root, the side menu's event category and the event
// actions.
class GAConstants {
public:
    static const char* const SESSION_KEY_PRODUCTION_NL;
    static const char* const SESSION_KEY_PRODUCTION_US;
    static const char* const SESSION_KEY_PRODUCTION_PL;

    static constexpr const char* PREFIX = "/APP";
    static constexpr const char* SIDEMENU = "/APP/SIDEMENU";

    static constexpr const char* EVT_SWITCH_USER = "SWITCH_USER";
    static constexpr const char* EVT_LOGIN = "LOGIN";
    static constexpr const char* EVT_LOGOUT = "LOGOUT";
    static constexpr const char* EVT_REWARD_SENT = "REWARD_SENT";
};

} // namespace kwibo
