/*
 * Turns decoded JSON replies into result objects, one parse method per call. Each method starts
 * from the shared envelope, which holds the status code and message, and goes on to the call's own
 * keys only when the status is 0. Lists are built by one template that takes a function making a
 * single element, and the two replies about one child share a second template on top of it. A null
 * pointer means the reply had an unusable shape, while a non-zero status comes back as a normal
 * result without data, so callers must tell the two apart.
 */
#include "app/model/service/WebServiceParser.h"

#include "platform/debug/DebugConsole.h"
#include "platform/text/Formatter.h"
#include "platform/text/NumberReader.h"

#include <string_view>
#include <utility>

namespace kwibo {

namespace {

using nlohmann::json;

// One null that lives for the whole run, so that field can return a reference even when there is
// no value to refer to.
const json& nullValue()
{
    static const json value;
    return value;
}

// An absent key reads as null; so does any key of a value that is not an
// object.
const json& field(const json& object, std::string_view key)
{
    if (!object.is_object()) {
        return nullValue();
    }
    // The result refers into the caller's object and is valid only while that object lives
    // unchanged.
    const auto it = object.find(key);
    return it == object.end() ? nullValue() : *it;
}

// Gives null in every case, so a caller can log the reason and give up in one return statement.
std::shared_ptr<WebServiceResultVO> unreadable(const char* call, const char* why)
{
    // The reason only: reply texts can hold personal data.
    platform::DebugConsole::line(std::string("WebServiceParser: ") + call + " reply unreadable: " + why);
    return nullptr;
}

// The envelope, or null when the reply is not an object.
std::shared_ptr<WebServiceResultVO> envelope(const json& result, const char* call)
{
    if (!result.is_object()) {
        return unreadable(call, "not an object");
    }
    auto parsed = std::make_shared<WebServiceResultVO>();
    // An object with no statusCode, even {}, goes on as status 0 with no message, so each later
    // step must cope with its own keys being absent.
    parsed->status = WebServiceParser::toInt(field(result, "statusCode"));
    parsed->message = WebServiceParser::toText(field(result, "statusMessage"));
    return parsed;
}

// No key is required here: a missing number becomes 0 and a missing text becomes none, so an
// element {} still yields a child with id 0. The caller has already checked that the item is an
// object.
std::shared_ptr<ChildVO> childOf(const json& item)
{
    auto child = std::make_shared<ChildVO>();
    child->id = WebServiceParser::toInt(field(item, "id"));
    child->username = WebServiceParser::toText(field(item, "username"));
    child->firstname = WebServiceParser::toText(field(item, "firstname"));
    child->middlename = WebServiceParser::toText(field(item, "middlename"));
    child->lastname = WebServiceParser::toText(field(item, "lastname"));
    child->educationClass = WebServiceParser::toText(field(item, "educationClass"));
    child->gender = WebServiceParser::toText(field(item, "gender"));
    child->totalCoins = WebServiceParser::toInt(field(item, "totalCoins"));
    child->totalXp = WebServiceParser::toInt(field(item, "totalXp"));
    child->loginStreak = WebServiceParser::toInt(field(item, "loginStreak"));
    child->daysPlayedThisWeek = WebServiceParser::toInt(field(item, "daysPlayedThisWeek"));
    child->tip = WebServiceParser::toText(field(item, "tip"));
    return child;
}

// The id and title come from the gameCategory keys; missing values fall back as they do for a
// child.
std::shared_ptr<CategoryVO> categoryOf(const json& item)
{
    auto category = std::make_shared<CategoryVO>();
    category->id = WebServiceParser::toInt(field(item, "gameCategoryId"));
    category->title = WebServiceParser::toText(field(item, "gameCategory"));
    category->correctCount = WebServiceParser::toInt(field(item, "correctCount"));
    category->incorrectCount = WebServiceParser::toInt(field(item, "incorrectCount"));
    category->playTime = WebServiceParser::toInt(field(item, "playTime"));
    return category;
}

// Same counters as a category, but the id and title are read from the trainerGroup keys.
std::shared_ptr<ResultVO> resultOf(const json& item)
{
    auto subject = std::make_shared<ResultVO>();
    subject->id = WebServiceParser::toInt(field(item, "trainerGroupId"));
    subject->title = WebServiceParser::toText(field(item, "trainerGroup"));
    subject->correctCount = WebServiceParser::toInt(field(item, "correctCount"));
    subject->incorrectCount = WebServiceParser::toInt(field(item, "incorrectCount"));
    subject->playTime = WebServiceParser::toInt(field(item, "playTime"));
    return subject;
}

// One value object per element, in array order. Absent (null) gives an empty
// list; a value that is not an array, or an element that is not an object,
// makes the reply unreadable.
template <typename T, typename Make>
std::optional<std::vector<std::shared_ptr<T>>> listOf(const json& array, Make make, const char* call)
{
    std::vector<std::shared_ptr<T>> list;
    if (array.is_null()) {
        return list;
    }
    if (!array.is_array()) {
        // The null pointer from the logger is dropped here; the empty optional is what tells the
        // caller, and it differs from an empty list, which is a valid answer.
        unreadable(call, "list is not an array");
        return std::nullopt;
    }
    list.reserve(array.size());
    for (const json& item : array) {
        if (!item.is_object()) {
            unreadable(call, "list element is not an object");
            // One bad element discards the whole list, including the objects made before it, so a
            // caller never gets a partial list.
            return std::nullopt;
        }
        list.push_back(make(item));
    }
    return list;
}

// Child details and game-category details: the child's id and its list.
template <typename T, typename Make>
std::shared_ptr<WebServiceResultVO> childDetails(const json& result, Make make, const char* call)
{
    auto parsed = envelope(result, call);
    // Unreadable (null) and refused (non-zero status) replies both leave here, before the child
    // object is required.
    if (!parsed || parsed->status != 0) {
        return parsed;
    }
    const json& child = field(result, "child");
    // Unlike the list inside it, the child object is mandatory once the status is 0.
    if (!child.is_object()) {
        return unreadable(call, "no child object");
    }
    // With {"child":{"userId":7}} the list is empty and childID becomes 7, which is a success;
    // only a wrongly shaped list ends in null.
    auto list = listOf<T>(field(child, "results"), make, call);
    if (!list) {
        return nullptr;
    }
    parsed->childID = WebServiceParser::toInt(field(child, "userId"));
    // The element type of the list selects the variant's alternative, and dataAs finds the data
    // again by that same type.
    parsed->data = std::move(*list);
    return parsed;
}

} // namespace

std::int32_t WebServiceParser::toInt(const json& value)
{
    switch (value.type()) {
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float:
        // All number kinds pass through double, which holds each 32-bit integer exactly. So 3.9
        // gives 3, and 2147483648 wraps to -2147483648.
        return platform::NumberReader::toInt32(value.get<double>());
    case json::value_t::string:
        // Read by reference to avoid copying the text.
        return platform::NumberReader::toInt32(value.get_ref<const std::string&>());
    case json::value_t::boolean:
        return value.get<bool>() ? 1 : 0;
    default:
        return 0;
    }
}

std::optional<std::string> WebServiceParser::toText(const json& value)
{
    switch (value.type()) {
    case json::value_t::string:
        return value.get<std::string>();
    // Signed and unsigned integers are read in their own types so that large values keep their
    // digits: 18446744073709551615 would not fit the signed type.
    case json::value_t::number_integer:
        return std::to_string(value.get<std::int64_t>());
    case json::value_t::number_unsigned:
        return std::to_string(value.get<std::uint64_t>());
    case json::value_t::number_float:
        return platform::Formatter::number(value.get<double>());
    case json::value_t::boolean:
        return std::string(value.get<bool>() ? "true" : "false");
    default:
        return std::nullopt;
    }
}

bool WebServiceParser::toBoolean(const json& value)
{
    switch (value.type()) {
    case json::value_t::boolean:
        return value.get<bool>();
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float:
        return value.get<double>() != 0.0;
    case json::value_t::string:
        // Only emptiness is tested, so the text "0" is true although the number 0 is false.
        return !value.get_ref<const std::string&>().empty();
    case json::value_t::array:
    case json::value_t::object:
        return true;
    default:
        return false;
    }
}

std::shared_ptr<WebServiceResultVO> WebServiceParser::parseLoginResult(const json& result) const
{
    auto parsed = envelope(result, "login");
    // On a non-zero status the data stays in its empty state, so a reader must check the status or
    // the pointer from dataAs first.
    if (parsed && parsed->status == 0) {
        auto account = std::make_shared<AccountVO>();
        account->id = toInt(field(result, "userId"));
        parsed->data = std::move(account);
    }
    return parsed;
}

// There are no keys to read beyond the envelope, so the data stays empty even on success.
std::shared_ptr<WebServiceResultVO> WebServiceParser::parseLogoutResult(const json& result) const
{
    return envelope(result, "logout");
}

std::shared_ptr<WebServiceResultVO> WebServiceParser::parseVersionCheckResult(const json& result) const
{
    auto parsed = envelope(result, "version check");
    if (parsed && parsed->status == 0) {
        auto versionCheck = std::make_shared<VersionCheckVO>();
        versionCheck->forceUpdate = toBoolean(field(result, "forceUpdate"));
        // Not the envelope's text: that one is read from statusMessage, this one from message, and
        // a reply can carry both.
        versionCheck->message = toText(field(result, "message"));
        versionCheck->url = toText(field(result, "url"));
        parsed->data = std::move(versionCheck);
    }
    return parsed;
}

std::shared_ptr<WebServiceResultVO> WebServiceParser::parseChildrenResult(const json& result) const
{
    auto parsed = envelope(result, "children");
    // Passes on null or the server's refusal unchanged, so a refused reply is not faulted for its
    // list.
    if (!parsed || parsed->status != 0) {
        return parsed;
    }
    auto children = listOf<ChildVO>(field(result, "children"), childOf, "children");
    // A missing children key gives an empty list and still counts as success.
    if (!children) {
        return nullptr;
    }
    parsed->data = std::move(*children);
    return parsed;
}

// The element type and its maker must match, since the type also decides which alternative of the
// result's data is filled.
std::shared_ptr<WebServiceResultVO> WebServiceParser::parseCategoriesResult(const json& result) const
{
    return childDetails<CategoryVO>(result, categoryOf, "child details");
}

std::shared_ptr<WebServiceResultVO> WebServiceParser::parseResultsResult(const json& result) const
{
    return childDetails<ResultVO>(result, resultOf, "game-category details");
}

// Like logout, success is shown by the status alone.
std::shared_ptr<WebServiceResultVO> WebServiceParser::parseRewardResult(const json& result) const
{
    return envelope(result, "reward");
}

} // namespace kwibo
