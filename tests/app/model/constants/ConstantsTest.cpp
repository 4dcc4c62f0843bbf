/*
 * Pins the texts of the app's constants, so that a changed value shows up as a failed test. The
 * vocabulary tests build tables of name and value pairs with KWIBO_ENTRY and hand them to
 * expectValuesAreNames. Locale keys are walked through their own list instead, and a sample of
 * named constants is then compared with that list. The build settings are matched against patterns
 * or fixed values. Apart from the navigation bar size, which follows the current screen metrics,
 * the tests read constants only and need no set-up.
 */
#include "app/model/constants/Constants.h"
#include "app/model/constants/EventConstants.h"
#include "app/model/constants/GAConstants.h"
#include "app/model/constants/LayoutConstants.h"
#include "app/model/constants/ReviewConstants.h"
#include "app/model/constants/ScreenConstants.h"
#include "app/model/constants/StoreKeyConstants.h"
#include "app/view/locale/LocaleKeyConstants.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace kwibo {
namespace {

using NameValue = std::pair<std::string, std::string>;

// #name turns the constant's identifier into text and cls::name reads its value, so the two halves
// of a pair come from one spelling. A name that the class doesn't have fails to compile.
#define KWIBO_ENTRY(cls, name)                                                                                         \
    NameValue                                                                                                          \
    {                                                                                                                  \
#name, cls::name                                                                                               \
    }

// Checks each pair by putting the prefix before the value and comparing with the name: with
// "SCREEN_", the value "METER" must belong to SCREEN_METER. The values are also collected in a
// set, to catch two entries that share one text. Failures are EXPECTs, so one call reports every
// bad entry.
void expectValuesAreNames(const std::vector<NameValue>& entries, const std::string& prefix = "")
{
    std::set<std::string> values;
    for (const auto& [name, value] : entries) {
        EXPECT_EQ(prefix + value, name);
        // insert gives false in second when the value is already in the set, either because an
        // entry is listed twice or because two constants hold the same text.
        EXPECT_TRUE(values.insert(value).second) << "duplicate " << value;
    }
}

TEST(VocabularyTest, EventTypesEqualTheirNames)
{
    const std::vector<NameValue> types = {
        KWIBO_ENTRY(EventConstants, CHANGE_SCREEN),
        KWIBO_ENTRY(EventConstants, BACK_SCREEN),
        KWIBO_ENTRY(EventConstants, TOGGLE_SIDE_MENU),
        KWIBO_ENTRY(EventConstants, LOGIN),
        KWIBO_ENTRY(EventConstants, LOGIN_SUCCESS),
        KWIBO_ENTRY(EventConstants, LOGIN_FAILED),
        KWIBO_ENTRY(EventConstants, LOGOUT),
        KWIBO_ENTRY(EventConstants, LOGOUT_SUCCESS),
        KWIBO_ENTRY(EventConstants, LOGOUT_FAILED),
        KWIBO_ENTRY(EventConstants, VERSION_CHECK),
        KWIBO_ENTRY(EventConstants, VERSION_CHECK_SUCCESS),
        KWIBO_ENTRY(EventConstants, VERSION_CHECK_FAILED),
        KWIBO_ENTRY(EventConstants, REQUEST_CHILDREN),
        KWIBO_ENTRY(EventConstants, REQUEST_CHILDREN_SUCCESS),
        KWIBO_ENTRY(EventConstants, REQUEST_CHILDREN_FAILED),
        KWIBO_ENTRY(EventConstants, REQUEST_CATEGORIES),
        KWIBO_ENTRY(EventConstants, REQUEST_CATEGORIES_SUCCESS),
        KWIBO_ENTRY(EventConstants, REQUEST_CATEGORIES_FAILED),
        KWIBO_ENTRY(EventConstants, REQUEST_RESULTS),
        KWIBO_ENTRY(EventConstants, REQUEST_RESULTS_SUCCESS),
        KWIBO_ENTRY(EventConstants, REQUEST_RESULTS_FAILED),
        KWIBO_ENTRY(EventConstants, SUBMIT_REWARD),
        KWIBO_ENTRY(EventConstants, SUBMIT_REWARD_SUCCESS),
        KWIBO_ENTRY(EventConstants, SUBMIT_REWARD_FAILED),
        KWIBO_ENTRY(EventConstants, LANGUAGE_RELOADED),
    };
    // The count guards the table above, so a row can't be dropped unnoticed. A new event type
    // needs its own row and a higher number here.
    EXPECT_EQ(types.size(), 25u);
    expectValuesAreNames(types);
}

TEST(VocabularyTest, ScreenIdsAreTheirNamesWithoutPrefix)
{
    const std::vector<NameValue> ids = {
        KWIBO_ENTRY(ScreenConstants, SCREEN_LOGIN),
        KWIBO_ENTRY(ScreenConstants, SCREEN_METER),
        KWIBO_ENTRY(ScreenConstants, SCREEN_CATEGORIES),
        KWIBO_ENTRY(ScreenConstants, SCREEN_RESULTS),
        KWIBO_ENTRY(ScreenConstants, SCREEN_RESULT_DETAILS),
        KWIBO_ENTRY(ScreenConstants, SCREEN_ADD_CHILD),
        KWIBO_ENTRY(ScreenConstants, SCREEN_MY_SUBSCRIPTIONS),
        KWIBO_ENTRY(ScreenConstants, SCREEN_SETTINGS),
        KWIBO_ENTRY(ScreenConstants, SCREEN_EXPLANATION),
        KWIBO_ENTRY(ScreenConstants, SCREEN_FORGOT_PASSWORD),
        KWIBO_ENTRY(ScreenConstants, SCREEN_COUPON_CREATE),
    };
    EXPECT_EQ(ids.size(), 11u);
    // The values lack the prefix that the names carry, so it is passed in and put back before the
    // comparison.
    expectValuesAreNames(ids, "SCREEN_");
}

TEST(VocabularyTest, StoreKeysEqualTheirNames)
{
    // A store key is the name under which a value is saved, as COUNTRY is for the market. Changing
    // such a text would leave values that are already saved under the old key, where the app no
    // longer looks.
    const std::vector<NameValue> keys = {
        KWIBO_ENTRY(StoreKeyConstants, USERNAME),
        KWIBO_ENTRY(StoreKeyConstants, PASSWORD),
        KWIBO_ENTRY(StoreKeyConstants, EXPLICIT_LOGOUT),
        KWIBO_ENTRY(StoreKeyConstants, DISABLE_PUSH_FORCED),
        KWIBO_ENTRY(StoreKeyConstants, COUNTRY),
        KWIBO_ENTRY(StoreKeyConstants, RATING),
        KWIBO_ENTRY(StoreKeyConstants, FIRST_RUN_METER),
        KWIBO_ENTRY(StoreKeyConstants, FIRST_RUN_COUPON),
        KWIBO_ENTRY(StoreKeyConstants, FIRST_RUN_SIDE_MENU),
        KWIBO_ENTRY(StoreKeyConstants, FIRST_RUN_CATEGORIES),
        KWIBO_ENTRY(StoreKeyConstants, FIRST_RUN_RESULTS_ALONE),
        KWIBO_ENTRY(StoreKeyConstants, FIRST_RUN_RESULTS_WITH_OTHERS),
    };
    EXPECT_EQ(keys.size(), 12u);
    expectValuesAreNames(keys);
}

TEST(VocabularyTest, LocaleKeysEqualTheirNamesAndAreAllListed)
{
    // Holds the distinct keys of ALL_KEYS. It serves the duplicate check and the count, and later
    // shows whether the sampled constants are in the list.
    std::set<std::string> listed;
    for (const auto key : LocaleKeyConstants::ALL_KEYS) {
        EXPECT_TRUE(listed.insert(std::string(key)).second) << "duplicate " << key;
        // regex_match has to cover the whole key, so one lower-case letter, space or hyphen fails
        // it, and so does an empty key.
        EXPECT_TRUE(std::regex_match(std::string(key), std::regex("[A-Z0-9_]+"))) << key;
    }
    EXPECT_EQ(listed.size(), 52u);
    // A sample of named constants against the list, spelling included.
    const std::vector<NameValue> sample = {
        KWIBO_ENTRY(LocaleKeyConstants, LOGIN),           KWIBO_ENTRY(LocaleKeyConstants, WHAT_IS_KWEBO),
        KWIBO_ENTRY(LocaleKeyConstants, PAST_7_DAYS),     KWIBO_ENTRY(LocaleKeyConstants, WEBSERVICE_FAILED),
        KWIBO_ENTRY(LocaleKeyConstants, COUPON_REWARD_8), KWIBO_ENTRY(LocaleKeyConstants, TIP_RESULTS_WITH_OTHERS_1),
    };
    // The two checks work together: here a constant must equal its own name, and below that text
    // must be in the list. A key misspelt in only one of the two places is caught.
    expectValuesAreNames(sample);
    for (const auto& entry : sample) {
        EXPECT_TRUE(listed.contains(entry.second));
    }
}

TEST(BuildSettingsTest, AnalyticsPropertiesShareOneAccountAndPassTheClientsCheck)
{
    // Group 1 is the eight-digit part, which has to be the same in all three keys. Group 2 is the
    // number at the end, which tells the three apart.
    const std::regex property("UA-([0-9]{8})-([0-9]{1,4})");
    std::smatch nl, us, pl;
    // An smatch keeps iterators into the string it was matched on, so the keys are copied into
    // named strings that live until the groups are read.
    const std::string nlKey = GAConstants::SESSION_KEY_PRODUCTION_NL;
    const std::string usKey = GAConstants::SESSION_KEY_PRODUCTION_US;
    const std::string plKey = GAConstants::SESSION_KEY_PRODUCTION_PL;
    // ASSERT and not EXPECT, because the groups compared below mean something only after a match.
    ASSERT_TRUE(std::regex_match(nlKey, nl, property)) << nlKey;
    ASSERT_TRUE(std::regex_match(usKey, us, property)) << usKey;
    ASSERT_TRUE(std::regex_match(plKey, pl, property)) << plKey;
    EXPECT_EQ(nl[1], us[1]);
    EXPECT_EQ(nl[1], pl[1]);
    EXPECT_EQ(nl[2], "1");
    EXPECT_EQ(us[2], "3");
    EXPECT_EQ(pl[2], "6");
}

TEST(BuildSettingsTest, PushKeysAreFortyLettersAndDigitsExceptPoland)
{
    // The pattern has to match the whole string, so 39 or 41 characters fail as well as a
    // character that is neither letter nor digit.
    const std::regex key("[A-Za-z0-9]{40}");
    for (const char* value :
         {Constants::PARSE_APPLICATION_ID_PRODUCTION_NL, Constants::PARSE_CLIENT_KEY_PRODUCTION_NL,
          Constants::PARSE_APPLICATION_ID_PRODUCTION_US, Constants::PARSE_CLIENT_KEY_PRODUCTION_US}) {
        EXPECT_TRUE(std::regex_match(std::string(value), key)) << value;
    }
    EXPECT_STREQ(Constants::PARSE_APPLICATION_ID_PRODUCTION_PL, "");
    EXPECT_STREQ(Constants::PARSE_CLIENT_KEY_PRODUCTION_PL, "");
}

TEST(BuildSettingsTest, StoreLinksHaveTheStoresForms)
{
    // The host is left open by [^/]+, while the path and the id parameter are fixed. The question
    // mark is escaped twice, once for C++ and once for the regex, where a bare one would make the
    // character before it optional.
    EXPECT_TRUE(std::regex_match(std::string(ReviewConstants::REVIEW_GOOGLE),
                                 std::regex("https://[^/]+/store/apps/details\\?id=[A-Za-z0-9._]+")))
        << ReviewConstants::REVIEW_GOOGLE;
    // Here the path must start with /nl/app/, followed by one free segment and then id with digits
    // only. The mt=8 parameter has to be the end of the link.
    EXPECT_TRUE(std::regex_match(std::string(ReviewConstants::REVIEW_APPLE),
                                 std::regex("https://[^/]+/nl/app/[^/]+/id[0-9]+\\?mt=8")))
        << ReviewConstants::REVIEW_APPLE;
}

TEST(BuildSettingsTest, FixedValues)
{
    // EXPECT_STREQ compares the characters. EXPECT_EQ on two char pointers would compare
    // addresses.
    EXPECT_STREQ(Constants::PARSE_CHANNEL_PREFIX, "user_");
    EXPECT_EQ(Constants::DEFAULT_CACHE_TIME, 3600);
    EXPECT_STREQ(GAConstants::PREFIX, "/APP");
    EXPECT_STREQ(GAConstants::SIDEMENU, "/APP/SIDEMENU");
    // The size is a function of the applied screen: 50 holds for the 320 x 480 design screen but
    // would be 55 at 480 x 800. That is why ScreenMetricsTest puts the design screen back after
    // each of its tests.
    EXPECT_EQ(LayoutConstants::navBarSize(), 50);
}

} // namespace
} // namespace kwibo
