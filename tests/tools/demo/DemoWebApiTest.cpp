// The demo web API on the wire, through the platform's HTTP client: the
// session rule, the paths, the coupon checks, the avatars, the pages.
#include "app/model/service/IWebServiceParser.h"
#include "app/model/service/JSONWebService.h"
#include "app/model/service/WebServiceParser.h"
#include "demo/DemoApiServer.h"
#include "loopback/ApiEnvelope.h"
#include "platform/media/BitmapDecoder.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <mutex>

namespace kwibo::testing {
namespace {

using demo::DemoFamily;
using demo::DemoWebApi;
using nlohmann::json;

class DemoWebApiTest : public ::testing::Test {
protected:
    // Decodes with the app's own decoder, so a body the app could not read fails here. It then
    // returns null JSON; a key looked up in that gives null, and the comparison fails without
    // ending the test.
    static json body(const RequestLog& log)
    {
        auto decoded = IWebServiceParser::decode(log.body);
        EXPECT_TRUE(decoded.has_value()) << log.body;
        return decoded.value_or(json());
    }

    DemoApiServer demo_;
    // Both references are initialised from demo_, so it has to stay declared before them.
    const DemoFamily& family_ = demo_.family();
    const DemoFamily::Child& emma_ = family_.children()[0];
};

TEST_F(DemoWebApiTest, EveryCallButLoginWantsALiveSession)
{
    const std::string emma = std::to_string(emma_.id);
    // Logoff stands first because the second loop walks the list backwards and must reach it last.
    const std::vector<std::string> paths{"/logoff",
                                         "/ordavel/version",
                                         "/ordavel/children/list",
                                         "/ordavel/children/" + emma + "/details",
                                         "/ordavel/children/" + emma + "/gamecategory/3/details",
                                         "/ordavel/children/" + emma + "/reward"};
    // Two clients, each with its own cookies: this one never logs in, the other holds a session
    // from the start.
    platform::HttpClient stranger(DemoApiServer::clientConfig());
    auto parent = demo_.loggedInClient();
    for (const auto& path : paths) {
        SCOPED_TRACE(path);
        // The same fields go to each path, even where they make no sense. The reward path gets no
        // theme here, which a logged-in client would see refused with status 1; status 2 shows
        // that the session is checked first.
        const auto refused = demo_.post(stranger, path, {{"version", "1.0"}, {"platform", "ios"}});
        // The refusal shows twice: as the HTTP status and as a status code in the body, the latter
        // being what the app's end of a request carries.
        EXPECT_EQ(refused.responseStatus, 403);
        EXPECT_EQ(body(refused)["statusCode"], 2);
        EXPECT_EQ(body(refused)["statusMessage"], loopback::ApiEnvelope::LOGIN_AGAIN);
    }
    // The same calls with the session (logoff last: it ends the session).
    for (auto it = paths.rbegin(); it != paths.rend(); ++it) {
        SCOPED_TRACE(*it);
        // The field set is picked by the end of the path. Only the reward and version calls need
        // fields; the others are sent an empty form.
        const platform::FormFields fields =
            it->ends_with("reward")    ? platform::FormFields{{"themeId", "a"}, {"message", ""}, {"reward", "Hug "}}
            : it->ends_with("version") ? platform::FormFields{{"version", "1.0"}, {"platform", "ios"}}
                                       : platform::FormFields{};
        const auto answered = demo_.post(*parent, *it, fields);
        EXPECT_EQ(answered.responseStatus, 200);
        EXPECT_EQ(body(answered)["statusCode"], 0) << answered.body;
    }
    // The same client that was answered a moment ago is now refused, so logoff ended the session
    // on the server.
    EXPECT_EQ(body(demo_.post(*parent, "/ordavel/children/list"))["statusCode"], 2) << "logged off";
}

TEST_F(DemoWebApiTest, LoginSetsAFreshSecureSessionCookie)
{
    std::vector<std::string> values;
    for (int i = 0; i < 2; ++i) {
        // A new client for each round, so the second login cannot send the first one's cookie
        // along and get the same session back.
        platform::HttpClient client(DemoApiServer::clientConfig());
        const auto reply = demo_.post(
            client, "/login", {{"username", family_.parent().username}, {"password", family_.parent().password}});
        const std::string cookie = DemoApiServer::header(reply, "Set-Cookie");
        ASSERT_TRUE(cookie.starts_with(std::string(DemoWebApi::SESSION_COOKIE) + "=")) << cookie;
        EXPECT_NE(cookie.find("Secure"), std::string::npos);
        EXPECT_NE(cookie.find("HttpOnly"), std::string::npos);
        // Cut at the first semicolon, which leaves name=value. The attributes behind it are the
        // same for both logins and would add nothing to the comparison.
        values.push_back(cookie.substr(0, cookie.find(';')));
        // The name, one equals sign and at least 32 characters of value; with a name of 7
        // characters that would be 40 or more.
        EXPECT_GE(values.back().size(), std::string(DemoWebApi::SESSION_COOKIE).size() + 1 + 32);
    }
    EXPECT_NE(values[0], values[1]) << "every login opens its own session";
}

TEST_F(DemoWebApiTest, RepliesParseWithTheAppsParserAndCarryTheirMaxAge)
{
    auto client = demo_.loggedInClient();
    const WebServiceParser parser;
    const std::string emma = "/ordavel/children/" + std::to_string(emma_.id);

    const auto list = demo_.post(*client, "/ordavel/children/list");
    // Read with the app's own header function, so this also shows that the server writes the
    // header in a form the app understands. The value is in seconds: 600 for the list, 300 for the
    // details and results below.
    EXPECT_EQ(JSONWebService::maxAgeFromHeaders(list.headers), 600);
    const auto children = parser.parseChildrenResult(body(list));
    ASSERT_NE(children->dataAs<ChildList>(), nullptr);
    EXPECT_EQ(children->dataAs<ChildList>()->size(), 3u);

    const auto details = demo_.post(*client, emma + "/details");
    EXPECT_EQ(JSONWebService::maxAgeFromHeaders(details.headers), 300);
    const auto categories = parser.parseCategoriesResult(body(details));
    EXPECT_EQ(categories->status, 0);
    EXPECT_EQ(categories->childID, emma_.id);
    ASSERT_NE(categories->dataAs<CategoryList>(), nullptr);
    EXPECT_EQ(categories->dataAs<CategoryList>()->size(), emma_.categories.size());

    // Goes through the child's full set of categories, including those without subjects, because
    // an empty list must still parse as a list and not as missing data.
    for (const auto& category : emma_.categories) {
        SCOPED_TRACE(category.id);
        const auto reply = demo_.post(*client, emma + "/gamecategory/" + std::to_string(category.id) + "/details");
        EXPECT_EQ(JSONWebService::maxAgeFromHeaders(reply.headers), 300);
        const auto results = parser.parseResultsResult(body(reply));
        EXPECT_EQ(results->status, 0);
        EXPECT_EQ(results->childID, emma_.id);
        ASSERT_NE(results->dataAs<ResultList>(), nullptr);
        // Only the quiz categories have subjects; the others answer an empty list.
        EXPECT_EQ(results->dataAs<ResultList>()->size(), category.subjects.size());
    }
}

TEST_F(DemoWebApiTest, MalformedPathsAreNotFound)
{
    // Logged in, so that a 404 really speaks of the path; without a session even good paths are
    // refused, with 403.
    auto client = demo_.loggedInClient();
    const std::string emma = std::to_string(emma_.id);
    // Ids count only in their plain decimal form, so a leading zero or a minus sign makes the path
    // unknown. The other rows leave a part out, add one, or put a word where an id belongs ("list"
    // as a child, "x" as a category).
    for (const std::string& path : std::vector<std::string>{
             "/ordavel/children/", "/ordavel/children/" + emma, "/ordavel/children/0" + emma + "/details",
             "/ordavel/children/-1/details", "/ordavel/children/" + emma + "/details/more",
             "/ordavel/children/" + emma + "/gamecategory/x/details",
             "/ordavel/children/" + emma + "/gamecategory//details", "/ordavel/children/" + emma + "/rewards",
             "/ordavel/children/list/details"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(demo_.post(*client, path).responseStatus, 404);
    }
}

TEST_F(DemoWebApiTest, CouponsThatCannotBeRightAreRefusedAndNotRecorded)
{
    auto client = demo_.loggedInClient();
    const std::string path = "/ordavel/children/" + std::to_string(emma_.id) + "/reward";
    const std::string star = "\xF0\x9F\x8C\x9F"; // two UTF-16 units
    std::string seventyFiveStars;
    // 75 stars of two units each are 150 UTF-16 units, though only 75 characters and a full 300
    // bytes in UTF-8. One more "!" makes 151 and is refused, so the limit counts units and neither
    // characters nor bytes.
    for (int i = 0; i < 75; ++i) {
        seventyFiveStars += star;
    }
    // A message may be empty or absent, but a reward may not, and blanks alone do not count as
    // one. Themes are matched exactly: "d" passes, "e" and "A" do not. In the last row 0xC3
    // announces a two-byte character, but 0x28 cannot be its second byte.
    const struct {
        const char* name;
        platform::FormFields fields;
        bool accepted;
    } cases[] = {
        {"empty message", {{"themeId", "d"}, {"message", ""}, {"reward", "No reward this time "}}, true},
        {"no message field", {{"themeId", "a"}, {"reward", "A hug "}}, true},
        {"150 units", {{"themeId", "b"}, {"message", seventyFiveStars}, {"reward", "A hug "}}, true},
        {"151 units", {{"themeId", "b"}, {"message", seventyFiveStars + "!"}, {"reward", "A hug "}}, false},
        {"theme e", {{"themeId", "e"}, {"message", "Hi"}, {"reward", "A hug "}}, false},
        {"theme upper case", {{"themeId", "A"}, {"message", "Hi"}, {"reward", "A hug "}}, false},
        {"no theme", {{"message", "Hi"}, {"reward", "A hug "}}, false},
        {"no reward", {{"themeId", "a"}, {"message", "Hi"}}, false},
        {"blank reward", {{"themeId", "a"}, {"message", "Hi"}, {"reward", "  "}}, false},
        {"ill-formed UTF-8", {{"themeId", "a"}, {"message", "\xC3\x28"}, {"reward", "A hug "}}, false},
    };
    std::size_t accepted = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto reply = body(demo_.post(*client, path, c.fields));
        EXPECT_EQ(reply["statusCode"], c.accepted ? 0 : 1);
        if (!c.accepted) {
            EXPECT_FALSE(reply["statusMessage"].get<std::string>().empty());
        }
        accepted += c.accepted ? 1 : 0;
        // Compared after each request, so a refused coupon that was recorded all the same shows up
        // at its own row and not only in the final total.
        EXPECT_EQ(demo_.coupons().coupons().size(), accepted);
    }
    // What a tour reads back: the accepted ones, in order.
    platform::HttpClient anyone(DemoApiServer::clientConfig());
    // This client has no session: unlike the calls under /ordavel, the list of coupons can be read
    // without logging in.
    const auto list = body(demo_.get(anyone, "/demo/coupons"));
    ASSERT_TRUE(list.is_array());
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]["themeID"], "d");
    EXPECT_EQ(list[0]["rewardText"], "No reward this time ");
    // The second row sent no message field at all; it is recorded as an empty text.
    EXPECT_EQ(list[1]["message"], "");
    EXPECT_EQ(list[2]["message"], seventyFiveStars);
    EXPECT_EQ(list[2]["childID"], emma_.id);
}

