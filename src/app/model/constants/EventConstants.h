/*
 * Names the messages of the event bus as strings, which a VanillaEvent takes as its type. Seven
 * requests come as triplets: the bare name asks for the work, and its _SUCCESS or _FAILED form
 * reports how it ended. CHANGE_SCREEN, BACK_SCREEN, TOGGLE_SIDE_MENU and LANGUAGE_RELOADED stand
 * alone, with no outcome pair.
 */
#pragma once

namespace kwibo {

// The bus event types. Each value is its constant's name; the request types
// run a command, the _SUCCESS and _FAILED types end a request (the _FAILED
// ones carry a WebServiceResultVO).
class EventConstants {
public:
    // The constants are character pointers, so compare a type with them by content, as std::string
    // does; == between two pointers compares addresses.
    static constexpr const char* CHANGE_SCREEN = "CHANGE_SCREEN";
    static constexpr const char* BACK_SCREEN = "BACK_SCREEN";
    static constexpr const char* TOGGLE_SIDE_MENU = "TOGGLE_SIDE_MENU";
    // ScreenConstants::SCREEN_LOGIN and GAConstants::EVT_LOGIN hold the same text but name a
    // screen and an analytics action, so use the constant of the right class.
    static constexpr const char* LOGIN = "LOGIN";
    static constexpr const char* LOGIN_SUCCESS = "LOGIN_SUCCESS";
    static constexpr const char* LOGIN_FAILED = "LOGIN_FAILED";
    static constexpr const char* LOGOUT = "LOGOUT";
    static constexpr const char* LOGOUT_SUCCESS = "LOGOUT_SUCCESS";
    static constexpr const char* LOGOUT_FAILED = "LOGOUT_FAILED";
    static constexpr const char* VERSION_CHECK = "VERSION_CHECK";
    static constexpr const char* VERSION_CHECK_SUCCESS = "VERSION_CHECK_SUCCESS";
    static constexpr const char* VERSION_CHECK_FAILED = "VERSION_CHECK_FAILED";
    static constexpr const char* REQUEST_CHILDREN = "REQUEST_CHILDREN";
    static constexpr const char* REQUEST_CHILDREN_SUCCESS = "REQUEST_CHILDREN_SUCCESS";
    static constexpr const char* REQUEST_CHILDREN_FAILED = "REQUEST_CHILDREN_FAILED";
    static constexpr const char* REQUEST_CATEGORIES = "REQUEST_CATEGORIES";
    static constexpr const char* REQUEST_CATEGORIES_SUCCESS = "REQUEST_CATEGORIES_SUCCESS";
    static constexpr const char* REQUEST_CATEGORIES_FAILED = "REQUEST_CATEGORIES_FAILED";
    static constexpr const char* REQUEST_RESULTS = "REQUEST_RESULTS";
    static constexpr const char* REQUEST_RESULTS_SUCCESS = "REQUEST_RESULTS_SUCCESS";
    static constexpr const char* REQUEST_RESULTS_FAILED = "REQUEST_RESULTS_FAILED";
    static constexpr const char* SUBMIT_REWARD = "SUBMIT_REWARD";
    static constexpr const char* SUBMIT_REWARD_SUCCESS = "SUBMIT_REWARD_SUCCESS";
    static constexpr const char* SUBMIT_REWARD_FAILED = "SUBMIT_REWARD_FAILED";
    static constexpr const char* LANGUAGE_RELOADED = "LANGUAGE_RELOADED";
};

} // namespace kwibo
