/*
 * Pins down how JSON replies become typed result objects, from loose scalar conversions up to
 * whole replies. Text first goes through decode(), then one parse method reads the status and
 * message and, if the status is 0, the data that belongs to that call. A non-zero status gives a
 * result without data, while a reply of the wrong shape gives a null pointer. Most tests are
 * tables of JSON text and expected values, with the text or a row name printed on failure.
 */
#include "app/model/service/WebServiceParser.h"

#include "platform/debug/DebugCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace kwibo {
namespace {

using nlohmann::json;

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. Text that fails to
// decode marks the test as failed and continues as a JSON null.
json reply(const char* text)
{
    auto decoded = IWebServiceParser::decode(text);
    EXPECT_TRUE(decoded.has_value()) << text;
    return decoded.value_or(json());
}

TEST(WebServiceParserTest, ToInt)
{
    struct Row {
        const char* value;
        std::int32_t expected;
    };
    // Numbers are cut toward zero and then wrapped to 32 signed bits: 4294967297 - 4294967296 = 1,
    // and 2147483648 becomes -2147483648. Strings are read as decimal numbers with outer spaces
    // allowed, so " 12 " gives 12, but hexadecimal, "Infinity" or a second number gives 0. Null,
    // arrays and objects give 0 as well, even an array holding one number.
    const std::vector<Row> rows = {
        {"5", 5},
        {"2.9", 2},
        {"-2.9", -2},
        {"1e3", 1000},
        {"4294967297", 1},
        {"2147483648", -2147483648},
        {"18446744073709551615", 0}, // 2^64 after the trip through double
        {"\"2\"", 2},
        {"\" 12 \"", 12},
        {"\"-7.5\"", -7},
        {"\"1e2\"", 100},
        {"\"\"", 0},
        {"\"abc\"", 0},
        {"\"0x10\"", 0},
        {"\"1 2\"", 0},
        {"\"Infinity\"", 0},
        {"true", 1},
        {"false", 0},
        {"null", 0},
        {"[1]", 0},
        {"{}", 0},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(WebServiceParser::toInt(reply(row.value)), row.expected) << row.value;
    }
}

TEST(WebServiceParserTest, ToText)
{
    struct Row {
        const char* value;
        std::optional<std::string> expected;
    };
    // An empty string stays a present, empty text, whereas null, arrays and objects have no text
    // at all. Whole numbers lose their fraction, so 5.0 gives "5", and negative zero loses its
    // sign.
    const std::vector<Row> rows = {
        {"\"abc\"", "abc"}, {"\"\"", ""},       {"\"Zażółć\"", "Zażółć"}, {"5", "5"},           {"-12", "-12"},
        {"2.5", "2.5"},     {"5.0", "5"},       {"1e21", "1e+21"},        {"-0.0", "0"},        {"0.1", "0.1"},
        {"true", "true"},   {"false", "false"}, {"null", std::nullopt},   {"[]", std::nullopt}, {"{}", std::nullopt},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(WebServiceParser::toText(reply(row.value)), row.expected) << row.value;
    }
}

TEST(WebServiceParserTest, ToBoolean)
{
    struct Row {
        const char* value;
        bool expected;
    };
    // Strings count by being non-empty, not by what they say, so "false" and "0" are both true.
    // Numbers are true unless they equal zero, and arrays and objects are true even when empty.
    const std::vector<Row> rows = {
        {"true", true},  {"false", false}, {"0", false},  {"0.0", false},  {"-0.0", false},
        {"2", true},     {"-1", true},     {"0.5", true}, {"\"\"", false}, {"\"false\"", true},
        {"\"0\"", true}, {"null", false},  {"[]", true},  {"{}", true},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(WebServiceParser::toBoolean(reply(row.value)), row.expected) << row.value;
    }
}

TEST(WebServiceParserTest, EnvelopeStatusAndMessage)
{
    const WebServiceParser parser;
    struct Row {
        const char* text;
        std::int32_t status;
        std::optional<std::string> message;
    };
    // A missing status reads as 0, which is success, so the misspelt "StatusCode":3 also gives 0.
    // Both fields use the loose conversions: 2.9 becomes 2, " 0 " becomes 0, and the number 17
    // becomes the message "17".
    const std::vector<Row> rows = {
        {R"({"statusCode":0,"statusMessage":"OK"})", 0, "OK"},
        {R"({"statusCode":2.9,"statusMessage":"Session expired"})", 2, "Session expired"},
        {R"({"statusCode":"2"})", 2, std::nullopt},
        {R"({"statusCode":" 0 ","statusMessage":17})", 0, "17"},
        {R"({"StatusCode":3})", 0, std::nullopt}, // keys compare with case
        {R"({})", 0, std::nullopt},
    };
    for (const auto& row : rows) {
        // Logout is used here because it adds no data of its own, which leaves just the status and
        // the message to compare.
        const auto result = parser.parseLogoutResult(reply(row.text));
        ASSERT_NE(result, nullptr) << row.text;
        EXPECT_EQ(result->status, row.status) << row.text;
        EXPECT_EQ(result->message, row.message) << row.text;
        EXPECT_TRUE(std::holds_alternative<std::monostate>(result->data));
        EXPECT_EQ(result->childID, 0);
    }
}

TEST(WebServiceParserTest, Login)
{
    const WebServiceParser parser;
    auto result = parser.parseLoginResult(reply(R"({"statusCode":0,"statusMessage":"","userId":1234})"));
    ASSERT_NE(result, nullptr);
    const auto* account = result->dataAs<std::shared_ptr<AccountVO>>();
    ASSERT_NE(account, nullptr);
    EXPECT_EQ((*account)->id, 1234);
    // The reply supplies only the id; the credentials stay unset in the parsed account even after
    // a successful login.
    EXPECT_EQ((*account)->username, std::nullopt);
    EXPECT_EQ((*account)->password, std::nullopt);

    // No statusCode is a success; no userId gives the id 0.
    result = parser.parseLoginResult(reply(R"({})"));
    ASSERT_NE(result, nullptr);
    ASSERT_NE(result->dataAs<std::shared_ptr<AccountVO>>(), nullptr);
    EXPECT_EQ((*result->dataAs<std::shared_ptr<AccountVO>>())->id, 0);

    // With status 1 the userId of 5 is not turned into an account, so callers must check the
    // status or the data before they use one.
    result = parser.parseLoginResult(reply(R"({"statusCode":1,"statusMessage":"Wrong password","userId":5})"));
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->status, 1);
    EXPECT_EQ(result->message, "Wrong password");
    EXPECT_TRUE(std::holds_alternative<std::monostate>(result->data));
}

