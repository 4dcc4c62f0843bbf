/*
 * Holds the lookup keys of the locale table as compile-time strings, and the same keys again as
 * one array. A key must equal the first field of its record in the market's file exactly, because
 * Globals stores that field as read and the map compares whole strings. Callers hand a constant to
 * Loc(), as LoginView does for its labels; a key without a text shows in brackets. A new key needs
 * its constant, an entry in ALL_KEYS and a larger array size: too many entries do not compile,
 * while too few leave empty views at the end.
 */
#pragma once

#include <array>
#include <string_view>

namespace kwibo {

// The keys of the locale files; each value is its constant's name. Some keys
// are carried by the files but looked up nowhere (CHANGE_COUNTRY, ADD_CHILD,
// ALERT_NO_MESSAGE, WEBSERVICE_CONNECTION_FAILED, SOUND_AND_EFFECTS).
class LocaleKeyConstants {
public:
    // Serves twice: as the login button's label and as the title of the new login screen after a
    // market change, where it is still read from the table of the market being left.
    static constexpr const char* LOGIN = "LOGIN";
    // Spelled with an E, unlike MY_KWIBO and ABOUT_KWIBO. The files' records must carry this same
    // spelling, or the explanation button shows the bracketed key.
    static constexpr const char* WHAT_IS_KWEBO = "WHAT_IS_KWEBO";
    static constexpr const char* FORGOT_PASSWORD = "FORGOT_PASSWORD";
    // Title of the screen that the FORGOT_PASSWORD label on the login screen leads to, so the two
    // texts can differ.
    static constexpr const char* FORGOT_PASSWORD_TITLE = "FORGOT_PASSWORD_TITLE";
    // The prompt of the input field; the remembered name is stored under
    // StoreKeyConstants::USERNAME instead.
    static constexpr const char* USER_NAME = "USER_NAME";
    static constexpr const char* PASSWORD = "PASSWORD";
    static constexpr const char* CHANGE_COUNTRY = "CHANGE_COUNTRY";
    static constexpr const char* MY_CHILDREN = "MY_CHILDREN";
    static constexpr const char* MY_KWIBO = "MY_KWIBO";
    static constexpr const char* ADD_CHILD = "ADD_CHILD";
    static constexpr const char* MY_SUBSCRIPTIONS = "MY_SUBSCRIPTIONS";
    static constexpr const char* SETTINGS = "SETTINGS";
    // LoginMediator passes it as the explanation screen's title, although the button that opens
    // that screen is labelled with WHAT_IS_KWEBO.
    static constexpr const char* ABOUT_KWIBO = "ABOUT_KWIBO";
    static constexpr const char* LOGOUT = "LOGOUT";
    static constexpr const char* PAST_7_DAYS = "PAST_7_DAYS";
    static constexpr const char* QUESTIONS = "QUESTIONS";
    static constexpr const char* CORRECT = "CORRECT";
    static constexpr const char* MINUTES = "MINUTES";
    static constexpr const char* VIEWED = "VIEWED";
    static constexpr const char* COUPON_TITLE = "COUPON_TITLE";
    static constexpr const char* SEND_COUPON = "SEND_COUPON";
    static constexpr const char* COUPON_SENT = "COUPON_SENT";
    static constexpr const char* PERSONAL_MESSAGE = "PERSONAL_MESSAGE";
    static constexpr const char* ALERT_NO_REWARD = "ALERT_NO_REWARD";
    static constexpr const char* ALERT_NO_MESSAGE = "ALERT_NO_MESSAGE";
    static constexpr const char* COUPON_REWARD_1 = "COUPON_REWARD_1";
    static constexpr const char* COUPON_REWARD_2 = "COUPON_REWARD_2";
    static constexpr const char* COUPON_REWARD_3 = "COUPON_REWARD_3";
    static constexpr const char* COUPON_REWARD_4 = "COUPON_REWARD_4";
    static constexpr const char* COUPON_REWARD_5 = "COUPON_REWARD_5";
    static constexpr const char* COUPON_REWARD_6 = "COUPON_REWARD_6";
    static constexpr const char* COUPON_REWARD_7 = "COUPON_REWARD_7";
    static constexpr const char* COUPON_REWARD_8 = "COUPON_REWARD_8";
    // The login screen's fallback when a failed reply has no message or an empty one.
    static constexpr const char* WEBSERVICE_FAILED = "WEBSERVICE_FAILED";
    static constexpr const char* WEBSERVICE_CONNECTION_FAILED = "WEBSERVICE_CONNECTION_FAILED";
    static constexpr const char* PUSH_MESSAGES = "PUSH_MESSAGES";
    static constexpr const char* SOUND_AND_EFFECTS = "SOUND_AND_EFFECTS";
    static constexpr const char* DIALOG_SEND = "DIALOG_SEND";
    // Label of the OK button in the forced-update dialog, next to DIALOG_CANCEL.
    static constexpr const char* DIALOG_DOWNLOAD = "DIALOG_DOWNLOAD";
    static constexpr const char* DIALOG_CANCEL = "DIALOG_CANCEL";
    static constexpr const char* RATING_MESSAGE = "RATING_MESSAGE";
    static constexpr const char* RATING_YES = "RATING_YES";
    static constexpr const char* RATING_NO = "RATING_NO";
    static constexpr const char* RATING_LATER = "RATING_LATER";
    static constexpr const char* TIP_METER_1 = "TIP_METER_1";
    static constexpr const char* TIP_METER_2 = "TIP_METER_2";
    static constexpr const char* TIP_METER_3 = "TIP_METER_3";
    static constexpr const char* TIP_SIDE_MENU_1 = "TIP_SIDE_MENU_1";
    static constexpr const char* TIP_COUPON_1 = "TIP_COUPON_1";
    static constexpr const char* TIP_CATEGORIES_1 = "TIP_CATEGORIES_1";
    static constexpr const char* TIP_RESULTS_ALONE_1 = "TIP_RESULTS_ALONE_1";
    static constexpr const char* TIP_RESULTS_WITH_OTHERS_1 = "TIP_RESULTS_WITH_OTHERS_1";

