/*
 * Tests the app core without any real view: a request is dispatched on the context's event bus,
 * goes out through the web service to a loopback server, and ends in a _SUCCESS or _FAILED event
 * on the same bus. The fixture records those events; request() returns the ones that arrived
 * inside the dispatch, and awaitEnd() or drain() polls the network for later ones. Tests then
 * compare the events with the models, the reply cache on disk and the requests the server saw. A
 * context has to be dropped before the runtime it was made on, which sets the order in set-up,
 * tear-down and every change of client or address.
 */
#include "app/context/AppContext.h"

#include "app/Loc.h"

#include "app/controller/VersionCheckCommand.h"
#include "app/events/VanillaEvent.h"
#include "app/model/account/AccountModel.h"
#include "app/model/children/ChildrenModel.h"
#include "app/model/constants/EventConstants.h"
#include "app/model/reward/RewardModel.h"
#include "app/model/service/FileCache.h"
#include "app/model/service/IWebService.h"
#include "app/model/service/ServiceTestServer.h"
#include "app/model/service/WebService.h"
#include "app/model/versioncheck/VersionCheckModel.h"
#include "app/view/locale/Globals.h"
#include "loopback/FakeWebApi.h"
#include "loopback/TempDirectory.h"
#include "platform/analytics/AnalyticsTracker.h"
#include "platform/debug/DebugCapture.h"
#include "platform/device/DeviceInfo.h"
#include "platform/device/SystemBrowser.h"
#include "platform/files/Directories.h"
#include "platform/files/FileSystem.h"
#include "platform/http/HttpClient.h"
#include "platform/media/BitmapDecoder.h"
#include "platform/media/PngEncoder.h"
#include "platform/media/SoundPlayer.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/RuntimeOptions.h"
#include "platform/store/EncryptedStore.h"
#include "platform/time/FrameClock.h"
#include "platform/tween/TweenEngine.h"
#include "platform/webview/WebViewHost.h"
#include "support/SilentListener.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

using namespace kwibo;
using kwibo::loopback::FakeWebApi;
using platform::FileSystem;

namespace {

// Loaded into the locale table under WEBSERVICE_FAILED. A failure carrying this text took its
// message from the table, while one with other words passed on the server's.
constexpr const char* kFailedText = "De verbinding is mislukt";

// A stage on which the context view always stands.
class StageTree : public platform::ViewTree {
public:
    // Both answers are fixed, so no display tree has to be built to keep the context's view on the
    // stage.
    bool isOnStage(const platform::EventDispatcher&) const override { return true; }
    bool isWithin(const platform::EventDispatcher&, const platform::EventDispatcher&) const override { return true; }
};

// One bus event as a listener saw it.
struct BusRecord {
    std::string type;
    bool failure = false;
    // Stays -1 when the event carried no result. Zero would not do as the default, since a failed
    // transfer reports status 0.
    int status = -1;
    std::string message;
};

// The app core with nothing but its bus to talk to: the context as the root
// view makes it, the web API on a loopback server, the cache and the store
// in a temporary storage directory.
class AppCoreTest : public kwibo::testing::ServiceServerTest {
protected:
    void SetUp() override
    {
        // The base comes first because startCore() needs the runtime. The storage directory and
        // device details are set before the core is made, so its cache lands in the temporary
        // folder.
        ServiceServerTest::SetUp();
        platform::Directories::setStorageDirectory(storage_.path());
        // Gives the version check its form fields: platform "ios" and version "2.3.4".
        platform::DeviceInfo::setManufacturer("iOS Apple");
        platform::DeviceInfo::setAppVersion("2.3.4");
        startCore();
    }

    // The context as the root view makes it, on the runtime there is.
    void startCore()
    {
        context_ = platform::Context::create<AppContext>(view_, tree_, runtime());
        // Leaves only this helper when it fails, not the test that called it.
        ASSERT_TRUE(context_->isStarted());
        context_->locale().load(std::string("KEY;TEXT\r\nWEBSERVICE_FAILED;") + kFailedText + "\r\n");
        // Listeners belong to one context, so they are added again for each new one, while `bus_`
        // keeps what earlier contexts sent.
        for (const char* type : kRecorded) {
            context_->addEventListener(type, [this](platform::Event& event) { record(event); });
        }
        // Fetched again for each context, so tests look at the models that this context's injector
        // hands out.
        accounts_ = context_->injector().getInstance<AccountModel>();
        children_ = context_->injector().getInstance<ChildrenModel>();
        rewards_ = context_->injector().getInstance<RewardModel>();
        versions_ = context_->injector().getInstance<VersionCheckModel>();
    }

    // A fresh runtime and a fresh core on it: a context never outlives the
    // runtime whose services it lends.
    void useApiUrl(const std::string& baseUrl)
    {
        context_.reset();
        ServiceServerTest::useApiUrl(baseUrl);
        startCore();
    }
    // The same order for a client that trusts the authority in `caFile`. Hiding the base's method
    // of that name keeps a test from changing the client under a living context.
    void useClient(const std::string& caFile)
    {
        context_.reset();
        ServiceServerTest::useClient(caFile);
        startCore();
    }

    void TearDown() override
    {
        // Also ends the recording listeners, which write into `bus_`, while that member still
        // exists.
        context_.reset();
        ServiceServerTest::TearDown();
    }

    // The context's reply cache, as the web service uses it.
    FileCache& cache() { return context_->fileCache(); }