TEST(WebServiceParserTest, VersionCheck)
{
    const WebServiceParser parser;
    struct Row {
        const char* text;
        bool forceUpdate;
    };
    // The flag follows the loose boolean rule, so the string "false" forces an update while the
    // number 0 does not.
    const std::vector<Row> rows = {
        {R"({"statusCode":0,"forceUpdate":true,"message":"Update","url":"https://example.invalid/app"})", true},
        {R"({"statusCode":0,"forceUpdate":false,"message":"Update","url":"https://example.invalid/app"})", false},
        {R"({"statusCode":0,"forceUpdate":"false","message":"Update","url":"https://example.invalid/app"})", true},
        {R"({"statusCode":0,"forceUpdate":0,"message":"Update","url":"https://example.invalid/app"})", false},
    };
    for (const auto& row : rows) {
        const auto result = parser.parseVersionCheckResult(reply(row.text));
        ASSERT_NE(result, nullptr);
        const auto* answer = result->dataAs<std::shared_ptr<VersionCheckVO>>();
        ASSERT_NE(answer, nullptr) << row.text;
        EXPECT_EQ((*answer)->forceUpdate, row.forceUpdate) << row.text;
        EXPECT_EQ((*answer)->message, "Update");
        EXPECT_EQ((*answer)->url, "https://example.invalid/app");
    }
    // Status 0 with no other field still yields an answer object: the flag defaults to false and
    // both texts stay unset, which differs from being empty.
    const auto empty = parser.parseVersionCheckResult(reply(R"({"statusCode":0})"));
    ASSERT_NE(empty, nullptr);
    const auto& answer = *empty->dataAs<std::shared_ptr<VersionCheckVO>>();
    EXPECT_FALSE(answer->forceUpdate);
    EXPECT_EQ(answer->message, std::nullopt);
    EXPECT_EQ(answer->url, std::nullopt);
}

TEST(WebServiceParserTest, Children)
{
    const WebServiceParser parser;
    // The values mix JSON types on purpose. The string "120" becomes the number 120, 3400.7 is cut
    // to 3400, the number 5 becomes the text "5", and the id "9" becomes 9.
    const auto result = parser.parseChildrenResult(reply(R"({
        "statusCode": 0, "statusMessage": "OK",
        "children": [
            {"id": 7, "username": "ania7", "firstname": "Ania", "middlename": "", "lastname": "Nowak",
             "educationClass": 5, "gender": "F", "totalCoins": "120", "totalXp": 3400.7, "loginStreak": 3,
             "daysPlayedThisWeek": 4, "tip": "Play together", "categories": [{"gameCategoryId": 3}]},
            {"id": "9", "firstname": "Bram"}
        ]})"));
    ASSERT_NE(result, nullptr);
    const auto* children = result->dataAs<ChildList>();
    ASSERT_NE(children, nullptr);
    ASSERT_EQ(children->size(), 2u);

    const ChildVO& ania = *children->at(0);
    EXPECT_EQ(ania.id, 7);
    EXPECT_EQ(ania.username, "ania7");
    EXPECT_EQ(ania.firstname, "Ania");
    // A field sent as an empty string is kept as empty. The second child below shows the other
    // case, where an absent text is unset and an absent number is 0.
    EXPECT_EQ(ania.middlename, "");
    EXPECT_EQ(ania.lastname, "Nowak");
    EXPECT_EQ(ania.educationClass, "5");
    EXPECT_EQ(ania.gender, "F");
    EXPECT_EQ(ania.totalCoins, 120);
    EXPECT_EQ(ania.totalXp, 3400);
    EXPECT_EQ(ania.loginStreak, 3);
    EXPECT_EQ(ania.daysPlayedThisWeek, 4);
    EXPECT_EQ(ania.tip, "Play together");
    // The web service attaches categories; the parser never does.
    EXPECT_FALSE(ania.categories.has_value());

    const ChildVO& bram = *children->at(1);
    EXPECT_EQ(bram.id, 9);
    EXPECT_EQ(bram.firstname, "Bram");
    EXPECT_EQ(bram.username, std::nullopt);
    EXPECT_EQ(bram.tip, std::nullopt);
    EXPECT_EQ(bram.daysPlayedThisWeek, 0);
}

TEST(WebServiceParserTest, ListsAbsentOrRefused)
{
    const WebServiceParser parser;
    // On success an absent list is an empty list and not missing data, so callers can iterate
    // without a special case. An explicit null is treated the same way.
    auto result = parser.parseChildrenResult(reply(R"({"statusCode":0})"));
    ASSERT_NE(result, nullptr);
    ASSERT_NE(result->dataAs<ChildList>(), nullptr);
    EXPECT_TRUE(result->dataAs<ChildList>()->empty());

    result = parser.parseChildrenResult(reply(R"({"statusCode":0,"children":null})"));
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->dataAs<ChildList>()->empty());

    // A refused status reads nothing else, however broken the rest is.
    result = parser.parseChildrenResult(reply(R"({"statusCode":1,"children":[{"id":1}, 5]})"));
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->status, 1);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(result->data));

    // A refused reply may lack "child" and still parse, because the status is examined first. With
    // status 0 the same absence makes the whole reply unreadable.
    result = parser.parseCategoriesResult(reply(R"({"statusCode":2,"statusMessage":"Log in again"})"));
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->status, 2);
    EXPECT_EQ(result->childID, 0);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(result->data));

    // Here "child" is present but has no "results", which gives an empty list together with the
    // child's id.
    result = parser.parseCategoriesResult(reply(R"({"statusCode":0,"child":{"userId":34}})"));
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->childID, 34);
    ASSERT_NE(result->dataAs<CategoryList>(), nullptr);
    EXPECT_TRUE(result->dataAs<CategoryList>()->empty());
}