    // Every key above, in file order.
    static constexpr std::array<std::string_view, 52> ALL_KEYS = {
        LOGIN,
        WHAT_IS_KWEBO,
        FORGOT_PASSWORD,
        FORGOT_PASSWORD_TITLE,
        USER_NAME,
        PASSWORD,
        CHANGE_COUNTRY,
        MY_CHILDREN,
        MY_KWIBO,
        ADD_CHILD,
        MY_SUBSCRIPTIONS,
        SETTINGS,
        ABOUT_KWIBO,
        LOGOUT,
        PAST_7_DAYS,
        QUESTIONS,
        CORRECT,
        MINUTES,
        VIEWED,
        COUPON_TITLE,
        SEND_COUPON,
        COUPON_SENT,
        PERSONAL_MESSAGE,
        ALERT_NO_REWARD,
        ALERT_NO_MESSAGE,
        COUPON_REWARD_1,
        COUPON_REWARD_2,
        COUPON_REWARD_3,
        COUPON_REWARD_4,
        COUPON_REWARD_5,
        COUPON_REWARD_6,
        COUPON_REWARD_7,
        COUPON_REWARD_8,
        WEBSERVICE_FAILED,
        WEBSERVICE_CONNECTION_FAILED,
        PUSH_MESSAGES,
        SOUND_AND_EFFECTS,
        DIALOG_SEND,
        DIALOG_DOWNLOAD,
        DIALOG_CANCEL,
        RATING_MESSAGE,
        RATING_YES,
        RATING_NO,
        RATING_LATER,
        TIP_METER_1,
        TIP_METER_2,
        TIP_METER_3,
        TIP_SIDE_MENU_1,
        TIP_COUPON_1,
        TIP_CATEGORIES_1,
        TIP_RESULTS_ALONE_1,
        TIP_RESULTS_WITH_OTHERS_1,
    };
};

} // namespace kwibo
