#include "app/model/service/WebService.h"

#include "app/Loc.h"
#include "app/events/VanillaEvent.h"
#include "app/model/constants/EventConstants.h"
#include "app/model/service/FileCache.h"
#include "app/model/service/WebserviceConstants.h"
#include "app/view/locale/LocaleKeyConstants.h"
#include "platform/debug/DebugConsole.h"
#include "platform/framework/Injector.h"
#include "platform/text/Formatter.h"

#include <iterator>
#include <utility>

namespace kwibo {

using platform::DebugConsole;
using platform::Formatter;

namespace {

// Each call's events, and its name in debug lines: cache keys and paths
// hold account and child ids, which stay out of them.
struct Call {
    const char* name;
    const char* success;
    const char* failure;
};

const Call& callOf(int id)
{
    static constexpr Call kCalls[] = {
        {"login", EventConstants::LOGIN_SUCCESS, EventConstants::LOGIN_FAILED},
        {"logout", EventConstants::LOGOUT_SUCCESS, EventConstants::LOGOUT_FAILED},
        {"version check", EventConstants::VERSION_CHECK_SUCCESS, EventConstants::VERSION_CHECK_FAILED},
        {"children", EventConstants::REQUEST_CHILDREN_SUCCESS, EventConstants::REQUEST_CHILDREN_FAILED},
        {"child details", EventConstants::REQUEST_CATEGORIES_SUCCESS, EventConstants::REQUEST_CATEGORIES_FAILED},
        {"game-category details", EventConstants::REQUEST_RESULTS_SUCCESS, EventConstants::REQUEST_RESULTS_FAILED},
        {"reward", EventConstants::SUBMIT_REWARD_SUCCESS, EventConstants::SUBMIT_REWARD_FAILED},
    };
    static_assert(std::size(kCalls) == WebService::ID_REWARD && WebService::ID_LOGIN == 1);
    // Any other id is the reward call, as before there were names.
    return kCalls[id >= WebService::ID_LOGIN && id <= WebService::ID_REWARD ? id - 1 : WebService::ID_REWARD - 1];
}

std::string callName(int id)
{
    return callOf(id).name;
}

std::string joinKey(std::initializer_list<std::string> parts)
{
    std::string key;
    for (const auto& part : parts) {
        if (!key.empty()) {
            key += WebService::SPLITTER;
        }
        key += part;
    }
    return key;
}

} // namespace

WebService::WebService() = default;

WebService::~WebService() = default;

void WebService::injectDependencies(platform::Injector& injector)
{
    injector.inject(accountModel);
    injector.inject(versionCheckModel);
    injector.inject(childrenModel);
    setParser(injector.getInstance<IWebServiceParser>());
}

void WebService::setParser(std::shared_ptr<IWebServiceParser> parser)
{
    _parser = std::move(parser);
}

std::string WebService::accountKeyPart() const
{
    const auto& account = accountModel ? accountModel->account() : nullptr;
    return std::to_string(account ? account->id : 0);
}

void WebService::login(const std::shared_ptr<AccountVO>& account)
{
    if (!account) {
        DebugConsole::line("WebService: login without an account");
        dispatchTransferFailure(ID_LOGIN);
        return;
    }
    send(ID_LOGIN, WebserviceConstants::KWIBO_API_LOGIN_METHOD,
         platform::FormFields{{USERNAME, account->username.value_or("")}, {PASSWORD, account->password.value_or("")}});
}

void WebService::logout()
{
    send(ID_LOGOUT, WebserviceConstants::KWIBO_API_LOGOUT_METHOD, std::nullopt);
}

void WebService::versionCheck(const std::string& currentVersion, const std::string& platform)
{
    send(ID_VERSION_CHECK, WebserviceConstants::KWIBO_API_CHECKVERSION_METHOD,
         platform::FormFields{{VERSION, currentVersion}, {PLATFORM, platform}});
}

void WebService::requestChildren()
{
    const auto key = joinKey({std::to_string(ID_CHILDREN), accountKeyPart()});
    if (!answerFromCache(ID_CHILDREN, key)) {
        send(ID_CHILDREN, WebserviceConstants::KWIBO_API_CHILDREN_METHOD, std::nullopt, key);
    }
}

void WebService::requestCategories()
{
    const auto childID = childrenModel ? childrenModel->activeChildID() : 0;
    const auto key = joinKey({std::to_string(ID_CATEGORIES), accountKeyPart(), std::to_string(childID)});
    if (!answerFromCache(ID_CATEGORIES, key)) {
        send(ID_CATEGORIES, Formatter::format(WebserviceConstants::KWIBO_API_CATEGORIES_METHOD, childID), std::nullopt,
             key);
    }
}

void WebService::requestResults()
{
    const auto childID = childrenModel ? childrenModel->activeChildID() : 0;
    const auto category = childrenModel ? childrenModel->selectedCategory() : nullptr;
    if (!category) {
        // The results have nowhere to go: fail instead of asking.
        DebugConsole::line("WebService: results requested without a selected category");
        dispatchTransferFailure(ID_RESULTS);
        return;
    }
    const auto key =
        joinKey({std::to_string(ID_RESULTS), accountKeyPart(), std::to_string(childID), std::to_string(category->id)});
    if (!answerFromCache(ID_RESULTS, key)) {
        send(ID_RESULTS, Formatter::format(WebserviceConstants::KWIBO_API_RESULTS_METHOD, childID, category->id),
             std::nullopt, key);
    }
}

void WebService::submitReward(const std::shared_ptr<RewardVO>& reward)
{
    if (!reward) {
        DebugConsole::line("WebService: coupon sent without a coupon");
        dispatchTransferFailure(ID_REWARD);
        return;
    }
    const auto childID = childrenModel ? childrenModel->activeChildID() : 0;
    send(ID_REWARD, Formatter::format(WebserviceConstants::KWIBO_API_REWARD_CHILD_METHOD, childID),
         platform::FormFields{{THEME_ID, reward->themeID.value_or("")},
                              {MESSAGE, reward->message.value_or("")},
                              {REWARD_TEXT, reward->rewardText.value_or("")}});
}

bool WebService::answerFromCache(int id, const std::string& key)
{
    const auto cached = FileCache::readFromCache(key);
    if (!cached || cached->empty()) {
        return false;
    }
    if (handleReply(*cached, id, 0, true, key)) {
        return true;
    }
    // A cached text we cannot use (a write cut short, say) is a miss: drop
    // it so it cannot stand in the way again, and ask the server.
    DebugConsole::line("WebService: dropped the unreadable cached " + callName(id) + " reply");
    FileCache::removeFromCache(key);
    return false;
}

void WebService::send(int id, const std::string& path, std::optional<platform::FormFields> fields, std::string cacheKey)
{
    auto request = std::make_shared<Pending>();
    request->transport = std::make_shared<JSONWebService>(id);
    request->cacheKey = std::move(cacheKey);
    _pending.push_back(request);

    Pending* raw = request.get();
    auto& transport = *request->transport;
    transport.jsonWebServiceHttpStatus.add(*this, [this, raw](platform::HttpStatusEvent& event, int callId) {
        onHttpStatus(*raw, event.status(), callId);
    });
    transport.jsonWebServiceCompleteSignal.add(*this,
                                               [this, raw](platform::HttpCompleteEvent& event, int callId, int maxAge) {
                                                   onComplete(*raw, event.text(), callId, maxAge);
                                               });
    transport.jsonWebServiceIOErrorSignal.add(*this, [this, raw](platform::HttpErrorEvent& event, int callId) {
        DebugConsole::line("WebService: " + callName(callId) + " call I/O error: " + event.message());
        onTransportError(*raw, callId);
    });
    transport.jsonWebServiceSecurityErrorSignal.add(*this, [this, raw](platform::HttpErrorEvent& event, int callId) {
        DebugConsole::line("WebService: " + callName(callId) + " call security error: " + event.message());
        onTransportError(*raw, callId);
    });
    transport.sendPostRequestWithURLVariables(WebserviceConstants::getAPIURL() + path, fields);
}

void WebService::onHttpStatus(Pending& request, int status, int id)
{
    if (status == 200 || status == 403) {
        return;
    }
    DebugConsole::line("WebService: " + callName(id) + " call refused HTTP status " + std::to_string(status));
    request.refused = true;
    dispatchTransferFailure(id);
}

void WebService::onComplete(Pending& request, const std::string& text, int id, int maxAge)
{
    // Keep the request (and its key) alive while listeners run.
    std::shared_ptr<Pending> held;
    for (const auto& pending : _pending) {
        if (pending.get() == &request) {
            held = pending;
        }
    }
    release(request);
    if (request.refused) {
        // An error page is no reply: its failure has been reported.
        return;
    }
    if (!handleReply(text, id, maxAge, false, request.cacheKey)) {
        dispatchTransferFailure(id);
    }
}

void WebService::onTransportError(Pending& request, int id)
{
    release(request);
    dispatchTransferFailure(id);
}

void WebService::release(Pending& request)
{
    std::erase_if(_pending, [&](const auto& p) { return p.get() == &request; });
}

std::shared_ptr<WebServiceResultVO> WebService::parse(int id, const nlohmann::json& reply) const
{
    if (!_parser) {
        return nullptr;
    }
    switch (id) {
    case ID_LOGIN:
        return _parser->parseLoginResult(reply);
    case ID_LOGOUT:
        return _parser->parseLogoutResult(reply);
    case ID_VERSION_CHECK:
        return _parser->parseVersionCheckResult(reply);
    case ID_CHILDREN:
        return _parser->parseChildrenResult(reply);
    case ID_CATEGORIES:
        return _parser->parseCategoriesResult(reply);
    case ID_RESULTS:
        return _parser->parseResultsResult(reply);
    default:
        return _parser->parseRewardResult(reply);
    }
}

bool WebService::handleReply(const std::string& text, int id, int maxAge, bool fromCache, const std::string& cacheKey)
{
    const auto decoded = IWebServiceParser::decode(text);
    if (!decoded || decoded->is_null()) {
        DebugConsole::line("WebService: " + callName(id) + " reply is not JSON");
        return false;
    }
    auto result = parse(id, *decoded);
    if (!result) {
        DebugConsole::line("WebService: " + callName(id) + " reply could not be read");
        return false;
    }
    if (result->status != 0) {
        dispatchFailure(id, std::move(result));
        return true;
    }

    switch (id) {
    case ID_LOGIN:
        if (const auto* account = result->dataAs<std::shared_ptr<AccountVO>>();
            account != nullptr && *account && accountModel && accountModel->account()) {
            accountModel->account()->id = (*account)->id;
        }
        break;
    case ID_VERSION_CHECK:
        if (const auto* answer = result->dataAs<std::shared_ptr<VersionCheckVO>>(); answer && versionCheckModel) {
            versionCheckModel->setVersionCheck(*answer);
        }
        break;
    case ID_CHILDREN:
        if (const auto* children = result->dataAs<ChildList>(); children && childrenModel) {
            childrenModel->setChildren(*children);
        }
        break;
    case ID_CATEGORIES: {
        auto child = childrenModel ? childrenModel->getChildByID(result->childID) : nullptr;
        const auto* categories = result->dataAs<CategoryList>();
        if (!child || categories == nullptr) {
            // Categories of a child we do not know have nowhere to go.
            DebugConsole::line("WebService: child details for a child who is not in the children list");
            dispatchTransferFailure(id);
            return true;
        }
        child->categories = *categories;
        break;
    }
    case ID_RESULTS: {
        auto category = childrenModel ? childrenModel->selectedCategory() : nullptr;
        const auto* results = result->dataAs<ResultList>();
        if (!category || results == nullptr) {
            DebugConsole::line("WebService: results without a selected category");
            dispatchTransferFailure(id);
            return true;
        }
        category->results = *results;
        break;
    }
    default:
        break;
    }

    const bool cacheable = id == ID_CHILDREN || id == ID_CATEGORIES || id == ID_RESULTS;
    if (cacheable && !fromCache && maxAge > 0 && !cacheKey.empty() &&
        !FileCache::writeToCache(cacheKey, maxAge, text)) {
        DebugConsole::line("WebService: the " + callName(id) + " reply is not cached");
    }
    dispatch(VanillaEvent(callOf(id).success));
    return true;
}

void WebService::dispatchFailure(int id, std::shared_ptr<WebServiceResultVO> result)
{
    dispatch(VanillaEvent(callOf(id).failure, VanillaEvent::Data(std::move(result))));
}

void WebService::dispatchTransferFailure(int id)
{
    auto result = std::make_shared<WebServiceResultVO>();
    result->status = 0;
    result->message = Loc(LocaleKeyConstants::WEBSERVICE_FAILED);
    result->childID = 0;
    dispatchFailure(id, std::move(result));
}

} // namespace kwibo
