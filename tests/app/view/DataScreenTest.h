#pragma once

// The app's shell (theme, context, navigation view with every screen) over
// a web API on a loopback server, with the reply cache and the store of a
// fresh storage directory: what the screens that fetch their data need.
// Frames read the network; a reply the server holds arrives when the test
// releases it, so a test decides when a reply comes relative to the
// screens' virtual time.

#include "app/events/VanillaEvent.h"
#include "app/model/account/AccountModel.h"
#include "app/model/children/ChildrenModel.h"
#include "app/model/constants/EventConstants.h"
#include "app/model/constants/ScreenConstants.h"
#include "app/model/service/FileCache.h"
#include "app/view/general/ScreenView.h"
#include "app/view/locale/Globals.h"
#include "app/view/navigator/NavigatorShell.h"
#include "harness/HarnessOptions.h"
#include "loopback/FakeWebApi.h"
#include "loopback/LoopbackServer.h"
#include "loopback/TempDirectory.h"
#include "loopback/TestCertificates.h"
#include "platform/display/DisplayObject.h"
#include "platform/runtime/RuntimeOptions.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace kwibo::testing {

// The English texts the screens show, and the failure text.
inline constexpr const char* kScreenTexts = "KEY;TEXT\r\n"
                                            "PAST_7_DAYS;The past 7 days...\r\n"
                                            "QUESTIONS;Questions\r\n"
                                            "CORRECT;Correct\r\n"
                                            "MINUTES;Minutes\r\n"
                                            "VIEWED;Viewed\r\n"
                                            "TIP_CATEGORIES_1;Tap a block to see the subjects.\r\n"
                                            "TIP_RESULTS_ALONE_1;Quizzes played alone, per subject.\r\n"
                                            "TIP_RESULTS_WITH_OTHERS_1;Quizzes played together, per subject.\r\n"
                                            "WEBSERVICE_FAILED;The connection failed\r\n";

// One category of a child details reply.
struct ReplyCategory {
    int id;
    const char* title;
    int correct;
    int incorrect;
    int minutes;
};