    void record(platform::Event& event)
    {
        BusRecord entry;
        entry.type = event.type();
        // Only an event that carries a result counts as a failure; successes come without one and
        // keep the defaults.
        if (auto* vanilla = dynamic_cast<VanillaEvent*>(&event); vanilla && vanilla->result()) {
            entry.failure = true;
            entry.status = vanilla->result()->status;
            // Marks a result without a message, so that it cannot pass for one with an empty text.
            entry.message = vanilla->result()->message.value_or("<none>");
        }
        if (print_) {
            std::cout << "  [bus] " << event.toString() << "\n";
        }
        bus_.push_back(entry);
    }

    // Dispatches a request on the bus, as a mediator does; gives the events
    // that arrived inside that dispatch.
    std::vector<BusRecord> request(const char* type)
    {
        if (print_) {
            std::cout << "  [bus] -> " << type << "\n";
        }
        // An index rather than an iterator, because the listeners append to `bus_` during the
        // dispatch and may move its storage. An empty return means the answer is still to come
        // over the network.
        const auto before = bus_.size();
        context_->dispatchEvent(VanillaEvent(type));
        return {bus_.begin() + static_cast<std::ptrdiff_t>(before), bus_.end()};
    }

    // The next event whose type starts with `prefix` (the request's
    // _SUCCESS or _FAILED), polling the network until it arrives.
    BusRecord awaitEnd(const std::string& prefix, std::chrono::milliseconds timeout = std::chrono::seconds(5))
    {
        // Looks only at events that arrive from now on. An answer given inside request() is
        // already behind this point and would never be found, so such cases must use what
        // request() returns.
        const auto start = bus_.size();
        auto found = [&]() -> const BusRecord* {
            for (auto i = start; i < bus_.size(); ++i) {
                // The underscore is part of the match: "LOGIN" finds LOGIN_SUCCESS and
                // LOGIN_FAILED, but no type that merely begins with the same letters.
                if (bus_[i].type.rfind(prefix + "_", 0) == 0) {
                    return &bus_[i];
                }
            }
            return nullptr;
        };
        if (!pumpUntil([&] { return found() != nullptr; }, timeout)) {
            ADD_FAILURE() << "no end of " << prefix;
            // The empty type of this record matches no constant, so the caller's comparison fails
            // as well.
            return {};
        }
        // The first match is returned, so a second end of the same request is noticed only by
        // looking at `bus_`.
        return *found();
    }

    std::vector<std::string> types() const
    {
        std::vector<std::string> out;
        for (const auto& entry : bus_) {
            out.push_back(entry.type);
        }
        return out;
    }

    // Fills in the account without sending anything. The id stays 0 until a login reply brings the
    // real one.
    void loginAs(const std::string& user, const std::string& password)
    {
        accounts_->setAccount(std::make_shared<AccountVO>(AccountVO{0, user, password}));
    }

    // Logs in for real, so the session cookie is held.
    void loggedIn()
    {
        loginAs("ouder", "geheim");
        request(EventConstants::LOGIN);
        ASSERT_EQ(awaitEnd("LOGIN").type, EventConstants::LOGIN_SUCCESS);
        // Lets the test count its own events from zero. The server's list is not cleared, so the
        // login still counts there as one request.
        bus_.clear();
    }

    // Logged in with the children list (7 and 8) loaded.
    void withChildren()
    {
        // The children reply is cached along the way, so asking for the list again would be
        // answered from the cache unless the entry is removed.
        loggedIn();
        request(EventConstants::REQUEST_CHILDREN);
        ASSERT_EQ(awaitEnd("REQUEST_CHILDREN").type, EventConstants::REQUEST_CHILDREN_SUCCESS);
        bus_.clear();
    }

    // A cache entry is a folder named after the key, holding a file named after its maximum age in
    // seconds: "4-42" with 600 is cache/4-42/600. In the keys the first number tells the calls
    // apart, followed by the user, the child and the category: "6-42-7-3" is the results of
    // category 3 of child 7 for user 42.
    std::filesystem::path cacheFile(const std::string& key, int maxAge) const
    {
        return storage_.path() / "cache" / key / std::to_string(maxAge);
    }

    // A request whose end events are missing from this list would go unrecorded, and awaitEnd()
    // would run into its timeout.
    static constexpr const char* kRecorded[] = {
        EventConstants::LOGIN_SUCCESS,
        EventConstants::LOGIN_FAILED,
        EventConstants::LOGOUT_SUCCESS,
        EventConstants::LOGOUT_FAILED,
        EventConstants::VERSION_CHECK_SUCCESS,
        EventConstants::VERSION_CHECK_FAILED,
        EventConstants::REQUEST_CHILDREN_SUCCESS,
        EventConstants::REQUEST_CHILDREN_FAILED,
        EventConstants::REQUEST_CATEGORIES_SUCCESS,
        EventConstants::REQUEST_CATEGORIES_FAILED,
        EventConstants::REQUEST_RESULTS_SUCCESS,
        EventConstants::REQUEST_RESULTS_FAILED,
        EventConstants::SUBMIT_REWARD_SUCCESS,
        EventConstants::SUBMIT_REWARD_FAILED,
    };

