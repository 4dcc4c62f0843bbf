/*
 * Answers the app's web calls from one fixed family, turning each request into a ServerReply. The
 * constructor ties every path to a member function, and each handler passes through logged() on
 * its way to the server. The version, children and per-child calls then go through withSession(),
 * which looks the cookie up in the session list that login() fills and logoff() empties. That list
 * is shared by the server's threads and guarded by mutex_; the family and the settings are const
 * and are read without a lock. Accepted coupons go to the CouponLog, which couponList() reads
 * back.
 */
#include "demo/DemoWebApi.h"

#include "demo/CouponLog.h"
#include "demo/LostPasswordPage.h"
#include "loopback/ApiEnvelope.h"
#include "platform/text/Utf16.h"
#include "platform/text/Utf8.h"

#include <nlohmann/json.hpp>
#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

namespace kwibo::demo {

using loopback::ApiEnvelope;
using loopback::RecordedRequest;
using loopback::ServerReply;
using Json = nlohmann::ordered_json;

namespace {

// The handlers cut off exactly this many characters, so the closing slash matters:
// "/ordavel/children/12/details" leaves "12/details", with the id in front.
constexpr const char* kChildrenPrefix = "/ordavel/children/";
constexpr const char* kAvatarPrefix = "/avatar/";
// How long the app may keep each reply (its reply cache honours max-age).
constexpr const char* kChildrenCache = "private, max-age=600";
constexpr const char* kDetailsCache = "private, max-age=300";
constexpr const char* kResultsCache = "private, max-age=300";
// Counted in UTF-16 code units, like MAX_MESSAGE.
constexpr std::size_t kMaxRewardText = 200;

// Without a cacheControl the reply carries no Cache-Control header from here. dump() throws on
// text that is not valid UTF-8, so client text must be checked before it gets into a body or into
// the coupon log.
ServerReply ok(const Json& body, const char* cacheControl = nullptr)
{
    std::vector<std::pair<std::string, std::string>> headers;
    if (cacheControl != nullptr) {
        headers.emplace_back("Cache-Control", cacheControl);
    }
    return ApiEnvelope::json(body.dump(), 200, std::move(headers));
}

ServerReply plain(int status, std::string text)
{
    return ServerReply{status, {{"Cache-Control", "no-store"}}, std::move(text) + "\n", "text/plain; charset=utf-8"};
}

ServerReply html(std::string page)
{
    return ServerReply{200,
                       {{"Cache-Control", "no-store"},
                        {"Content-Security-Policy", LostPasswordPage::CONTENT_SECURITY_POLICY},
                        {"X-Content-Type-Options", "nosniff"}},
                       std::move(page),
                       "text/html; charset=utf-8"};
}

// A decimal id as the app writes it: digits only, no leading zero, at most
// nine of them.
std::optional<int> parseId(std::string_view text)
{
    // Nine digits reach 999999999 at most, which fits an int, so from_chars below cannot overflow
    // and its result needs no check. "0", "07", "-5" and "" are all refused. The lambda takes
    // unsigned char because isdigit is undefined for negative values.
    if (text.empty() || text.size() > 9 || text.front() == '0' ||
        !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; })) {
        return std::nullopt;
    }
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Gives at least one part, even for an empty path, so callers may read parts[0] unchecked. Empty
// parts are kept: "12/" gives "12" and "", which makes two parts. The views point into the
// caller's text and must not outlive it.
std::vector<std::string_view> split(std::string_view path)
{
    std::vector<std::string_view> parts;
    while (true) {
        const auto slash = path.find('/');
        parts.push_back(path.substr(0, slash));
        if (slash == std::string_view::npos) {
            return parts;
        }
        path.remove_prefix(slash + 1);
    }
}

// The sizes are compared first because std::equal reads as many bytes from b as a has.
bool sameNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

bool samePassword(const std::string& given, const std::string& expected)
{
    // Time that does not tell how much of the password was right.
    return given.size() == expected.size() && CRYPTO_memcmp(given.data(), expected.data(), given.size()) == 0;
}

// Gives 32 lowercase hex digits for 16 random bytes, for example "3f" for the byte 0x3F. Such a
// value needs no quoting in a cookie header.
std::string newSessionValue()
{
    std::array<unsigned char, 16> bytes{};
    // On failure the array could still hold its zeros, so this throws rather than open a session
    // with a predictable value.
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        throw std::runtime_error("no random bytes for a session");
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) {
        out += kHex[b >> 4];
        out += kHex[b & 0xF];
    }
    return out;
}

