// The locale keys in file order, with their section and the text of the
// English file exactly as it is written there (escapes and trailing blanks
// included).
#pragma once

#include <array>
#include <string_view>

namespace kwibo::test {

// Holds the expected content of the locale files as compile-time tables: the section headings and,
// for each key, its section, its name and its English text. The order check walks kLocaleKeys from
// front to back and expects a new heading wherever the section differs from that of the row
// before, so rows of one section must stay together. Row order counts as much as row content. The
// views point at string literals and stay valid for the whole run.
struct LocaleKey {
    // Written without the ";" that ends the heading in the file; the order check appends it before
    // comparing.
    std::string_view section;
    std::string_view key;
    // Compared with the raw text after the ";", so the blank at the end of "Send message to "
    // counts. The doubled backslash before an n stands for two characters in the file, a backslash
    // and an n, not for a line break.
    std::string_view english;
};

// The order check takes front() as the section already open, because the header is expected up
// front. The first entry must therefore match the section of the first key row, or a second
// heading would be expected before any key.
inline constexpr std::array<std::string_view, 10> kLocaleSections = {
    "SECTION LOGIN",      "SECTION SIDE MENU", "SECTION CATEGORIES", "SECTION COUPON", "SECTION COUPON REWARDS",
    "SECTION WEBSERVICE", "SECTION SETTINGS",  "SECTION POPUP",      "SECTION RATING", "SECTION TIPS",
};

// The row count is tied to the count of 70 records after the header: 52 keys plus a ";" record and
// a heading for each of the 9 later sections, 52 + 18 = 70. A new key changes both numbers. With a
// size of 53 and only 52 rows the array would still compile, ending in a row of empty views.
inline constexpr std::array<LocaleKey, 52> kLocaleKeys = {{
    {"SECTION LOGIN", "LOGIN", "Log in"},
    {"SECTION LOGIN", "WHAT_IS_KWEBO", "What is Kwibo?"},
    {"SECTION LOGIN", "FORGOT_PASSWORD", "Forgot your password?"},
    {"SECTION LOGIN", "FORGOT_PASSWORD_TITLE", "Password"},
    {"SECTION LOGIN", "USER_NAME", "Username"},
    {"SECTION LOGIN", "PASSWORD", "Password"},
    {"SECTION LOGIN", "CHANGE_COUNTRY", "Wijzig Land of Regio"},
    {"SECTION SIDE MENU", "MY_CHILDREN", "My children"},
    {"SECTION SIDE MENU", "MY_KWIBO", "My Kwibo"},
    {"SECTION SIDE MENU", "ADD_CHILD", "Add child"},
    {"SECTION SIDE MENU", "MY_SUBSCRIPTIONS", "My subscriptions"},
    {"SECTION SIDE MENU", "SETTINGS", "Settings"},
    {"SECTION SIDE MENU", "ABOUT_KWIBO", "About Kwibo"},
    {"SECTION SIDE MENU", "LOGOUT", "Log out"},
    {"SECTION CATEGORIES", "PAST_7_DAYS", "The past 7 days..."},
    {"SECTION CATEGORIES", "QUESTIONS", "Questions"},
    {"SECTION CATEGORIES", "CORRECT", "Correct"},
    {"SECTION CATEGORIES", "MINUTES", "Minutes"},
    {"SECTION CATEGORIES", "VIEWED", "Viewed"},
    {"SECTION COUPON", "COUPON_TITLE", "Encourage"},
    {"SECTION COUPON", "SEND_COUPON", "Send message to "},
    {"SECTION COUPON", "COUPON_SENT", "Your message has been sent to  "},
    {"SECTION COUPON", "PERSONAL_MESSAGE", "Type your personal message"},
    {"SECTION COUPON", "ALERT_NO_REWARD", "You have not chosen a reward yet. Sending a coupon requires a reward."},
    {"SECTION COUPON", "ALERT_NO_MESSAGE", "You have not inserted a message yet. Sending a coupon requires a message."},
    {"SECTION COUPON REWARDS", "COUPON_REWARD_1", "Choose encouragement/reward"},
    {"SECTION COUPON REWARDS", "COUPON_REWARD_2", "I'm proud of you!"},
    {"SECTION COUPON REWARDS", "COUPON_REWARD_3", "You are doing great at Kwibo!"},
    {"SECTION COUPON REWARDS", "COUPON_REWARD_4", "Keep on going!"},
    {"SECTION COUPON REWARDS", "COUPON_REWARD_5", "Extra reading story"},
    {"SECTION COUPON REWARDS", "COUPON_REWARD_6", "Choose what's for dinner tonight"},
    {"SECTION COUPON REWARDS", "COUPON_REWARD_7", "Fifteen minutes extra playtime"},
    {"SECTION COUPON REWARDS", "COUPON_REWARD_8", "No encouragement/reward"},
    {"SECTION WEBSERVICE", "WEBSERVICE_FAILED", "Processing your information failed. Please try again later."},
    {"SECTION WEBSERVICE", "WEBSERVICE_CONNECTION_FAILED", "Connection failed. Please try again later."},
    {"SECTION SETTINGS", "PUSH_MESSAGES", "Push messages"},
    {"SECTION SETTINGS", "SOUND_AND_EFFECTS", "Sounds and effects"},
    {"SECTION POPUP", "DIALOG_SEND", "send"},
    {"SECTION POPUP", "DIALOG_DOWNLOAD", "download"},
    {"SECTION POPUP", "DIALOG_CANCEL", "cancel"},
    {"SECTION RATING", "RATING_MESSAGE", "Are you satisfied with the Ordavel App? Rate us in the App Store!"},
    {"SECTION RATING", "RATING_YES", "Yes!"},
    {"SECTION RATING", "RATING_NO", "No, thanks"},
    {"SECTION RATING", "RATING_LATER", "Maybe later"},
    {"SECTION TIPS", "TIP_METER_1", "How many times did your child practice in the last 7 days?"},
    {"SECTION TIPS", "TIP_METER_2", "Check your child\u2019s progress"},
    {"SECTION TIPS", "TIP_METER_3", "Encourage your child"},
    {"SECTION TIPS", "TIP_SIDE_MENU_1", "Observe your child\u2019s activity"},
    {"SECTION TIPS", "TIP_COUPON_1",
     "Show your involvement with an encouragement.\\n\\nThis message is displayed next time your child logs in to "
     "Kwibo."},
    {"SECTION TIPS", "TIP_CATEGORIES_1",
     "This is the activity of the past 7 days\\n\\nOn Kwibo your child can play alone or against others.\\n\\nNext to "
     "insightful quizzes Kwibo offers explanatory movies and insightful games."},
    {"SECTION TIPS", "TIP_RESULTS_ALONE_1",
     "Results per subject of the past 7 days are shown here.\\n\\nNote that only results from singeplayer quizzes are "
     "displayed\\n\\nThese quizzes offer focused practice."},
    {"SECTION TIPS", "TIP_RESULTS_WITH_OTHERS_1",
     "This is the activity of the past 7 days\\n\\nNote that only results from multiplayer quizzes are "
     "displayed\\n\\nThese quizzes focus on competition."},
}};

} // namespace kwibo::test