    // Declared before the context, so the folder is still there until everything that may write to
    // it is gone.
    kwibo::loopback::TempDirectory storage_;
    platform::DebugCapture debug_;
    // The view and the tree come before the context that is created on them, and so outlive it.
    platform::EventDispatcher view_;
    StageTree tree_;
    FakeWebApi api_{server_};
    std::unique_ptr<AppContext> context_;
    std::shared_ptr<AccountModel> accounts_;
    std::shared_ptr<ChildrenModel> children_;
    std::shared_ptr<RewardModel> rewards_;
    std::shared_ptr<VersionCheckModel> versions_;
    std::vector<BusRecord> bus_;
    bool print_ = false;
};

// Mediators and commands get the running app's own services, never copies:
// a second clock or client would never be stepped or polled.
TEST_F(AppCoreTest, TheInjectorLendsTheRuntimesOwnServices)
{
    auto& injector = context_->injector();
    auto& rt = runtime();
    // Addresses are compared, not contents: an equal copy would fail here.
    EXPECT_EQ(injector.getInstance<platform::EncryptedStore>().get(), &rt.store());
    EXPECT_EQ(injector.getInstance<platform::AnalyticsTracker>().get(), &rt.analytics());
    EXPECT_EQ(injector.getInstance<platform::FrameClock>().get(), &rt.frameClock());
    EXPECT_EQ(injector.getInstance<platform::TweenEngine>().get(), &rt.tweens());
    EXPECT_EQ(injector.getInstance<platform::HttpClient>().get(), &rt.http());
    EXPECT_EQ(injector.getInstance<platform::BitmapDecoder>().get(), &rt.bitmapDecoder());
    EXPECT_EQ(injector.getInstance<platform::PngEncoder>().get(), &rt.pngEncoder());
    EXPECT_EQ(injector.getInstance<platform::SoundPlayer>().get(), &rt.sounds());
    EXPECT_EQ(injector.getInstance<platform::WebViewHost>().get(), &rt.webViews());
    EXPECT_EQ(injector.getInstance<platform::SystemBrowser>().get(), &rt.browser());
    // The runtime gives out this one setting rather than its options object, so the value is
    // compared instead of the address.
    EXPECT_EQ(injector.getInstance<platform::RuntimeOptions>()->apiUrl, rt.apiUrlOverride());
}

// The cache and the locale table are the context's own: a new context starts
// with an empty table whatever the one before it read, and texts come from
// the newest context alive.
TEST_F(AppCoreTest, EachContextOwnsItsCacheAndItsLocaleTable)
{
    auto& injector = context_->injector();
    EXPECT_EQ(injector.getInstance<FileCache>().get(), &context_->fileCache());
    EXPECT_EQ(injector.getInstance<Globals>().get(), &context_->locale());
    EXPECT_EQ(Loc("WEBSERVICE_FAILED"), kFailedText);

    platform::EventDispatcher otherView;
    auto other = platform::Context::create<AppContext>(otherView, tree_, runtime());
    EXPECT_NE(&other->fileCache(), &context_->fileCache());
    EXPECT_TRUE(other->locale().table().empty());
    // A key that the table does not hold comes back in square brackets. It does so here although
    // the first context knows the text, so there is no falling back to an older table.
    EXPECT_EQ(Loc("WEBSERVICE_FAILED"), "[WEBSERVICE_FAILED]");
    // Static, without naming a context: the text lands in the newest context's table, and the line
    // after the next shows the older one untouched.
    Globals::InitLocalizationData("KEY;TEXT\r\nWEBSERVICE_FAILED;Offline\r\n");
    EXPECT_EQ(Loc("WEBSERVICE_FAILED"), "Offline");
    EXPECT_EQ(context_->locale().table().at("WEBSERVICE_FAILED"), kFailedText);

    other.reset();
    EXPECT_EQ(Loc("WEBSERVICE_FAILED"), kFailedText);
}

// One user's whole path, from login to logout, through seven requests that all reach the server.
// Each step uses what the one before it stored: the user id, the active child, the selected
// category.
TEST_F(AppCoreTest, WholeRoadFromLoginToCoupon)
{
    print_ = true;
    std::cout << "  the road, event by event:\n";

    // What the success listeners find: the user id stored and the reply
    // cached before the success goes out.
    int idAtSuccess = -1;
    bool cachedAtSuccess = false;
    context_->addEventListener(EventConstants::LOGIN_SUCCESS,
                               [&](platform::Event&) { idAtSuccess = accounts_->account()->id; });
    context_->addEventListener(EventConstants::REQUEST_CHILDREN_SUCCESS,
                               [&](platform::Event&) { cachedAtSuccess = FileSystem::exists(cacheFile("4-42", 600)); });

    loginAs("ouder", "geheim");
    // A leftover from an earlier user that must not survive the login.
    children_->setActiveChildID(99);
    EXPECT_TRUE(request(EventConstants::LOGIN).empty());
    EXPECT_EQ(children_->activeChildID(), 0) << "a login clears the active child before the request";
    EXPECT_EQ(awaitEnd("LOGIN").type, EventConstants::LOGIN_SUCCESS);
    EXPECT_EQ(idAtSuccess, 42);
    // The reply adds the id but must leave the name and password that were typed.
    EXPECT_EQ(accounts_->account()->username, "ouder");
    EXPECT_EQ(accounts_->account()->password, "geheim");

    request(EventConstants::VERSION_CHECK);
    EXPECT_EQ(awaitEnd("VERSION_CHECK").type, EventConstants::VERSION_CHECK_SUCCESS);
    ASSERT_NE(versions_->versionCheck(), nullptr);
    EXPECT_FALSE(versions_->versionCheck()->forceUpdate);

    request(EventConstants::REQUEST_CHILDREN);
    EXPECT_EQ(awaitEnd("REQUEST_CHILDREN").type, EventConstants::REQUEST_CHILDREN_SUCCESS);
    ASSERT_TRUE(children_->children().has_value());
    ASSERT_EQ(children_->children()->size(), 2u);
    EXPECT_EQ(children_->getChildByID(7)->firstname, "Sam");
    EXPECT_TRUE(cachedAtSuccess);

    children_->setActiveChildID(7);
    request(EventConstants::REQUEST_CATEGORIES);
    EXPECT_EQ(awaitEnd("REQUEST_CATEGORIES").type, EventConstants::REQUEST_CATEGORIES_SUCCESS);
    auto sam = children_->getActiveChild();
    ASSERT_TRUE(sam && sam->categories);
    ASSERT_EQ(sam->categories->size(), 2u);
    EXPECT_EQ(sam->getCategorieByID(3)->correctCount, 97);
    // The replies are cached for different times: 600 s for the list, 300 s for the details and
    // 120 s for the results.
    EXPECT_TRUE(FileSystem::exists(cacheFile("5-42-7", 300)));

    // The request itself carries no arguments; the call takes its child and category from the
    // model, and they show up below in the path /children/7/gamecategory/3.
    children_->setSelectedCategory(sam->getCategorieByID(3));
    request(EventConstants::REQUEST_RESULTS);
    EXPECT_EQ(awaitEnd("REQUEST_RESULTS").type, EventConstants::REQUEST_RESULTS_SUCCESS);
    ASSERT_TRUE(children_->selectedCategory()->results);
    EXPECT_EQ(children_->selectedCategory()->results->at(0)->title, "Rekenen");
    EXPECT_TRUE(FileSystem::exists(cacheFile("6-42-7-3", 120)));

    rewards_->setReward(std::make_shared<RewardVO>(RewardVO{"b", "Goed gedaan!", "Samen naar de film"}));
    request(EventConstants::SUBMIT_REWARD);
    EXPECT_EQ(awaitEnd("SUBMIT_REWARD").type, EventConstants::SUBMIT_REWARD_SUCCESS);

    request(EventConstants::LOGOUT);
    EXPECT_EQ(awaitEnd("LOGOUT").type, EventConstants::LOGOUT_SUCCESS);

    // The full list in order, so an extra or doubled event fails the test too.
    EXPECT_EQ(types(), (std::vector<std::string>{"LOGIN_SUCCESS", "VERSION_CHECK_SUCCESS", "REQUEST_CHILDREN_SUCCESS",
                                                 "REQUEST_CATEGORIES_SUCCESS", "REQUEST_RESULTS_SUCCESS",
                                                 "SUBMIT_REWARD_SUCCESS", "LOGOUT_SUCCESS"}));

    // What went over the wire: paths, form fields, and the session cookie
    // on every call after the login.
    const auto requests = server_.requests();
    // Seven requests for seven calls: none was answered from the cache.
    ASSERT_EQ(requests.size(), 7u);
    const std::vector<std::string> paths{"/login",
                                         "/ordavel/version",
                                         "/ordavel/children/list",
                                         "/ordavel/children/7/details",
                                         "/ordavel/children/7/gamecategory/3/details",
                                         "/ordavel/children/7/reward",
                                         "/logoff"};
    for (std::size_t i = 0; i < requests.size(); ++i) {
        EXPECT_EQ(requests[i].method, "POST");
        EXPECT_EQ(requests[i].path, paths[i]);
        // Only the login, at index 0, goes without the cookie, because its reply is what brings
        // it.
        EXPECT_EQ(FakeWebApi::hasSession(requests[i]), i > 0) << paths[i];
    }
    EXPECT_EQ(requests[1].formFields(),
              (std::vector<std::pair<std::string, std::string>>{{"version", "2.3.4"}, {"platform", "ios"}}));
    EXPECT_EQ(requests[5].formFields(),
              (std::vector<std::pair<std::string, std::string>>{
                  {"themeId", "b"}, {"message", "Goed gedaan!"}, {"reward", "Samen naar de film"}}));
    // The calls that send no form. Login, version check and reward are left out because they have
    // fields.
    for (std::size_t i : {2u, 3u, 4u, 6u}) {
        EXPECT_EQ(requests[i].body, "") << paths[i];
    }
    // Logging out leaves the models and the cache as they were.
    EXPECT_EQ(accounts_->account()->id, 42);
    EXPECT_TRUE(FileSystem::exists(cacheFile("4-42", 600)));
}

TEST_F(AppCoreTest, CachedChildrenAnswerInsideTheRequestAndAreNotWrittenAgain)
{
    loginAs("ouder", "geheim");
    // Set by hand instead of logging in: the cache key needs the user id, and the server must end
    // up with no requests at all.
    accounts_->account()->id = 42;
    ASSERT_TRUE(cache().writeToCache("4-42", 600, FakeWebApi::CHILDREN_REPLY));
    // Kept to show later that the entry was not written a second time.
    const auto created = FileSystem::creationTimeMs(cacheFile("4-42", 600));

    const auto inside = request(EventConstants::REQUEST_CHILDREN);
    ASSERT_EQ(inside.size(), 1u) << "answered before the dispatch returned";
    EXPECT_EQ(inside[0].type, EventConstants::REQUEST_CHILDREN_SUCCESS);
    EXPECT_EQ(children_->children()->size(), 2u);
    // Gives a stray request time to reach the server before the count is checked.
    drain(std::chrono::milliseconds(200));
    EXPECT_EQ(server_.requestCount(), 0u);
    auto names = FileSystem::list(storage_.path() / "cache" / "4-42");
    ASSERT_TRUE(names.ok());
    EXPECT_EQ(names.value(), std::vector<std::string>{"600"});
    // The two fallbacks differ on purpose: if neither time could be read, -1 and -2 would still
    // fail the comparison.
    EXPECT_EQ(FileSystem::creationTimeMs(cacheFile("4-42", 600)).valueOr(-1), created.valueOr(-2));
}

// Whatever is wrong with the cached text, the user sees a normal success: the call goes to the
// server once and its reply is stored.
TEST_F(AppCoreTest, UnusableCachedTextIsAMissThatIsDroppedAndAskedAgain)
{
    loggedIn();
    const struct {
        const char* text;
        // Empty text counts as a miss, but its file is left alone; the other three are removed
        // because they are broken JSON or no object.
        bool dropped;
    } cases[] = {{"", false}, {"{\"statusCode\":0,\"children\":[", true}, {"null", true}, {"[1,2]", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Clears the fresh reply of the previous round, which would otherwise answer this one.
        cache().removeFromCache("4-42");
        // An age of 60 where the server gives 600, so the old file and the new one have different
        // names and can be told apart.
        ASSERT_TRUE(cache().writeToCache("4-42", 60, c.text));
        const auto before = server_.requestCount();
        bus_.clear();
        EXPECT_TRUE(request(EventConstants::REQUEST_CHILDREN).empty());
        EXPECT_EQ(awaitEnd("REQUEST_CHILDREN").type, EventConstants::REQUEST_CHILDREN_SUCCESS);
        EXPECT_EQ(server_.requestCount(), before + 1);
        EXPECT_EQ(bus_.size(), 1u);
        // The fresh reply takes the entry's place.
        EXPECT_EQ(cache().readFromCache("4-42"), FakeWebApi::CHILDREN_REPLY);
        // For the empty text the file of 60 s stays beside the new one, and the read above still
        // returns the fresh reply.
        EXPECT_EQ(FileSystem::exists(cacheFile("4-42", 60)), !c.dropped);
    }
}

// Cache keys hold the user and child ids, and the debug lines must not repeat them. Three calls
// are made to go wrong in the cache, and every line they leave is searched.
TEST_F(AppCoreTest, CacheDebugLinesNameTheCallNeverTheAccountOrTheChild)
{
    loggedIn(); // account 42
    // An unreadable children entry, a details entry that cannot be written
    // (a file holds its folder's name) and an unreadable results entry.
    ASSERT_TRUE(cache().writeToCache("4-42", 60, "null"));
    ASSERT_TRUE(FileSystem::writeText(storage_.path() / "cache" / "5-42-7", "not a folder"));
    ASSERT_TRUE(cache().writeToCache("6-42-7-3", 60, "[1,2]"));

    // Each call still succeeds, because a cache that cannot be read or written only means asking
    // the server.
    request(EventConstants::REQUEST_CHILDREN);
    EXPECT_EQ(awaitEnd("REQUEST_CHILDREN").type, EventConstants::REQUEST_CHILDREN_SUCCESS);
    children_->setActiveChildID(7);
    request(EventConstants::REQUEST_CATEGORIES);
    EXPECT_EQ(awaitEnd("REQUEST_CATEGORIES").type, EventConstants::REQUEST_CATEGORIES_SUCCESS);
    children_->setSelectedCategory(children_->getActiveChild()->getCategorieByID(3));
    request(EventConstants::REQUEST_RESULTS);
    EXPECT_EQ(awaitEnd("REQUEST_RESULTS").type, EventConstants::REQUEST_RESULTS_SUCCESS);

    // These make sure the lines were really written; without them the loop below could pass by
    // finding nothing to search.
    EXPECT_TRUE(debug_.contains("WebService: dropped the unreadable cached children reply"));
    EXPECT_TRUE(debug_.contains("WebService: the child details reply is not cached"));
    EXPECT_TRUE(debug_.contains("WebService: dropped the unreadable cached game-category details reply"));
    EXPECT_TRUE(debug_.contains("FileCache: write skipped"));
    // The temporary storage folder's random name may hold any digits.
    const std::string storage = storage_.path().string();
    // A copy of each line, since the folder's path is cut out of it before the search.
    for (std::string line : debug_.lines()) {
        if (line.starts_with("WebService") || line.starts_with("FileCache")) {
            for (auto at = line.find(storage); at != std::string::npos; at = line.find(storage)) {
                line.replace(at, storage.size(), "<storage>");
            }
            EXPECT_EQ(line.find("42"), std::string::npos) << line;
            // With its hyphen, this is how child 7 stands in a key such as "5-42-7".
            EXPECT_EQ(line.find("-7"), std::string::npos) << line;
        }
    }
}

// A reply is kept only when it succeeded and has a positive maximum age. The third case has an age
// of 600 but a statusCode of 1, and the fourth a negative age; neither leaves an entry.
TEST_F(AppCoreTest, OnlySuccessfulRepliesWithAMaxAgeAreCached)
{
    loggedIn();
    const struct {
        const char* cacheControl;
        const char* body;
        const char* end;
        bool cached;
    } cases[] = {
        {"max-age=0", FakeWebApi::CHILDREN_REPLY, EventConstants::REQUEST_CHILDREN_SUCCESS, false},
        {"no-cache", FakeWebApi::CHILDREN_REPLY, EventConstants::REQUEST_CHILDREN_SUCCESS, false},
        {"max-age=600", R"({"statusCode":1,"statusMessage":"Busy","children":[]})",
         EventConstants::REQUEST_CHILDREN_FAILED, false},
        {"max-age=-5", FakeWebApi::CHILDREN_REPLY, EventConstants::REQUEST_CHILDREN_SUCCESS, false},
        {"max-age=30", FakeWebApi::CHILDREN_REPLY, EventConstants::REQUEST_CHILDREN_SUCCESS, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cacheControl + std::string(" ") + c.body);
        cache().removeFromCache("4-42");
        // Emptied each round, so a list found afterwards can only come from this round's reply.
        children_->setChildren(std::nullopt);
        api_.set("/ordavel/children/list", FakeWebApi::json(c.body, 200, {{"Cache-Control", c.cacheControl}}));
        bus_.clear();
        request(EventConstants::REQUEST_CHILDREN);
        const auto end = awaitEnd("REQUEST_CHILDREN");
        EXPECT_EQ(end.type, c.end);
        EXPECT_EQ(cache().readFromCache("4-42").has_value(), c.cached);
        EXPECT_EQ(children_->children().has_value(), end.type == EventConstants::REQUEST_CHILDREN_SUCCESS);
        // An envelope that reports an error passes its own status and message on, not the local
        // text.
        if (end.failure) {
            EXPECT_EQ(end.status, 1);
            EXPECT_EQ(end.message, "Busy");
        }
    }
}

// The server answered, so its own words reach the listener: status 2 for a call without a session,
// status 1 for a wrong password. Neither stores anything in the models.
TEST_F(AppCoreTest, ForbiddenEnvelopePassesTheServersStatusAndMessage)
{
    // No login: the API refuses the call with statusCode 2.
    request(EventConstants::REQUEST_CHILDREN);
    const auto end = awaitEnd("REQUEST_CHILDREN");
    EXPECT_EQ(end.type, EventConstants::REQUEST_CHILDREN_FAILED);
    EXPECT_EQ(end.status, 2);
    EXPECT_EQ(end.message, "Please log in again");
    EXPECT_FALSE(children_->children().has_value());

    loginAs("ouder", "fout");
    request(EventConstants::LOGIN);
    const auto login = awaitEnd("LOGIN");
    EXPECT_EQ(login.type, EventConstants::LOGIN_FAILED);
    EXPECT_EQ(login.status, 1);
    // Still the 0 that loginAs() put there.
    EXPECT_EQ(accounts_->account()->id, 0);
}

// Five ways in which no usable reply arrives, all ending in the same event. Status 0 sets them
// apart from the statuses the server itself gives.
TEST_F(AppCoreTest, TransferFailuresCarryStatusZeroAndTheLocalisedText)
{
    loggedIn();
    children_->setActiveChildID(7);
    const struct {
        const char* name;
        std::function<void()> arrange;
    } cases[] = {
        {"500 with an error page",
         [&] {
             api_.set("/ordavel/children/list", {500, {}, "<html>Internal error</html>", "text/html"});
         }},
        {"500 with a success envelope",
         [&] {
             // The body would be a good, cacheable reply, but the HTTP status decides: the list is
             // not stored and no entry is written.
             api_.set("/ordavel/children/list",
                      FakeWebApi::json(FakeWebApi::CHILDREN_REPLY, 500, {{"Cache-Control", "max-age=600"}}));
         }},
        {"200 that is not JSON",
         [&] {
             api_.set("/ordavel/children/list", {200, {}, "<html>", "text/html"});
         }},
        {"200 whose children are no objects",
         [&] { api_.set("/ordavel/children/list", FakeWebApi::json(R"({"statusCode":0,"children":[1]})")); }},
        {"connection lost halfway",
         [&] { server_.dropConnection("POST", "/ordavel/children/list", FakeWebApi::CHILDREN_REPLY); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        cache().removeFromCache("4-42");
        children_->setChildren(std::nullopt);
        bus_.clear();
        request(EventConstants::REQUEST_CHILDREN);
        // Polls on instead of stopping at the first end, as awaitEnd() would, so a second failure
        // event would be seen and counted below.
        drain();
        ASSERT_FALSE(bus_.empty());
        for (const auto& entry : bus_) {
            EXPECT_EQ(entry.type, EventConstants::REQUEST_CHILDREN_FAILED);
            EXPECT_EQ(entry.status, 0);
            EXPECT_EQ(entry.message, kFailedText);
        }
        EXPECT_EQ(bus_.size(), 1u) << "one failure per request";
        EXPECT_FALSE(children_->children().has_value());
        EXPECT_FALSE(cache().readFromCache("4-42").has_value());
    }
}

// With nothing listening on the port, one request ends in two failure events, unlike the single
// one of the transfer failures above. A listener must be able to take both.
TEST_F(AppCoreTest, RefusedConnectionReportsItsFailureTwice)
{
    useApiUrl("https://127.0.0.1:" + std::to_string(kwibo::testing::SilentListener::closedPort()) + "/");
    request(EventConstants::LOGOUT);
    drain();
    ASSERT_EQ(bus_.size(), 2u) << "the refused status 0, then the I/O error";
    for (const auto& entry : bus_) {
        EXPECT_EQ(entry.type, EventConstants::LOGOUT_FAILED);
        EXPECT_EQ(entry.status, 0);
        EXPECT_EQ(entry.message, kFailedText);
    }
}

TEST_F(AppCoreTest, UntrustedCertificateTakesTheSecurityErrorPath)
{
    // The authority in this file is not the one behind the server's certificate, so the connection
    // fails before any HTTP request is sent and the server counts none.
    useClient(certs_->otherCaFile());
    loginAs("ouder", "geheim");
    request(EventConstants::LOGIN);
    drain();
    // The number of failures is left open here; only their content is fixed.
    ASSERT_FALSE(bus_.empty());
    for (const auto& entry : bus_) {
        EXPECT_EQ(entry.type, EventConstants::LOGIN_FAILED);
        EXPECT_EQ(entry.status, 0);
        EXPECT_EQ(entry.message, kFailedText);
    }
    EXPECT_TRUE(debug_.contains("security error"));
    EXPECT_EQ(accounts_->account()->id, 0);
    EXPECT_EQ(server_.requestCount(), 0u);
}

TEST_F(AppCoreTest, ServerThatNeverAnswersEndsInTheFailureEvent)
{
    // The test client gives up after 1 s without a byte and 3 s in all; the
    // server would hold the request for 30 s. The wait is generous for slow
    // builds and still ends long before that.
    server_.neverAnswer("POST", "/ordavel/version");
    request(EventConstants::VERSION_CHECK);
    // Overrides the usual 5 s.
    const auto end = awaitEnd("VERSION_CHECK", std::chrono::seconds(15));
    EXPECT_EQ(end.type, EventConstants::VERSION_CHECK_FAILED);
    EXPECT_EQ(end.status, 0);
    EXPECT_EQ(end.message, kFailedText);
}

// Without a selected category there is no path to ask for, so the failure comes inside the
// dispatch and carries the same text as a lost connection.
TEST_F(AppCoreTest, ResultsWithoutASelectedCategoryFailAtOnce)
{
    loggedIn();
    children_->setActiveChildID(7);
    const auto inside = request(EventConstants::REQUEST_RESULTS);
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_EQ(inside[0].type, EventConstants::REQUEST_RESULTS_FAILED);
    EXPECT_EQ(inside[0].message, kFailedText);
    EXPECT_EQ(server_.requestCount(), 1u) << "only the login went out";
}

// Child 8's details, which the fake API does not serve by itself.
constexpr const char* kLotteCategories =
    R"({"statusCode":0,"child":{"userId":8,"results":[)"
    R"({"gameCategoryId":3,"gameCategory":"Alone","correctCount":1,"incorrectCount":1,"playTime":2}]}})";

// A reply belongs to the child id it was requested for, not to the child active when it arrives,
// and is stored in the list held at that moment. Two requests are left open while both the active
// child and the list change.
TEST_F(AppCoreTest, LateCategoriesGoToTheChildTheyWereAskedForInTheListAsItIsNow)
{
    withChildren();
    api_.set("/ordavel/children/8/details", FakeWebApi::json(kLotteCategories, 200, {{"Cache-Control", "max-age=60"}}));

    // Both requests are out before either reply is read: the parent picked
    // Lotte while Sam's were on their way, and then the list came anew.
    children_->setActiveChildID(7);
    EXPECT_TRUE(request(EventConstants::REQUEST_CATEGORIES).empty());
    children_->setActiveChildID(8);
    EXPECT_TRUE(request(EventConstants::REQUEST_CATEGORIES).empty());
    ChildList fresh;
    for (const auto& child : *children_->children()) {
        auto copy = std::make_shared<ChildVO>(*child);
        // The new entries have the same ids but no categories, so anything found on them later
        // came from the late replies.
        copy->categories.reset();
        fresh.push_back(copy);
    }
    // Keeps hold of the replaced entries, to check at the end that no reply was written to them.
    const auto old = *children_->children();
    children_->setChildren(fresh);
    drain();

    EXPECT_EQ(types(), (std::vector<std::string>{"REQUEST_CATEGORIES_SUCCESS", "REQUEST_CATEGORIES_SUCCESS"}));
    // Looked up only now, so these are the entries of the new list.
    auto sam = children_->getChildByID(7);
    auto lotte = children_->getChildByID(8);
    ASSERT_TRUE(sam->categories && lotte->categories);
    EXPECT_EQ(sam->categories->size(), 2u);
    // Both children have a category 3, with 97 correct answers for Sam and 1 for Lotte, so swapped
    // replies would show.
    EXPECT_EQ(sam->getCategorieByID(3)->correctCount, 97);
    ASSERT_EQ(lotte->categories->size(), 1u);
    EXPECT_EQ(lotte->getCategorieByID(3)->correctCount, 1);
    for (const auto& replaced : old) {
        EXPECT_FALSE(replaced->categories.has_value()) << "the entries the list no longer holds";
    }
    // Each reply is also cached under the key of its own child.
    EXPECT_EQ(cache().readFromCache("5-42-7"), FakeWebApi::CATEGORIES_REPLY);
    EXPECT_EQ(cache().readFromCache("5-42-8"), kLotteCategories);
}

// Categories that fit no child in the list count as a failure, although the server answered with
// status 200 and a success envelope. Neither the models nor the cache may keep them.
TEST_F(AppCoreTest, CategoriesWithNowhereToGoAreStoredNowhere)
{
    const struct {
        const char* name;
        std::function<void()> arrange;
    } cases[] = {
        // No children list yet: child 7 is nobody's.
        {"a child of no list", [&] { loggedIn(); }},
        {"a reply naming another child than asked",
         [&] {
             withChildren();
             // Child 7's address answers with userId 8. Storing by the id in the reply would give
             // Lotte data that was asked for Sam.
             api_.set("/ordavel/children/7/details",
                      FakeWebApi::json(kLotteCategories, 200, {{"Cache-Control", "max-age=60"}}));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        children_->setActiveChildID(7);
        request(EventConstants::REQUEST_CATEGORIES);
        const auto end = awaitEnd("REQUEST_CATEGORIES");
        EXPECT_EQ(end.type, EventConstants::REQUEST_CATEGORIES_FAILED);
        EXPECT_EQ(end.status, 0);
        EXPECT_EQ(end.message, kFailedText);
        // Not cached either, or the same unusable reply would come back on the next request.
        EXPECT_FALSE(cache().readFromCache("5-42-7").has_value());
        for (const std::int32_t id : {7, 8}) {
            auto child = children_->getChildByID(id);
            // The null check is for the case without a list, where the child is not found.
            EXPECT_FALSE(child && child->categories.has_value()) << id;
        }
    }
}

// The same rule for results: they go to the category that was selected when the request went out.
TEST_F(AppCoreTest, LateResultsGoToTheCategoryTheyWereAskedForNotTheOneSelectedSince)
{
    withChildren();
    children_->setActiveChildID(7);
    request(EventConstants::REQUEST_CATEGORIES);
    ASSERT_EQ(awaitEnd("REQUEST_CATEGORIES").type, EventConstants::REQUEST_CATEGORIES_SUCCESS);
    auto sam = children_->getActiveChild();
    auto alone = sam->getCategorieByID(3);
    auto together = sam->getCategorieByID(2);
    bus_.clear();

    children_->setSelectedCategory(alone);
    EXPECT_TRUE(request(EventConstants::REQUEST_RESULTS).empty());
    // The parent went back and tapped the other quiz before the reply.
    children_->setSelectedCategory(together);
    EXPECT_EQ(awaitEnd("REQUEST_RESULTS").type, EventConstants::REQUEST_RESULTS_SUCCESS);
    ASSERT_TRUE(alone->results.has_value());
    EXPECT_EQ(alone->results->at(0)->title, "Rekenen");
    // The category selected at the time of arrival stays empty, and below it has no cache entry
    // either: the key ends in 3, not 2.
    EXPECT_FALSE(together->results.has_value());
    EXPECT_EQ(cache().readFromCache("6-42-7-3"), FakeWebApi::RESULTS_REPLY);
    EXPECT_FALSE(cache().readFromCache("6-42-7-2").has_value());
}

// The platform is "ios" when the manufacturer holds "iOS" written exactly so, anywhere in the
// name. The lower-case "ios" and an empty name both give "android".
TEST_F(AppCoreTest, VersionCheckNamesAndroidForEveryDeviceButIOS)
{
    const struct {
        const char* manufacturer;
        const char* platform;
    } cases[] = {{"iOS", "ios"},     {"Apple iOS 17", "ios"},      {"Android samsung", "android"},
                 {"ios", "android"}, {"Linux Desktop", "android"}, {"", "android"}};
    for (const auto& c : cases) {
        EXPECT_EQ(VersionCheckCommand::platformFor(c.manufacturer), c.platform) << c.manufacturer;
    }

    loggedIn();
    // SetUp() chose an iOS device; changing it after the context was made shows that the command
    // reads the name when the request is sent.
    platform::DeviceInfo::setManufacturer("Linux Desktop");
    request(EventConstants::VERSION_CHECK);
    EXPECT_EQ(awaitEnd("VERSION_CHECK").type, EventConstants::VERSION_CHECK_SUCCESS);
    const auto requests = server_.requests();
    // The last request, since the login came first.
    EXPECT_EQ(requests.back().formFields(),
              (std::vector<std::pair<std::string, std::string>>{{"version", "2.3.4"}, {"platform", "android"}}));
}

// Asking twice before the first reply is in is not merged into one: each request gets its own
// success event.
TEST_F(AppCoreTest, TwoRequestsOfOneCallEachEndOnTheirOwn)
{
    loggedIn();
    // Sent without a Cache-Control header, so neither reply leaves a cache entry.
    api_.set("/ordavel/children/list", FakeWebApi::json(FakeWebApi::CHILDREN_REPLY));
    request(EventConstants::REQUEST_CHILDREN);
    request(EventConstants::REQUEST_CHILDREN);
    drain();
    EXPECT_EQ(types(), (std::vector<std::string>{"REQUEST_CHILDREN_SUCCESS", "REQUEST_CHILDREN_SUCCESS"}));
    // The count of open requests is read from the concrete class, so the interface pointer is cast
    // first; a different implementation would give null and stop the test.
    auto service = std::dynamic_pointer_cast<WebService>(context_->injector().getInstance<IWebService>());
    ASSERT_NE(service, nullptr);
    // Both requests are closed and forgotten once they have ended.
    EXPECT_EQ(service->pendingRequests(), 0u);
}

} // namespace