// A reply the server holds until the test lets it go (at the latest after
// 5 s, so a failed test never keeps the server waiting).
class HeldReply {
public:
    void release()
    {
        {
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        changed_.notify_all();
    }
    void wait()
    {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, std::chrono::seconds(5), [this] { return released_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool released_ = false;
};

class DataScreenTest : public ::testing::Test {
protected:
    static constexpr std::int32_t kAccount = 42;
    static constexpr std::int32_t kSam = 7;
    static constexpr std::int32_t kLotte = 8;

    static void SetUpTestSuite() { certs_ = std::make_unique<loopback::TestCertificates>(); }
    static void TearDownTestSuite() { certs_.reset(); }

    void SetUp() override
    {
        const auto runtime = HarnessOptions()
                                 .client(HarnessOptions::patientClient(certs_->caFile()))
                                 .webApi(server_.url("/"))
                                 .storage(storage_.path())
                                 .runtime;
        shell_ = std::make_unique<NavigatorShell>(320, 480, "us", runtime);
        // The shell's own table, which the market's file may replace later.
        shell_->context().locale().load(kScreenTexts);
        auto accounts = shell_->context().injector().getInstance<AccountModel>();
        accounts->setAccount(std::make_shared<AccountVO>(AccountVO{kAccount, "ouder", "geheim"}));
        setChildren();
        for (const char* type :
             {EventConstants::CHANGE_SCREEN, EventConstants::REQUEST_CATEGORIES, EventConstants::REQUEST_RESULTS}) {
            shell_->context().addEventListener(type, [this](platform::Event& event) {
                auto& vanilla = static_cast<VanillaEvent&>(event);
                heard_.push_back(vanilla.screenVO() ? vanilla.type() + " " + vanilla.screenVO()->id : vanilla.type());
            });
        }
    }

    void TearDown() override
    {
        for (auto& held : held_) {
            held.release();
        }
        shell_.reset();
    }

    NavigatorShell& shell() { return *shell_; }
    ChildrenModel& children() { return shell_->children(); }
    NavigatorView& nav() { return shell_->navigator(); }
    platform::HeadlessHarness& harness() { return shell_->harness(); }
    std::vector<std::string> takeHeard() { return std::exchange(heard_, {}); }

    // A new children list: Sam and Lotte, without categories.
    void setChildren()
    {
        ChildList list;
        for (auto [id, name] : {std::pair{kSam, "Sam"}, std::pair{kLotte, "Lotte"}}) {
            auto child = std::make_shared<ChildVO>();
            child->id = id;
            child->firstname = name;
            list.push_back(child);
        }
        children().setChildren(std::move(list));
    }

    static std::string categoriesReply(std::int32_t childID, const std::vector<ReplyCategory>& categories)
    {
        std::string results;
        for (const auto& c : categories) {
            results += std::string(results.empty() ? "" : ",") + R"({"gameCategoryId":)" + std::to_string(c.id) +
                       R"(,"gameCategory":")" + c.title + R"(","correctCount":)" + std::to_string(c.correct) +
                       R"(,"incorrectCount":)" + std::to_string(c.incorrect) + R"(,"playTime":)" +
                       std::to_string(c.minutes) + "}";
        }
        return R"({"statusCode":0,"child":{"userId":)" + std::to_string(childID) + R"(,"results":[)" + results + "]}}";
    }

    // Same shape: trainer groups instead of game categories.
    static std::string resultsReply(std::int32_t childID, const std::vector<ReplyCategory>& subjects)
    {
        auto text = categoriesReply(childID, subjects);
        for (auto [from, to] :
             {std::pair{"gameCategoryId", "trainerGroupId"}, std::pair{"gameCategory", "trainerGroup"}}) {
            for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + 1)) {
                text.replace(at, std::string(from).size(), to);
            }
        }
        return text;
    }

    // The reply the cache answers with, before any request goes out.
    void cacheReply(const std::string& key, const std::string& text)
    {
        ASSERT_TRUE(shell_->context().fileCache().writeToCache(key, 600, text));
    }
    // The reply the server gives for a path, at once.
    void serveReply(const std::string& path, const std::string& text)
    {
        api_.set(path, loopback::FakeWebApi::json(text));
    }
    // The reply the server gives for a path once the test releases it.
    HeldReply& holdReply(const std::string& path, const std::string& text)
    {
        HeldReply& held = held_.emplace_back();
        server_.handle("POST", path, [&held, text](const loopback::RecordedRequest&) {
            held.wait();
            return loopback::FakeWebApi::json(text);
        });
        return held;
    }
    // The requests that reached the server for a path (the meter screen
    // asks for the children list on its own).
    std::size_t requestsTo(const std::string& path) const
    {
        std::size_t count = 0;
        for (const auto& request : server_.requests()) {
            count += request.path == path;
        }
        return count;
    }
    // Runs frames (which read the network) until `done`.
    bool pumpUntil(const std::function<bool()>& done) { return harness().runUntil(done); }

    // The child's meter as the side menu opens it: the root of the stack.
    void pickChild(std::int32_t childID)
    {
        children().setActiveChildID(childID);
        shell_->changeScreen(std::make_shared<ScreenVO>(ScreenVO{.id = ScreenConstants::SCREEN_METER,
                                                                 .data = children().getChildByID(childID),
                                                                 .backEnabled = false,
                                                                 .firstInStack = true}));
        shell_->settle();
    }
    // The categories screen as the meter opens it.
    void openCategories()
    {
        shell_->changeScreen(std::make_shared<ScreenVO>(
            ScreenVO{.id = ScreenConstants::SCREEN_CATEGORIES, .data = children().getActiveChild()}));
        shell_->settle();
    }
    void back()
    {
        nav().signalBack.dispatch();
        shell_->settle();
    }

    template <typename V> V* current() { return dynamic_cast<V*>(nav().currentScreen()); }
    std::string currentID() { return nav().currentScreenVO() ? nav().currentScreenVO()->id : ""; }

    // A tap near the right end of an object's middle, clear of the tips
    // that sit at the left.
    void tapRightOf(const platform::DisplayObject& object)
    {
        const auto at = object.localToGlobal({object.width() - 8.0f, object.height() / 2.0f});
        harness().tap(at.x, at.y);
    }

    static inline std::unique_ptr<loopback::TestCertificates> certs_;
    loopback::TempDirectory storage_;
    // Before the server, which must stop before they go.
    std::list<HeldReply> held_;
    loopback::LoopbackServer server_{certs_->serverCertFile(), certs_->serverKeyFile()};
    loopback::FakeWebApi api_{server_};
    std::unique_ptr<NavigatorShell> shell_;
    std::vector<std::string> heard_;
};

} // namespace kwibo::testing
