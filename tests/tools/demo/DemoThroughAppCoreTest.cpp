// The demo web API as the app itself sees it: the app's context, commands,
// web-service client, parser and reply cache against the demo server.
#include "app/context/AppContext.h"
#include "app/events/VanillaEvent.h"
#include "app/model/account/AccountModel.h"
#include "app/model/children/ChildrenModel.h"
#include "app/model/constants/EventConstants.h"
#include "app/model/reward/RewardModel.h"
#include "app/model/service/FileCache.h"
#include "app/model/service/JSONWebService.h"
#include "app/model/service/WebserviceConstants.h"
#include "app/model/versioncheck/VersionCheckModel.h"
#include "app/view/locale/Globals.h"
#include "demo/DemoApiServer.h"
#include "loopback/ApiEnvelope.h"
#include "platform/debug/DebugCapture.h"
#include "platform/device/DeviceInfo.h"
#include "platform/framework/FakeViewTree.h"
#include "platform/signals/Connection.h"
#include "support/RuntimeFixture.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <set>

namespace kwibo::testing {
namespace {

using demo::DemoFamily;

// One end of a request as the bus carried it.
struct End {
    // The event type that arrived, such as the login type with _SUCCESS or _FAILED on its end; it
    // stays empty when neither came.
    std::string type;
    // Stays -1 only when no end arrived. call() writes 0 for an end without a result, and the
    // result's own status otherwise.
    int status = -1;
    std::string message;
    // Goes by the suffix of the type alone. An End that never arrived has an empty type and so
    // does not count as failed; call() has already recorded that case as a test failure.
    bool failed() const { return type.ends_with("_FAILED"); }
};

// The app core on a headless runtime whose HTTP client trusts the demo CA
// and whose API URL is the demo server's.
class DemoThroughAppCoreTest : public RuntimeFixture {
protected:
    // Reads demo_ and storage_, so both must exist before a runtime is built with these options.
    HarnessOptions harnessOptions() const override
    {
        return HarnessOptions().client(DemoApiServer::clientConfig()).webApi(demo_->url("/")).storage(storage_.path());
    }

    void SetUp() override
    {
        // The runtime comes first, because startCore() builds the context on it.
        RuntimeFixture::SetUp();
        startCore();
    }

    void TearDown() override
    {
        // The context stands on the runtime, so it has to go before the base class takes the
        // runtime down.
        context_.reset();
        RuntimeFixture::TearDown();
    }

    // The app core on the runtime there is.
    void startCore()
    {
        // Device values are set before the context is created, so nothing it does while starting
        // can see other ones.
        platform::DeviceInfo::setManufacturer("Android Google");
        platform::DeviceInfo::setAppVersion("1.4.0");
        context_ = platform::Context::create<AppContext>(tree_.stage, tree_, runtime());
        // A minimal text table: a heading row, then one key and its text parted by a semicolon,
        // each row ended by CR LF.
        context_->locale().load("KEY;TEXT\r\nWEBSERVICE_FAILED;No connection\r\n");
        ASSERT_TRUE(context_->isStarted());
        // Fetched again for each core, since the models belong to the injector of the context just
        // created.
        accounts_ = context_->injector().getInstance<AccountModel>();
        children_ = context_->injector().getInstance<ChildrenModel>();
    }

    // A demo server with other settings, and a fresh runtime and core
    // pointed at it.
    void restartDemo(demo::DemoWebApi::Settings settings)
    {
        // The order matters: the old context leaves while its runtime still stands, the new server
        // is up before restart() so that harnessOptions() can give its URL, and the core comes
        // last because it needs the new runtime. References into the old server's family end here.
        context_.reset();
        demo_ = std::make_unique<DemoApiServer>(std::move(settings));
        restart();
        startCore();
    }