// A missing middle name is sent as null, so the key is present for every child.
Json childJson(const DemoFamily::Child& child)
{
    return {{"id", child.id},
            {"username", child.username},
            {"firstname", child.firstname},
            {"middlename", child.middlename ? Json(*child.middlename) : Json(nullptr)},
            {"lastname", child.lastname},
            {"educationClass", child.educationClass},
            {"gender", child.gender},
            {"totalCoins", child.totalCoins},
            {"totalXp", child.totalXp},
            {"loginStreak", child.loginStreak},
            {"daysPlayedThisWeek", child.daysPlayedThisWeek},
            {"tip", child.tip}};
}

} // namespace

// The server is made last, after the members its handlers use. The handlers capture this, so the
// object must stay at one address.
DemoWebApi::DemoWebApi(const std::string& certFile, const std::string& keyFile, int port, DemoFamily family,
                       CouponLog& coupons, Settings settings)
    : family_(std::move(family)), coupons_(coupons), settings_(std::move(settings)),
      server_(std::make_unique<loopback::LoopbackServer>(certFile, keyFile, port))
{
    route("POST", "/login", [this](const RecordedRequest& r) { return login(r); });
    route("POST", "/logoff", [this](const RecordedRequest& r) { return logoff(r); });
    route("POST", "/ordavel/version",
          [this](const RecordedRequest& r) { return withSession(r, [this](auto& q) { return version(q); }); });
    route("POST", "/ordavel/children/list",
          [this](const RecordedRequest& r) { return withSession(r, [this](auto&) { return childrenList(); }); });
    // childCall() runs the session check itself, once it knows that the path is well formed.
    routePrefix("POST", kChildrenPrefix, [this](const RecordedRequest& r) { return childCall(r); });
    routePrefix("GET", kAvatarPrefix, [this](const RecordedRequest& r) { return avatar(r); });
    route("GET", "/lostpassword", [this](const RecordedRequest& r) { return lostPassword(r); });
    route("POST", "/lostpassword", [this](const RecordedRequest& r) { return lostPassword(r); });
    route("GET", "/demo/coupons", [this](const RecordedRequest&) { return couponList(); });
}

// With no log function set, the handler is returned as it is. Otherwise the wrapper owns the
// handler and runs it first, since the line needs the reply's status; a handler that throws leaves
// no line. The log function is called on the server's threads, so it must cope with calls at the
// same time.
DemoWebApi::Handler DemoWebApi::logged(Handler handler) const
{
    if (!settings_.log) {
        return handler;
    }
    return [this, handler = std::move(handler)](const RecordedRequest& request) {
        ServerReply reply = handler(request);
        // The path is the client's: no control character reaches a terminal.
        std::string path = request.path;
        // Works on a copy, after the handler has seen the real path. A line break becomes "?", so
        // one request cannot look like two lines in the log.
        std::replace_if(
            path.begin(), path.end(), [](unsigned char c) { return c < 0x20 || c == 0x7F; }, '?');
        settings_.log(request.method + " " + path + " -> " + std::to_string(reply.status));
        return reply;
    };
}

void DemoWebApi::route(const std::string& method, const std::string& path, Handler handler)
{
    server_->handle(method, path, logged(std::move(handler)));
}

void DemoWebApi::routePrefix(const std::string& method, const std::string& prefix, Handler handler)
{
    server_->handlePrefix(method, prefix, logged(std::move(handler)));
}

