/*
 * Stands in for the web API by turning a test's replies into the model changes and bus events the
 * app listens for. A successful reply first updates the shared account or version model and then
 * dispatches the success event, while a failure leaves the models alone and sends its status and
 * message with the event. The models must therefore be the very instances the app reads. Calls
 * other than login and version check are noted and get no answer.
 */
#pragma once

// A web service whose replies a test decides: each call is written down and
// waits for replyLogin / replyVersion, or is answered within its own
// dispatch (as a cached reply is) when a reply was queued beforehand.

#include "app/events/VanillaEvent.h"
#include "app/model/account/AccountModel.h"
#include "app/model/constants/EventConstants.h"
#include "app/model/service/IWebService.h"
#include "app/model/service/WebServiceResultVO.h"
#include "app/model/versioncheck/VersionCheckModel.h"
#include "platform/events/EventDispatcher.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kwibo::testing {

class ScriptedWebService : public IWebService {
public:
    // One shape serves both kinds of call. Status and message are read only when ok is false; the
    // version fields only when replyVersion gets an ok reply, so a login ignores them.
    struct Reply {
        bool ok = true;
        // A failure's status and message.
        int status = 0;
        std::optional<std::string> message;
        // A version answer's fields.
        bool forceUpdate = false;
        std::optional<std::string> updateText;
        std::optional<std::string> url;
    };
    static Reply success() { return {}; }
    static Reply failure(int status, std::optional<std::string> message)
    {
        Reply reply;
        reply.ok = false;
        reply.status = status;
        reply.message = std::move(message);
        return reply;
    }
    // A forced update is still a successful answer, so ok stays true and VERSION_CHECK_SUCCESS
    // goes out.
    static Reply forced(std::string text, std::string url)
    {
        Reply reply;
        reply.forceUpdate = true;
        reply.updateText = std::move(text);
        reply.url = std::move(url);
        return reply;
    }

    ScriptedWebService(platform::EventDispatcher& bus, std::shared_ptr<AccountModel> accounts,
                       std::shared_ptr<VersionCheckModel> versions)
        : _bus(bus), _accounts(std::move(accounts)), _versions(std::move(versions))
    {}

    // Calls as "login <user>/<password>" and "versionCheck <version> <platform>".
    std::vector<std::string> calls;
    // Replies given within the call, in order, while there are any.
    std::deque<Reply> immediateLogins;
    // Kept apart from the login replies, so a test can queue a login and the version check that
    // follows it without minding their order.
    std::deque<Reply> immediateVersions;

    bool loginWaiting() const { return _loginWaiting; }
    bool versionWaiting() const { return _versionWaiting; }

    void replyLogin(const Reply& reply)
    {
        // Cleared before the event goes out. A listener may log in again during the dispatch, and
        // clearing afterwards would wipe out the flag of that new call.
        _loginWaiting = false;
        if (reply.ok) {
            // The id is set before the event so that listeners find it. Without an account there
            // is nothing to fill in, yet success is still announced.
            if (const auto& account = _accounts->account()) {
                account->id = 42;
            }
            _bus.dispatchEvent(VanillaEvent(EventConstants::LOGIN_SUCCESS));
        } else {
            fail(EventConstants::LOGIN_FAILED, reply);
        }
    }

    void replyVersion(const Reply& reply)
    {
        _versionWaiting = false;
        if (reply.ok) {
            auto answer = std::make_shared<VersionCheckVO>();
            answer->forceUpdate = reply.forceUpdate;
            answer->message = reply.updateText;
            answer->url = reply.url;
            // Stored before the dispatch, because the event carries no answer and listeners have
            // to read it from the model.
            _versions->setVersionCheck(answer);
            _bus.dispatchEvent(VanillaEvent(EventConstants::VERSION_CHECK_SUCCESS));
        } else {
            fail(EventConstants::VERSION_CHECK_FAILED, reply);
        }
    }

    // Replies are built here as objects and nothing is parsed, so the parser is dropped.
    void setParser(std::shared_ptr<IWebServiceParser>) override {}

    void login(const std::shared_ptr<AccountVO>& account) override
    {
        // A missing name or password is noted as "?" and a null account as "none": a user "ouder"
        // without a password gives "login ouder/?".
        calls.push_back("login " + (account ? account->username.value_or("?") + "/" + account->password.value_or("?")
                                            : std::string("none")));
        // Raised before a queued reply is given, as replyLogin lowers it; the other way round, an
        // answered call would still look as if it were waiting.
        _loginWaiting = true;
        if (!immediateLogins.empty()) {
            // Copied and taken off the queue before replying, so a login made from within the
            // dispatch gets the next reply and not this one again.
            auto reply = immediateLogins.front();
            immediateLogins.pop_front();
            replyLogin(reply);
        }
    }

    void versionCheck(const std::string& currentVersion, const std::string& platform) override
    {
        calls.push_back("versionCheck " + currentVersion + " " + platform);
        _versionWaiting = true;
        if (!immediateVersions.empty()) {
            auto reply = immediateVersions.front();
            immediateVersions.pop_front();
            replyVersion(reply);
        }
    }

    void logout() override { calls.push_back("logout"); }
    void requestChildren() override { calls.push_back("requestChildren"); }
    void requestCategories() override { calls.push_back("requestCategories"); }
    void requestResults() override { calls.push_back("requestResults"); }
    void submitReward(const std::shared_ptr<RewardVO>&) override { calls.push_back("submitReward"); }

private:
    // The message stays optional all the way, so a test can tell a failure without text from one
    // with an empty text.
    void fail(const char* type, const Reply& reply)
    {
        auto result = std::make_shared<WebServiceResultVO>();
        result->status = reply.status;
        result->message = reply.message;
        _bus.dispatchEvent(VanillaEvent(type, result));
    }

    // Held by reference, so the dispatcher must outlive this service.
    platform::EventDispatcher& _bus;
    std::shared_ptr<AccountModel> _accounts;
    std::shared_ptr<VersionCheckModel> _versions;
    bool _loginWaiting = false;
    bool _versionWaiting = false;
};

} // namespace kwibo::testing