    // Dispatches a request as a mediator does and waits for the first of its
    // two ends.
    End call(const std::string& type)
    {
        // Declared before the connections, because the listeners write to it by reference and
        // locals are destroyed in reverse order.
        std::optional<End> end;
        std::vector<platform::ScopedConnection> listening;
        // Both listeners are attached before the dispatch, so an end that comes while the event is
        // still being dispatched is not missed. The names are built from the request type, which
        // works only for requests whose two ends follow this naming.
        for (const char* outcome : {"_SUCCESS", "_FAILED"}) {
            listening.emplace_back(context_->addEventListener(type + outcome, [&end](platform::Event& event) {
                // The first end is kept; a second one must not overwrite what the test is about to
                // check.
                if (end) {
                    return;
                }
                end = End{event.type(), 0, {}};
                // The cast is unchecked: a type passed to call() must have its ends dispatched as
                // VanillaEvent.
                if (auto result = static_cast<VanillaEvent&>(event).result()) {
                    end->status = result->status;
                    end->message = result->message.value_or("");
                }
            }));
        }
        context_->dispatchEvent(VanillaEvent(type));
        // The harness has to run for the reply to come in. If it gives up first, the test is
        // marked as failed and the caller gets an End with status -1 and an empty type.
        const bool ended = harness().runUntil([&] { return end.has_value(); });
        EXPECT_TRUE(ended) << "no end of " << type;
        return end.value_or(End{});
    }

    End login(const std::string& user, const std::string& password)
    {
        // A new account with id 0 for every attempt, so the id of an earlier login cannot pass for
        // the result of this one. A successful login fills the id in.
        accounts_->setAccount(std::make_shared<AccountVO>(AccountVO{0, user, password}));
        return call(EventConstants::LOGIN);
    }

    End loginAsDemoParent() { return login(demo_->family().parent().username, demo_->family().parent().password); }

    // Made before the runtime, which needs its URL.
    std::unique_ptr<DemoApiServer> demo_ = std::make_unique<DemoApiServer>();
    // Kept across restartDemo(), which hands the same folder to the next runtime.
    loopback::TempDirectory storage_;
    // Captures debug output for the whole test, so a check at the end covers every request made
    // before it.
    platform::DebugCapture debug_;
    platform::test::FakeViewTree tree_;
    // Declared after tree_, which it is built on, so it would also be destroyed first.
    std::unique_ptr<AppContext> context_;
    std::shared_ptr<AccountModel> accounts_;
    std::shared_ptr<ChildrenModel> children_;
};

// Walks the requests in the order the app needs them: login, version, children, then categories
// and results for each child, and logout. Each step relies on the state the one before left in the
// models.
TEST_F(DemoThroughAppCoreTest, TheWholeFamilyArrivesAsTheScreensReadIt)
{
    const DemoFamily& family = demo_->family();
    ASSERT_FALSE(loginAsDemoParent().failed());
    EXPECT_EQ(accounts_->account()->id, family.parent().userId);

    ASSERT_FALSE(call(EventConstants::VERSION_CHECK).failed());
    const auto version = context_->injector().getInstance<VersionCheckModel>()->versionCheck();
    ASSERT_NE(version, nullptr);
    EXPECT_FALSE(version->forceUpdate) << "no forced update unless the server is told to";

    ASSERT_FALSE(call(EventConstants::REQUEST_CHILDREN).failed());
    ASSERT_TRUE(children_->children().has_value());
    const auto& list = *children_->children();
    ASSERT_EQ(list.size(), 3u);
    // Collects the distinct values: three children with three different day counts give a size of
    // 3, while two equal counts would give 2.
    std::set<int> days;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto& child = *list[i];
        // Children are compared by position, so the reply must also keep the family's order.
        const auto& expected = family.children()[i];
        SCOPED_TRACE(expected.firstname);
        EXPECT_EQ(child.id, expected.id);
        EXPECT_EQ(child.firstname, expected.firstname);
        EXPECT_EQ(child.educationClass, expected.educationClass);
        EXPECT_EQ(child.tip, expected.tip);
        EXPECT_GE(child.daysPlayedThisWeek, 0);
        EXPECT_LE(child.daysPlayedThisWeek, 7);
        days.insert(child.daysPlayedThisWeek);
    }
    EXPECT_EQ(days.size(), 3u) << "each child shows another meter";
    // The reply is cached for its max-age under call and account.
    EXPECT_TRUE(
        std::filesystem::exists(storage_.path() / "cache" / ("4-" + std::to_string(family.parent().userId)) / "600"));