TEST_F(DemoWebApiTest, AvatarsAreRoundPngsOfTheAskedSize)
{
    // No login here: avatars are served without a session.
    platform::HttpClient client(DemoApiServer::clientConfig());
    for (const auto& child : family_.children()) {
        for (int size : {40, 50, 60, 75, 80, 100}) {
            SCOPED_TRACE(child.firstname + " " + std::to_string(size));
            const auto reply = demo_.get(client, "/avatar/" + std::to_string(child.id) + "/" + std::to_string(size));
            ASSERT_EQ(reply.responseStatus, 200);
            EXPECT_EQ(DemoApiServer::header(reply, "Content-Type"), "image/png");
            std::string error;
            // Decoded with the platform's own decoder, so the picture must be one the app can show
            // and not merely carry the right content type.
            const auto bitmap = platform::BitmapDecoder::decodeNow(reply.bytes, error);
            ASSERT_TRUE(error.empty()) << error;
            EXPECT_EQ(bitmap.width(), size);
            EXPECT_EQ(bitmap.height(), size);
            // Shifting by 24 leaves the top byte of the 32-bit pixel, its alpha: 0 is fully
            // transparent and 0xFF fully opaque.
            EXPECT_EQ(bitmap.getPixel32(0, 0) >> 24, 0u) << "a corner is outside the disc";
            // A point on the vertical middle line, an eighth of the way down: (20, 5) at size 40
            // and (50, 12) at size 100. That is near the rim but inside the disc.
            EXPECT_EQ(bitmap.getPixel32(size / 2, size / 8) >> 24, 0xFFu) << "the disc is opaque";
        }
    }
}