TEST(WebServiceParserTest, Categories)
{
    const WebServiceParser parser;
    // Ids and counts arrive as strings or numbers and convert alike. A playTime of 12.5 is cut to
    // 12, and null counts as 0.
    const auto result = parser.parseCategoriesResult(reply(R"({"statusCode":0,"child":{"userId":"34","results":[
        {"gameCategoryId":"3","gameCategory":"Alone","correctCount":97,"incorrectCount":0,"playTime":12.5},
        {"gameCategoryId":2,"gameCategory":"Together","correctCount":"1","incorrectCount":2,"playTime":null,
         "results":[{"trainerGroupId":1}]}
    ]}})"));
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->childID, 34);
    const auto* categories = result->dataAs<CategoryList>();
    ASSERT_NE(categories, nullptr);
    ASSERT_EQ(categories->size(), 2u);
    const CategoryVO& alone = *categories->at(0);
    EXPECT_EQ(alone.id, 3);
    EXPECT_EQ(alone.title, "Alone");
    EXPECT_EQ(alone.correctCount, 97);
    EXPECT_EQ(alone.incorrectCount, 0);
    EXPECT_EQ(alone.playTime, 12);
    EXPECT_EQ(alone.correctPercentage(), 100);
    const CategoryVO& together = *categories->at(1);
    EXPECT_EQ(together.id, 2);
    // The total is the sum of both counts, here "1" read as 1 plus 2, which makes 3.
    EXPECT_EQ(together.questionsCount(), 3);
    EXPECT_EQ(together.playTime, 0);
    // The nested "results" in the reply is ignored, so an unset value means that results have not
    // been attached, not that there are none.
    EXPECT_FALSE(together.results.has_value());
}