bool DemoWebApi::isLive(const RecordedRequest& request) const
{
    const auto value = request.cookie(SESSION_COOKIE);
    if (!value || value->empty()) {
        return false;
    }
    // Held for the search only, so handlers run without the lock. A logoff that comes just after
    // this check does not stop a call already let through.
    std::lock_guard lock(mutex_);
    return std::find(sessions_.begin(), sessions_.end(), *value) != sessions_.end();
}

ServerReply DemoWebApi::withSession(const RecordedRequest& request, const Handler& handler)
{
    return isLive(request) ? handler(request) : ApiEnvelope::loginAgain();
}

ServerReply DemoWebApi::login(const RecordedRequest& request)
{
    const auto username = request.formField("username");
    const auto password = request.formField("password");
    if (!username || !password || username->empty() || password->empty()) {
        return ApiEnvelope::status(1, "Please fill in your user name and your password.", 403);
    }
    const auto& parent = family_.parent();
    // A wrong name and a wrong password get the same answer, so the reply does not tell which user
    // names exist.
    if (!sameNoCase(*username, parent.username) || !samePassword(*password, parent.password)) {
        return ApiEnvelope::status(1, WRONG_LOGIN, 403);
    }
    // Made before the lock is taken: it can throw, and other requests need not wait for it.
    const std::string session = newSessionValue();
    {
        std::lock_guard lock(mutex_);
        sessions_.push_back(session);
        // The 257th session pushes out the oldest one, whose holder is told to log in again at the
        // next call. Using a session does not move it back in the queue; only the order of the
        // logins counts.
        if (sessions_.size() > MAX_SESSIONS) {
            sessions_.pop_front();
        }
    }
    ServerReply reply = ok(Json{{"statusCode", 0}, {"statusMessage", "OK"}, {"userId", parent.userId}});
    // With no Max-Age or Expires, the client keeps the cookie only for its own session.
    reply.headers.emplace_back("Set-Cookie",
                               std::string(SESSION_COOKIE) + "=" + session + "; Path=/; Secure; HttpOnly");
    return reply;
}

ServerReply DemoWebApi::logoff(const RecordedRequest& request)
{
    const auto value = request.cookie(SESSION_COOKIE);
    {
        std::lock_guard lock(mutex_);
        // A request without the cookie ends up at end() too, so a missing and an unknown session
        // are refused alike. Search and erase share one lock: of two logoffs with the same cookie,
        // one succeeds and the other is told to log in again.
        const auto it = value ? std::find(sessions_.begin(), sessions_.end(), *value) : sessions_.end();
        if (it == sessions_.end()) {
            return ApiEnvelope::loginAgain();
        }
        sessions_.erase(it);
    }
    ServerReply reply = ok(Json{{"statusCode", 0}, {"statusMessage", "OK"}});
    // Max-Age=0 makes the client drop the cookie. The name and the path must match those set by
    // login(), or the client would keep the old one.
    reply.headers.emplace_back("Set-Cookie", std::string(SESSION_COOKIE) + "=; Path=/; Max-Age=0; Secure; HttpOnly");
    return reply;
}

// The version only has to be present; its value is not compared with anything. Whether an update
// is forced depends on the settings alone, and both answers carry the same keys.
ServerReply DemoWebApi::version(const RecordedRequest& request) const
{
    const auto current = request.formField("version");
    const auto platform = request.formField("platform");
    if (!current || current->empty() || !platform || (*platform != "ios" && *platform != "android")) {
        return ApiEnvelope::status(1, "The version check needs the app's version and its platform (ios or android).");
    }
    if (settings_.forceUpdate) {
        return ok(Json{{"statusCode", 0},
                       {"statusMessage", "OK"},
                       {"forceUpdate", true},
                       {"message", UPDATE_MESSAGE},
                       {"url", settings_.updateUrl}});
    }
    return ok(Json{{"statusCode", 0}, {"statusMessage", "OK"}, {"forceUpdate", false}, {"message", ""}, {"url", ""}});
}