    for (const auto& expected : family.children()) {
        SCOPED_TRACE(expected.firstname);
        // The categories request takes its child from the model, so the active child is set before
        // the call.
        children_->setActiveChildID(expected.id);
        ASSERT_FALSE(call(EventConstants::REQUEST_CATEGORIES).failed());
        const auto child = children_->getActiveChild();
        ASSERT_TRUE(child && child->categories);
        // The four the categories screen shows, and one it leaves out.
        for (int id : {DemoFamily::ALONE, DemoFamily::WITH_OTHERS, DemoFamily::PRACTICE, DemoFamily::VIDEOS,
                       DemoFamily::CHALLENGE}) {
            EXPECT_NE(child->getCategorieByID(id), nullptr) << id;
        }
        for (int id : {DemoFamily::ALONE, DemoFamily::WITH_OTHERS}) {
            // The same object is selected, then read after the call, so the results have to be
            // written into this very category and not into a copy.
            const auto category = child->getCategorieByID(id);
            children_->setSelectedCategory(category);
            ASSERT_FALSE(call(EventConstants::REQUEST_RESULTS).failed()) << id;
            ASSERT_TRUE(category->results);
            ASSERT_FALSE(category->results->empty()) << id;
            // The per-subject rows add up to the category's block.
            int correct = 0, incorrect = 0, minutes = 0;
            // For example, rows with 3 and 4 correct answers need a category block that says 7.
            for (const auto& result : *category->results) {
                EXPECT_TRUE(result->title && !result->title->empty());
                EXPECT_GT(result->questionsCount(), 0);
                correct += result->correctCount;
                incorrect += result->incorrectCount;
                minutes += result->playTime;
            }
            EXPECT_EQ(correct, category->correctCount) << id;
            EXPECT_EQ(incorrect, category->incorrectCount) << id;
            EXPECT_EQ(minutes, category->playTime) << id;
        }
    }

    ASSERT_FALSE(call(EventConstants::LOGOUT).failed());
    // The session is over: an uncached call is refused with status 2.
    context_->fileCache().removeFromCache("4-" + std::to_string(family.parent().userId));
    // Without the removal above, the children reply cached earlier in this test could answer this
    // request, and the server would not be asked.
    const auto refused = call(EventConstants::REQUEST_CHILDREN);
    EXPECT_EQ(refused.type, EventConstants::REQUEST_CHILDREN_FAILED);
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.message, loopback::ApiEnvelope::LOGIN_AGAIN);
}

// All rows run in one core, so the failing logins come after two that succeeded. The id of 0
// checked at the end of each failing row shows that nothing of the earlier success is left in the
// account.
TEST_F(DemoThroughAppCoreTest, LoginsThatFailCarryTheServersMessage)
{
    const auto& parent = demo_->family().parent();
    std::string upper = parent.username;
    std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
    const struct {
        std::string user;
        std::string password;
        bool ok;
    } cases[] = {
        {parent.username, parent.password, true},
        {upper, parent.password, true}, // user names are not case sensitive
        {parent.username, parent.password + "x", false},
        {parent.username, parent.password.substr(1), false},
        {"someone.else", parent.password, false},
        {parent.username, "", false},
        {"", parent.password, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user + " / " + c.password);
        const End end = login(c.user, c.password);
        if (c.ok) {
            EXPECT_EQ(end.type, EventConstants::LOGIN_SUCCESS);
            EXPECT_EQ(accounts_->account()->id, parent.userId);
            continue;
        }
        EXPECT_EQ(end.type, EventConstants::LOGIN_FAILED);
        EXPECT_EQ(end.status, 1);
        EXPECT_FALSE(end.message.empty());
        // The exact text is required only when both fields are filled in. A row with an empty user
        // name or password must still fail with status 1 and some message.
        if (!c.user.empty() && !c.password.empty()) {
            EXPECT_EQ(end.message, demo::DemoWebApi::WRONG_LOGIN);
        }
        EXPECT_EQ(accounts_->account()->id, 0);
    }
    // This also finds the password of the row with an x added, because that text contains the real
    // one.
    EXPECT_FALSE(debug_.contains(parent.password)) << "no password in a debug line";
}