TEST(WebServiceParserTest, Results)
{
    const WebServiceParser parser;
    // The second entry lacks its counts and carries a gameCategoryId, which must not replace the
    // id read from trainerGroupId.
    const auto result = parser.parseResultsResult(reply(R"({"statusCode":0,"child":{"userId":34,"results":[
        {"trainerGroupId":11,"trainerGroup":"Maths","correctCount":2,"incorrectCount":1,"playTime":30},
        {"trainerGroupId":"12","trainerGroup":"Dutch","gameCategoryId":99}
    ]}})"));
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->childID, 34);
    const auto* results = result->dataAs<ResultList>();
    ASSERT_NE(results, nullptr);
    ASSERT_EQ(results->size(), 2u);
    EXPECT_EQ(results->at(0)->id, 11);
    EXPECT_EQ(results->at(0)->title, "Maths");
    // The percentage is cut, not rounded: 2 correct out of 3 is 66.67, which gives 66.
    EXPECT_EQ(results->at(0)->correctPercentage(), 66);
    EXPECT_EQ(results->at(0)->playTime, 30);
    EXPECT_EQ(results->at(1)->id, 12);
    EXPECT_EQ(results->at(1)->title, "Dutch");
    EXPECT_EQ(results->at(1)->questionsCount(), 0);
}