ServerReply DemoWebApi::childrenList() const
{
    Json children = Json::array();
    for (const auto& child : family_.children()) {
        children.push_back(childJson(child));
    }
    return ok(Json{{"statusCode", 0}, {"statusMessage", "OK"}, {"children", std::move(children)}}, kChildrenCache);
}

// Sorts out the three per-child calls by the number of parts and their fixed words: "12/details",
// "12/reward" and "12/gamecategory/3/details". A path of another shape gets a 404 even without a
// session; a well-formed one needs a live session before the child is looked up.
ServerReply DemoWebApi::childCall(const RecordedRequest& request)
{
    const auto parts = split(std::string_view(request.path).substr(std::string_view(kChildrenPrefix).size()));
    const auto childId = parseId(parts[0]);
    const bool isDetails = parts.size() == 2 && parts[1] == "details";
    const bool isReward = parts.size() == 2 && parts[1] == "reward";
    const bool isResults = parts.size() == 4 && parts[1] == "gamecategory" && parts[3] == "details";
    // parts[2] is read only when isResults has shown that there are four parts.
    const auto categoryId = isResults ? parseId(parts[2]) : std::nullopt;
    if (!childId || (!isDetails && !isReward && !(isResults && categoryId))) {
        return plain(404, "not found");
    }
    // Capturing by reference works because withSession() runs the handler before it returns, while
    // the locals still exist.
    return withSession(request, [&](const RecordedRequest& r) {
        const DemoFamily::Child* child = family_.child(*childId);
        if (child == nullptr) {
            return ApiEnvelope::status(1, "There is no child " + std::to_string(*childId) + " on this account.");
        }
        if (isDetails) {
            return details(*child);
        }
        if (isResults) {
            return results(*child, *categoryId);
        }
        // Only a reward call gets this far, as the test above let just the three known shapes
        // through.
        return reward(r, *child);
    });
}

ServerReply DemoWebApi::details(const DemoFamily::Child& child) const
{
    Json categories = Json::array();
    for (const auto& category : child.categories) {
        categories.push_back({{"gameCategoryId", category.id},
                              {"gameCategory", category.title},
                              {"correctCount", category.correct},
                              {"incorrectCount", category.incorrect},
                              {"playTime", category.minutes}});
    }
    return ok(Json{{"statusCode", 0},
                   {"statusMessage", "OK"},
                   {"child", {{"userId", child.id}, {"results", std::move(categories)}}}},
              kDetailsCache);
}

// A category the child lacks is refused with statusCode 1, while one that is there without
// subjects succeeds with an empty results array.
ServerReply DemoWebApi::results(const DemoFamily::Child& child, int categoryId) const
{
    const DemoFamily::Category* category = DemoFamily::category(child, categoryId);
    if (category == nullptr) {
        return ApiEnvelope::status(1, child.firstname + " has played nothing in game category " +
                                          std::to_string(categoryId) + " this week.");
    }
    Json subjects = Json::array();
    for (const auto& subject : category->subjects) {
        subjects.push_back({{"trainerGroupId", subject.id},
                            {"trainerGroup", subject.title},
                            {"correctCount", subject.correct},
                            {"incorrectCount", subject.incorrect},
                            {"playTime", subject.minutes}});
    }
    return ok(Json{{"statusCode", 0},
                   {"statusMessage", "OK"},
                   {"child", {{"userId", child.id}, {"results", std::move(subjects)}}}},
              kResultsCache);
}