TEST_F(DemoThroughAppCoreTest, ForcedUpdateNamesItsHttpsLink)
{
    demo::DemoWebApi::Settings settings;
    settings.forceUpdate = true;
    settings.updateUrl = "https://updates.kwibo.example/get";
    // The server takes its settings when it is built, and SetUp() has already started one with the
    // defaults, so a new one is needed. The core is new as well, which is why the login follows.
    restartDemo(settings);
    ASSERT_FALSE(loginAsDemoParent().failed());
    ASSERT_FALSE(call(EventConstants::VERSION_CHECK).failed());
    const auto version = context_->injector().getInstance<VersionCheckModel>()->versionCheck();
    ASSERT_NE(version, nullptr);
    EXPECT_TRUE(version->forceUpdate);
    EXPECT_EQ(version->message, demo::DemoWebApi::UPDATE_MESSAGE);
    EXPECT_EQ(version->url, "https://updates.kwibo.example/get");
}

// Checks the coupon twice, in the server's memory and in the log file, so a change made on the way
// to either shows up.
TEST_F(DemoThroughAppCoreTest, SentCouponIsRecordedAsItArrived)
{
    ASSERT_FALSE(loginAsDemoParent().failed());
    const auto& mia = demo_->family().children().back();
    // The id alone is enough to send a coupon; the children are not requested first.
    children_->setActiveChildID(mia.id);
    // The reward item ends in a blank, as the coupon screen builds it.
    const std::string message = "Every day this week! \xF0\x9F\x8C\x9F Love, Mum";
    context_->injector().getInstance<RewardModel>()->setReward(
        std::make_shared<RewardVO>(RewardVO{"c", message, "A trip to the zoo "}));
    ASSERT_FALSE(call(EventConstants::SUBMIT_REWARD).failed());

    const auto coupons = demo_->coupons().coupons();
    // The log lies in this server's own temporary folder, so coupons from other tests cannot add
    // to the count.
    ASSERT_EQ(coupons.size(), 1u);
    EXPECT_EQ(coupons[0].childID, mia.id);
    EXPECT_EQ(coupons[0].firstname, mia.firstname);
    EXPECT_EQ(coupons[0].themeID, "c");
    // The message holds a four-byte UTF-8 character, which must survive the form encoding on the
    // way to the server.
    EXPECT_EQ(coupons[0].message, message);
    // The blank at the end is part of the expected text, so trimming anywhere on the way fails
    // here.
    EXPECT_EQ(coupons[0].rewardText, "A trip to the zoo ");

    // The log is still open at this point, so the line must already have reached the file without
    // waiting for the log to close.
    std::ifstream file(demo_->couponFile());
    std::string line;
    ASSERT_TRUE(std::getline(file, line));
    const auto json = nlohmann::json::parse(line);
    EXPECT_EQ(json["childID"], mia.id);
    EXPECT_EQ(json["themeID"], "c");
    EXPECT_EQ(json["message"], message);
    EXPECT_EQ(json["rewardText"], "A trip to the zoo ");
    EXPECT_FALSE(std::getline(file, line)) << "one line per coupon";
}

TEST_F(DemoThroughAppCoreTest, UnknownChildAndCategoryGetTheServersMessage)
{
    ASSERT_FALSE(loginAsDemoParent().failed());
    ASSERT_FALSE(call(EventConstants::REQUEST_CHILDREN).failed());
    const auto& emma = demo_->family().children().front();

    // An id that no child of the family has. The session is live, so the refusal carries status 1,
    // unlike the status 2 that a call after logout gets.
    children_->setActiveChildID(424242);
    const auto child = call(EventConstants::REQUEST_CATEGORIES);
    EXPECT_EQ(child.type, EventConstants::REQUEST_CATEGORIES_FAILED);
    EXPECT_EQ(child.status, 1);
    EXPECT_NE(child.message.find("424242"), std::string::npos) << child.message;

    // A known child is active again, so that only the category is wrong in the next request.
    children_->setActiveChildID(emma.id);
    // Built by hand with nothing but an id, since the server never sent such a category.
    auto missing = std::make_shared<CategoryVO>();
    missing->id = 77;
    children_->setSelectedCategory(missing);
    const auto category = call(EventConstants::REQUEST_RESULTS);
    EXPECT_EQ(category.type, EventConstants::REQUEST_RESULTS_FAILED);
    EXPECT_EQ(category.status, 1);
    EXPECT_FALSE(category.message.empty());
}

} // namespace
} // namespace kwibo::testing