TEST(WebServiceParserTest, UnreadableRepliesFail)
{
    const WebServiceParser parser;
    using Operation = std::function<std::shared_ptr<WebServiceResultVO>(const json&)>;
    // The table further down picks entries by position: 3 is children, 4 is categories and 5 is
    // results. Inserting or reordering an entry here would silently point those rows at another
    // operation. The lambdas hold the parser by reference, so it must outlive the list.
    const std::vector<std::pair<const char*, Operation>> operations = {
        {"login", [&](const json& r) { return parser.parseLoginResult(r); }},
        {"logout", [&](const json& r) { return parser.parseLogoutResult(r); }},
        {"version", [&](const json& r) { return parser.parseVersionCheckResult(r); }},
        {"children", [&](const json& r) { return parser.parseChildrenResult(r); }},
        {"categories", [&](const json& r) { return parser.parseCategoriesResult(r); }},
        {"results", [&](const json& r) { return parser.parseResultsResult(r); }},
        {"reward", [&](const json& r) { return parser.parseRewardResult(r); }},
    };
    // Not an object: every call fails.
    for (const char* text : {"null", "0", "\"text\"", "true", "false", "[]", "[{\"statusCode\":0}]"}) {
        for (const auto& [name, operation] : operations) {
            // A new capture is made for each call, so a message logged by an earlier operation
            // does not satisfy the check.
            platform::DebugCapture capture;
            EXPECT_EQ(operation(reply(text)), nullptr) << name << " " << text;
            EXPECT_TRUE(capture.contains("unreadable")) << name;
        }
    }
    struct Row {
        const char* name;
        Operation operation;
        const char* text;
    };
    // Each row has status 0, so the data is read and its shape matters. One bad element refuses
    // the whole reply: in [{"id":1},2] the valid first child is not returned either. An absent
    // list is accepted, but one of another type is not.
    const std::vector<Row> rows = {
        {"child absent", operations[4].second, R"({"statusCode":0})"},
        {"child null", operations[4].second, R"({"statusCode":0,"child":null})"},
        {"child an array", operations[5].second, R"({"statusCode":0,"child":[{"userId":1}]})"},
        {"child a text", operations[5].second, R"({"statusCode":"0","child":"34"})"},
        {"child element a number", operations[3].second, R"({"statusCode":0,"children":[{"id":1},2]})"},
        {"child element null", operations[3].second, R"({"statusCode":0,"children":[null]})"},
        {"category element a text", operations[4].second,
         R"({"statusCode":0,"child":{"userId":1,"results":[{},"x"]}})"},
        {"result element an array", operations[5].second, R"({"statusCode":0,"child":{"userId":1,"results":[[]]}})"},
        {"children not an array", operations[3].second, R"({"statusCode":0,"children":{"id":1}})"},
        {"results not an array", operations[4].second, R"({"statusCode":0,"child":{"userId":1,"results":5}})"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.operation(reply(row.text)), nullptr) << row.name;
    }
}

TEST(WebServiceParserTest, DecodeNeverThrows)
{
    // Covers empty input, an unfinished object, plain words, a trailing comma, bytes that are not
    // valid UTF-8 both outside and inside a string, and a second value after the first.
    for (const std::string text : {"", "{", "not json", "{\"a\":1,}", "\xFF\xFE", "{\"a\":\"\xC3\"}", "1 2"}) {
        EXPECT_EQ(IWebServiceParser::decode(text), std::nullopt) << text;
    }
    // A JSON null is a successful decode that holds a null value, distinct from the empty optional
    // that reports a failure.
    EXPECT_EQ(IWebServiceParser::decode(" null "), json());
    // Deep nesting must neither overflow the stack nor throw.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const auto decoded = IWebServiceParser::decode(deep);
    ASSERT_TRUE(decoded.has_value());
    // The outermost value is an array, so the parser turns it down like any other reply that is
    // not an object.
    EXPECT_EQ(WebServiceParser().parseChildrenResult(*decoded), nullptr);
}

} // namespace
} // namespace kwibo