ServerReply DemoWebApi::reward(const RecordedRequest& request, const DemoFamily::Child& child)
{
    const auto theme = request.formField("themeId");
    const auto message = request.formField("message");
    const auto text = request.formField("reward");
    // The size is tested before the first character is read, so an empty theme is refused here;
    // "ab", "A" and "e" are refused as well.
    if (!theme || theme->size() != 1 || (*theme)[0] < 'a' || (*theme)[0] > 'd') {
        return ApiEnvelope::status(1, "A coupon needs one of the themes a, b, c or d.");
    }
    // A reward of spaces alone counts as none. Other text is stored as it came, without trimming.
    if (!text || text->find_first_not_of(' ') == std::string::npos) {
        return ApiEnvelope::status(1, "Please choose a reward for the coupon.");
    }
    const std::string note = message.value_or("");
    // Must come before the length checks, which count decoded text, and before the coupon is
    // stored, as text that is not UTF-8 would make the JSON output throw.
    if (!platform::Utf8::isValid(note) || !platform::Utf8::isValid(*text)) {
        return ApiEnvelope::status(1, "The coupon's text could not be read.");
    }
    // A character outside the basic plane, such as most emoji, counts as two: 75 of them fill the
    // 150 units.
    if (platform::Utf16::length(note) > MAX_MESSAGE) {
        return ApiEnvelope::status(1,
                                   "The message is too long: " + std::to_string(MAX_MESSAGE) + " characters at most.");
    }
    if (platform::Utf16::length(*text) > kMaxRewardText) {
        return ApiEnvelope::status(1, "The reward's text is too long.");
    }
    // receivedAt stays empty, which leaves the time stamp to record().
    CouponLog::Coupon coupon;
    coupon.childID = child.id;
    coupon.firstname = child.firstname;
    coupon.themeID = *theme;
    coupon.message = note;
    coupon.rewardText = *text;
    // A coupon that fails here is not kept in memory either, so trying again does not list it
    // twice.
    if (!coupons_.record(std::move(coupon))) {
        return ApiEnvelope::status(1, "The coupon could not be saved. Please try again.");
    }
    return ok(Json{{"statusCode", 0}, {"statusMessage", "OK"}});
}

ServerReply DemoWebApi::avatar(const RecordedRequest& request)
{
    const auto parts = split(std::string_view(request.path).substr(std::string_view(kAvatarPrefix).size()));
    // Only a path of two parts, such as "12/96", yields an id. A child found below therefore also
    // proves that parts[1] exists.
    const auto childId = parts.size() == 2 ? parseId(parts[0]) : std::nullopt;
    const DemoFamily::Child* child = childId ? family_.child(*childId) : nullptr;
    if (child == nullptr) {
        return plain(404, "not found");
    }
    const auto size = parseId(parts[1]);
    // Checked before any drawing, so a request cannot ask for a picture of arbitrary size.
    if (!size || *size < AvatarPainter::kMinSize || *size > AvatarPainter::kMaxSize) {
        return plain(400, "an avatar is " + std::to_string(AvatarPainter::kMinSize) + " to " +
                              std::to_string(AvatarPainter::kMaxSize) + " pixels");
    }
    const auto png = avatars_.png(child->id, child->avatarColor, child->firstname, *size);
    if (!png) {
        return plain(500, "the avatar could not be drawn");
    }
    // The string is built from the begin and end of the data because PNG bytes include zeros,
    // which would cut a C string short.
    return ServerReply{
        200, {{"Cache-Control", "public, max-age=3600"}}, std::string(png->begin(), png->end()), "image/png"};
}

ServerReply DemoWebApi::lostPassword(const RecordedRequest& request) const
{
    if (request.method != "POST") {
        return html(LostPasswordPage::form());
    }
    const std::string email = request.formField("email").value_or("");
    const auto at = email.find('@');
    // A rough check of form only: "a@b" passes, while "@b", "a@" and a missing field do not. The
    // address is not compared with the family's account, so the answer does not tell whether an
    // account exists.
    if (email.size() > 254 || at == std::string::npos || at == 0 || at + 1 == email.size()) {
        return html(LostPasswordPage::form("Please enter the e-mail address of your Kwibo account."));
    }
    return html(LostPasswordPage::sent());
}

// Sent with no-store so that each read fetches the current list, including coupons that have just
// arrived.
ServerReply DemoWebApi::couponList() const
{
    ServerReply reply = ApiEnvelope::json(coupons_.allAsJson().dump());
    reply.headers.emplace_back("Cache-Control", "no-store");
    return reply;
}

} // namespace kwibo::demo