TEST_F(DemoWebApiTest, AvatarPathsOfNobodyOrOfNoSizeAreRefused)
{
    platform::HttpClient client(DemoApiServer::clientConfig());
    const std::string emma = std::to_string(emma_.id);
    // The two statuses split the causes: 404 for an unknown child or a path of the wrong shape,
    // 400 for a known child with an unusable size. A size must be in range and in plain form, so
    // "050" is refused although 50 is served.
    const struct {
        std::string path;
        int status;
    } cases[] = {
        {"/avatar/424242/50", 404},         {"/avatar/" + emma, 404},
        {"/avatar/" + emma + "/50/x", 404}, {"/avatar/x/50", 404},
        {"/avatar/" + emma + "/0", 400},    {"/avatar/" + emma + "/7", 400},
        {"/avatar/" + emma + "/1025", 400}, {"/avatar/" + emma + "/abc", 400},
        {"/avatar/" + emma + "/050", 400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(demo_.get(client, c.path).responseStatus, c.status);
    }
}

TEST_F(DemoWebApiTest, LostPasswordPageIsAFormWithoutScriptsThatNeverEchoesInput)
{
    platform::HttpClient client(DemoApiServer::clientConfig());
    const auto page = demo_.get(client, "/lostpassword");
    ASSERT_EQ(page.responseStatus, 200);
    EXPECT_EQ(DemoApiServer::header(page, "Content-Type"), "text/html; charset=utf-8");
    // With this policy the browser loads nothing for the page unless another directive allows it,
    // and that includes scripts.
    EXPECT_NE(DemoApiServer::header(page, "Content-Security-Policy").find("default-src 'none'"), std::string::npos);
    // The action is relative, so the form posts to the address the page itself came from.
    EXPECT_NE(page.body.find("<form method=\"post\" action=\"lostpassword\">"), std::string::npos);
    EXPECT_NE(page.body.find("name=\"email\""), std::string::npos);
    EXPECT_EQ(page.body.find("<script"), std::string::npos);

    const auto sent = demo_.post(client, "/lostpassword", {{"email", "parent@example.com"}});
    EXPECT_EQ(sent.responseStatus, 200);
    EXPECT_NE(sent.body.find("Check your mailbox"), std::string::npos);
    // The confirmation must not repeat the address that was typed in.
    EXPECT_EQ(sent.body.find("parent@example.com"), std::string::npos);

    // Input that is no address gets the request to enter one, and the page must not contain the
    // input as markup either.
    const auto odd = demo_.post(client, "/lostpassword", {{"email", "<script>alert(1)</script>"}});
    EXPECT_NE(odd.body.find("Please enter the e-mail address"), std::string::npos);
    EXPECT_EQ(odd.body.find("<script"), std::string::npos);
}

TEST_F(DemoWebApiTest, RequestLogNamesMethodPathAndStatusOnly)
{
    // Shared pointers copied into the callback, because the server is a fixture member and
    // outlives this function's locals. The mutex is there because the server may log from a thread
    // other than the test's.
    auto lines = std::make_shared<std::vector<std::string>>();
    auto mutex = std::make_shared<std::mutex>();
    DemoWebApi::Settings settings;
    settings.log = [lines, mutex](const std::string& line) {
        std::lock_guard lock(*mutex);
        lines->push_back(line);
    };
    // The callback takes effect with the restart, which therefore comes before the login, so that
    // the login is the first line logged.
    demo_.restart(settings);
    auto client = demo_.loggedInClient();
    // %1b is the escape character and %5b a "[", so the decoded path holds ESC[2J, the sequence
    // that clears a terminal. The log shows "?" for the escape character and leaves the harmless
    // rest readable.
    demo_.get(*client, "/avatar/%1b%5b2J/50");
    std::lock_guard lock(*mutex);
    // One line for the login made by loggedInClient() and one for the avatar.
    ASSERT_EQ(lines->size(), 2u);
    EXPECT_EQ((*lines)[0], "POST /login -> 200");
    EXPECT_EQ((*lines)[1], "GET /avatar/?[2J/50 -> 404") << "no escape sequence reaches a terminal";
    for (const auto& line : *lines) {
        EXPECT_EQ(line.find(family_.parent().password), std::string::npos);
    }
}

} // namespace
} // namespace kwibo::testing
