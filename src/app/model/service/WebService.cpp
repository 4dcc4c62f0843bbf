#include "app/model/service/WebService.h"

#include "app/Loc.h"
#include "app/events/VanillaEvent.h"
#include "app/model/constants/EventConstants.h"
#include "app/model/service/FileCache.h"
#include "app/model/service/WebserviceConstants.h"
#include "app/view/locale/LocaleKeyConstants.h"
#include "platform/debug/DebugConsole.h"
#include "platform/framework/Injector.h"
#include "platform/http/HttpClient.h"
#include "platform/runtime/RuntimeOptions.h"
#include "platform/store/EncryptedStore.h"
#include "platform/text/FormatArg.h"
#include "platform/text/Formatter.h"

#include <iterator>
#include <utility>

namespace kwibo {

using platform::DebugConsole;

// One call of the web API. The name is what debug lines say: cache keys and
// paths hold account and child ids, which stay out of them.
struct WebService::Call {
    CallID id;
    const char* name;
    // Placeholders {0}, {1} take the request's ids in order.
    const char* path;
    // Called through this pointer on the parser that was set, so virtual dispatch still picks that
    // parser's own override.
    std::shared_ptr<WebServiceResultVO> (IWebServiceParser::*parse)(const nlohmann::json&) const;
    // Null: the call's success carries nothing into the models.
    bool (WebService::*store)(const Request&, const WebServiceResultVO&);
    const char* success;
    const char* failure;
    // Answered from the reply cache when it can, and written to it.
    bool cacheable;
};

// One request, from the operation that made it to its end: the call, the
// cache key it looked up, what it asks about, and (once sent) its transport.
struct WebService::Request {
    const Call& call;
    std::string cacheKey;
    std::int32_t childID = 0;
    std::shared_ptr<CategoryVO> category;
    // The coupon a reward request sends.
    std::shared_ptr<RewardVO> reward;
    std::shared_ptr<JSONWebService> transport;
    // Its HTTP status was refused: the failure is out, the body is not read.
    bool refused = false;
};

const WebService::Call& WebService::callFor(CallID id)
{
    using E = EventConstants;
    using P = IWebServiceParser;
    using W = WebserviceConstants;
    static constexpr Call kCalls[] = {
        {CallID::ID_LOGIN, "login", W::KWIBO_API_LOGIN_METHOD, &P::parseLoginResult, &WebService::storeAccount,
         E::LOGIN_SUCCESS, E::LOGIN_FAILED, false},
        {CallID::ID_LOGOUT, "logout", W::KWIBO_API_LOGOUT_METHOD, &P::parseLogoutResult, nullptr, E::LOGOUT_SUCCESS,
         E::LOGOUT_FAILED, false},
        {CallID::ID_VERSION_CHECK, "version check", W::KWIBO_API_CHECKVERSION_METHOD, &P::parseVersionCheckResult,
         &WebService::storeVersionCheck, E::VERSION_CHECK_SUCCESS, E::VERSION_CHECK_FAILED, false},
        {CallID::ID_CHILDREN, "children", W::KWIBO_API_CHILDREN_METHOD, &P::parseChildrenResult,
         &WebService::storeChildren, E::REQUEST_CHILDREN_SUCCESS, E::REQUEST_CHILDREN_FAILED, true},
        {CallID::ID_CATEGORIES, "child details", W::KWIBO_API_CATEGORIES_METHOD, &P::parseCategoriesResult,
         &WebService::storeCategories, E::REQUEST_CATEGORIES_SUCCESS, E::REQUEST_CATEGORIES_FAILED, true},
        {CallID::ID_RESULTS, "game-category details", W::KWIBO_API_RESULTS_METHOD, &P::parseResultsResult,
         &WebService::storeResults, E::REQUEST_RESULTS_SUCCESS, E::REQUEST_RESULTS_FAILED, true},
        {CallID::ID_REWARD, "reward", W::KWIBO_API_REWARD_CHILD_METHOD, &P::parseRewardResult, nullptr,
         E::SUBMIT_REWARD_SUCCESS, E::SUBMIT_REWARD_FAILED, false},
    };
    // Row n holds call id n + 1.
    static_assert([] {
        for (std::size_t i = 0; i < std::size(kCalls); ++i) {
            if (static_cast<std::size_t>(kCalls[i].id) != i + 1) {
                return false;
            }
        }
        // The size check makes a missing last row fail the build, which the loop over the existing
        // rows alone would not notice.
        return std::size(kCalls) == static_cast<std::size_t>(CallID::ID_REWARD);
    }());
    // The ids count from 1: ID_CHILDREN is 4 and sits in row 3.
    return kCalls[static_cast<std::size_t>(id) - 1];
}

WebService::WebService() = default;

WebService::~WebService() = default;

void WebService::injectDependencies(platform::Injector& injector)
{
    injector.inject(accountModel);
    injector.inject(versionCheckModel);
    injector.inject(childrenModel);
    injector.inject(rewardModel);
    injector.inject(_httpClient);
    injector.inject(_store);
    injector.inject(_fileCache);
    injector.inject(_options);
    setParser(injector.getInstance<IWebServiceParser>());
}

void WebService::setParser(std::shared_ptr<IWebServiceParser> parser)
{
    _parser = std::move(parser);
}

// 0 stands for no account model or no account. start puts this number in the cache key, which
// keeps the replies of different accounts apart.
std::int32_t WebService::accountID() const
{
    const auto& account = accountModel ? accountModel->account() : nullptr;
    return account ? account->id : 0;
}

void WebService::login(const std::shared_ptr<AccountVO>& account)
{
    if (!account) {
        DebugConsole::line("WebService: login without an account");
        failAtOnce(CallID::ID_LOGIN);
        return;
    }
    start(CallID::ID_LOGIN, {},
          platform::FormFields{{USERNAME, account->username.value_or("")}, {PASSWORD, account->password.value_or("")}});
}

void WebService::logout()
{
    start(CallID::ID_LOGOUT, {}, std::nullopt);
}

void WebService::versionCheck(const std::string& currentVersion, const std::string& platform)
{
    start(CallID::ID_VERSION_CHECK, {}, platform::FormFields{{VERSION, currentVersion}, {PLATFORM, platform}});
}

void WebService::requestChildren()
{
    start(CallID::ID_CHILDREN, {}, std::nullopt);
}

void WebService::requestCategories()
{
    const auto childID = childrenModel ? childrenModel->activeChildID() : 0;
    // The child id goes in twice: in the list for the path and the cache key, and on its own so
    // that storeCategories can compare it with the reply's.
    start(CallID::ID_CATEGORIES, {childID}, std::nullopt, childID);
}

void WebService::requestResults()
{
    const auto childID = childrenModel ? childrenModel->activeChildID() : 0;
    auto category = childrenModel ? childrenModel->selectedCategory() : nullptr;
    if (!category) {
        // The results have nowhere to go: fail instead of asking.
        DebugConsole::line("WebService: results requested without a selected category");
        failAtOnce(CallID::ID_RESULTS, childID);
        return;
    }
    const auto categoryID = category->id;
    start(CallID::ID_RESULTS, {childID, categoryID}, std::nullopt, childID, std::move(category));
}

void WebService::submitReward(const std::shared_ptr<RewardVO>& reward)
{
    if (!reward) {
        DebugConsole::line("WebService: coupon sent without a coupon");
        failAtOnce(CallID::ID_REWARD);
        return;
    }
    // The child the coupon names, else the active one.
    const auto childID = reward->childID != 0 ? reward->childID : childrenModel ? childrenModel->activeChildID() : 0;
    start(CallID::ID_REWARD, {childID},
          platform::FormFields{{THEME_ID, reward->themeID.value_or("")},
                               {MESSAGE, reward->message.value_or("")},
                               {REWARD_TEXT, reward->rewardText.value_or("")}},
          childID, nullptr, reward);
}

void WebService::start(CallID id, std::vector<std::int32_t> ids, std::optional<platform::FormFields> fields,
                       std::int32_t childID, std::shared_ptr<CategoryVO> category, std::shared_ptr<RewardVO> reward)
{
    const Call& call = callFor(id);
    auto request =
        std::make_shared<Request>(Request{call, {}, childID, std::move(category), std::move(reward), nullptr, false});
    if (call.cacheable) {
        // The call id, the account id and the ids the path names.
        request->cacheKey = std::to_string(static_cast<int>(id)) + SPLITTER + std::to_string(accountID());
        for (const auto part : ids) {
            request->cacheKey += SPLITTER + std::to_string(part);
        }
        if (answerFromCache(*request)) {
            return;
        }
    }
    send(request, ids, std::move(fields));
}

bool WebService::answerFromCache(Request& request)
{
    const auto cached = _fileCache->readFromCache(request.cacheKey);
    if (!cached || cached->empty()) {
        return false;
    }
    if (handleReply(request, *cached, 0, true)) {
        return true;
    }
    // A cached text we cannot use (a write cut short, say) is a miss: drop
    // it so it cannot stand in the way again, and ask the server.
    DebugConsole::line(std::string("WebService: dropped the unreadable cached ") + request.call.name + " reply");
    _fileCache->removeFromCache(request.cacheKey);
    return false;
}

void WebService::send(const std::shared_ptr<Request>& request, const std::vector<std::int32_t>& ids,
                      std::optional<platform::FormFields> fields)
{
    std::vector<platform::FormatArg> args(ids.begin(), ids.end());
    const auto url = WebserviceConstants::getAPIURL(*_store, _options->apiUrl) +
                     platform::Formatter::formatList(request->call.path, args);

    request->transport = std::make_shared<JSONWebService>(static_cast<int>(request->call.id), *_httpClient);
    _pending.insert(request);

    // The transport belongs to the request, so its handlers only look the
    // request up: once it has ended they find nothing.
    std::weak_ptr<Request> weak = request;
    auto& transport = *request->transport;
    transport.jsonWebServiceHttpStatus.add(*this, [this, weak](platform::HttpStatusEvent& event, int) {
        if (auto held = weak.lock()) {
            onHttpStatus(*held, event.status());
        }
    });
    transport.jsonWebServiceCompleteSignal.add(*this,
                                               [this, weak](platform::HttpCompleteEvent& event, int, int maxAge) {
                                                   if (auto held = weak.lock()) {
                                                       onComplete(held, event.text(), maxAge);
                                                   }
                                               });
    transport.jsonWebServiceIOErrorSignal.add(*this, [this, weak](platform::HttpErrorEvent& event, int) {
        if (auto held = weak.lock()) {
            onTransportError(held, "I/O", event.message());
        }
    });
    transport.jsonWebServiceSecurityErrorSignal.add(*this, [this, weak](platform::HttpErrorEvent& event, int) {
        if (auto held = weak.lock()) {
            onTransportError(held, "security", event.message());
        }
    });
    transport.sendPostRequestWithURLVariables(url, fields);
}

void WebService::onHttpStatus(Request& request, int status)
{
    if (status == 200 || status == 403) {
        return;
    }
    DebugConsole::line(std::string("WebService: ") + request.call.name + " call refused HTTP status " +
                       std::to_string(status));
    request.refused = true;
    dispatchTransferFailure(request);
}

void WebService::onComplete(const std::shared_ptr<Request>& request, const std::string& text, int maxAge)
{
    // Ended: the caller's reference keeps it while the listeners run.
    _pending.erase(request);
    if (request->refused) {
        // An error page is no reply: its failure has been reported.
        return;
    }
    if (!handleReply(*request, text, maxAge, false)) {
        dispatchTransferFailure(*request);
    }
}

void WebService::onTransportError(const std::shared_ptr<Request>& request, const std::string& kind,
                                  const std::string& message)
{
    DebugConsole::line(std::string("WebService: ") + request->call.name + " call " + kind + " error: " + message);
    _pending.erase(request);
    dispatchTransferFailure(*request);
}

bool WebService::handleReply(const Request& request, const std::string& text, int maxAge, bool fromCache)
{
    const Call& call = request.call;
    const auto decoded = IWebServiceParser::decode(text);
    if (!decoded || decoded->is_null()) {
        DebugConsole::line(std::string("WebService: ") + call.name + " reply is not JSON");
        return false;
    }
    auto result = _parser ? ((*_parser).*call.parse)(*decoded) : nullptr;
    if (!result) {
        DebugConsole::line(std::string("WebService: ") + call.name + " reply could not be read");
        return false;
    }
    if (result->status != 0) {
        dispatchFailure(request, std::move(result));
        return true;
    }
    if (call.store != nullptr && !(this->*call.store)(request, *result)) {
        dispatchTransferFailure(request);
        return true;
    }
    if (call.cacheable && !fromCache && maxAge > 0 && !request.cacheKey.empty() &&
        !_fileCache->writeToCache(request.cacheKey, maxAge, text)) {
        DebugConsole::line(std::string("WebService: the ") + call.name + " reply is not cached");
    }
    announce(request, VanillaEvent(call.success));
    return true;
}

bool WebService::storeAccount(const Request&, const WebServiceResultVO& result)
{
    if (const auto* account = result.dataAs<std::shared_ptr<AccountVO>>();
        account != nullptr && *account && accountModel && accountModel->account()) {
        // Only the id is taken over: the account in the model keeps its other fields, and later
        // cache keys pick the id up through accountID.
        accountModel->account()->id = (*account)->id;
    }
    // True also when there was nothing to store, so the login success is still dispatched.
    return true;
}

bool WebService::storeVersionCheck(const Request&, const WebServiceResultVO& result)
{
    if (const auto* answer = result.dataAs<std::shared_ptr<VersionCheckVO>>(); answer && versionCheckModel) {
        versionCheckModel->setVersionCheck(*answer);
    }
    return true;
}

bool WebService::storeChildren(const Request&, const WebServiceResultVO& result)
{
    if (const auto* children = result.dataAs<ChildList>(); children && childrenModel) {
        childrenModel->setChildren(*children);
    }
    return true;
}

bool WebService::storeCategories(const Request& request, const WebServiceResultVO& result)
{
    const auto* categories = result.dataAs<CategoryList>();
    if (categories == nullptr) {
        return false;
    }
    // A request for child 7 answered with child 9 ends as a failed transfer.
    if (result.childID != request.childID) {
        // Not the child asked about: stored under neither.
        DebugConsole::line("WebService: child details name another child than the request");
        return false;
    }
    // The child of the list as it is now: one that has been replaced since
    // the request went out gets them in its new entry.
    auto child = childrenModel ? childrenModel->getChildByID(request.childID) : nullptr;
    if (!child) {
        // Categories of a child we do not know have nowhere to go.
        DebugConsole::line("WebService: child details for a child who is not in the children list");
        return false;
    }
    child->categories = *categories;
    return true;
}

bool WebService::storeResults(const Request& request, const WebServiceResultVO& result)
{
    const auto* results = result.dataAs<ResultList>();
    if (!request.category || results == nullptr) {
        DebugConsole::line("WebService: results without a selected category");
        return false;
    }
    // The category the request was made for, whichever is selected now.
    request.category->results = *results;
    return true;
}

void WebService::dispatchFailure(const Request& request, std::shared_ptr<WebServiceResultVO> result)
{
    // What the request asked about, whatever the reply said.
    result->childID = request.childID;
    result->categoryID = request.category ? request.category->id : 0;
    announce(request, VanillaEvent(request.call.failure, VanillaEvent::Data(std::move(result))));
}

void WebService::dispatchTransferFailure(const Request& request)
{
    auto result = std::make_shared<WebServiceResultVO>();
    result->status = 0;
    result->message = Loc(LocaleKeyConstants::WEBSERVICE_FAILED);
    dispatchFailure(request, std::move(result));
}

void WebService::failAtOnce(CallID id, std::int32_t childID)
{
    dispatchTransferFailure(Request{callFor(id), {}, childID, nullptr, nullptr, nullptr, false});
}

void WebService::announce(const Request& request, VanillaEvent event)
{
    if (request.call.id != CallID::ID_REWARD || !rewardModel) {
        dispatch(event);
        return;
    }
    // Named for the dispatch only; a listener may send the next coupon.
    auto previous = rewardModel->answered();
    rewardModel->setAnswered(request.reward);
    dispatch(event);
    rewardModel->setAnswered(std::move(previous));
}

} // namespace kwibo
