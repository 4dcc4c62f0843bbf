#pragma once

#include "app/model/account/AccountModel.h"
#include "app/model/children/ChildrenModel.h"
#include "app/model/reward/RewardModel.h"
#include "app/model/service/IWebService.h"
#include "app/model/service/IWebServiceParser.h"
#include "app/model/service/JSONWebService.h"
#include "app/model/service/WebServiceResultVO.h"
#include "app/model/versioncheck/VersionCheckModel.h"
#include "platform/framework/Actor.h"
#include "platform/http/FormFields.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace kwibo::platform {
class EncryptedStore;
class HttpClient;
struct RuntimeOptions;
} // namespace kwibo::platform

namespace kwibo {

class FileCache;
class VanillaEvent;

// The client of the learning platform's web API: one POST per call (or an
// answer from the reply cache), the reply parsed into the models, and the
// call's success or failure event on the bus. A transport failure, an
// unreadable reply and a refused HTTP status all fail with status 0 and the
// localised "WEBSERVICE_FAILED" text.
//
// Every call is one row of a table (path, parser operation, where its data
// goes, its two events, whether its reply may be cached). A request keeps
// what it was made for: its cache key, and the child and category it asks
// about, so a reply that comes after the parent has moved on is stored
// under its own child or category and never under the one picked since.
// Its outcome names it too: a failure carries the child and category it
// asked about, and a coupon's outcome names its coupon in the reward model
// while it is dispatched, so a screen acts on its own request's end alone.
class WebService : public platform::Actor, public IWebService {
public:
    // The seven calls; the values are the call ids the transport carries.
    enum class CallID {
        ID_LOGIN = 1,
        ID_LOGOUT = 2,
        ID_VERSION_CHECK = 3,
        ID_CHILDREN = 4,
        ID_CATEGORIES = 5,
        ID_RESULTS = 6,
        ID_REWARD = 7,
    };

    static constexpr const char* USERNAME = "username";
    static constexpr const char* PASSWORD = "password";
    static constexpr const char* VERSION = "version";
    static constexpr const char* PLATFORM = "platform";
    static constexpr const char* THEME_ID = "themeId";
    static constexpr const char* MESSAGE = "message";
    static constexpr const char* REWARD_TEXT = "reward";
    static constexpr const char* PLATFORM_IOS = "ios";
    static constexpr const char* PLATFORM_ANDROID = "android";
    static constexpr const char* SPLITTER = "-";

    std::shared_ptr<AccountModel> accountModel;
    std::shared_ptr<VersionCheckModel> versionCheckModel;
    std::shared_ptr<ChildrenModel> childrenModel;
    std::shared_ptr<RewardModel> rewardModel;

    WebService();
    ~WebService() override;

    void setParser(std::shared_ptr<IWebServiceParser> parser) override;

    void login(const std::shared_ptr<AccountVO>& account) override;
    void logout() override;
    void versionCheck(const std::string& currentVersion, const std::string& platform) override;
    void requestChildren() override;
    void requestCategories() override;
    void requestResults() override;
    void submitReward(const std::shared_ptr<RewardVO>& reward) override;

    // Requests sent and not yet ended.
    std::size_t pendingRequests() const { return _pending.size(); }

protected:
    void injectDependencies(platform::Injector& injector) override;

private:
    struct Call;
    struct Request;

    static const Call& callFor(CallID id);

    // Answers from the cache or sends; `ids` fill the path's placeholders
    // and end the cache key.
    void start(CallID id, std::vector<std::int32_t> ids, std::optional<platform::FormFields> fields,
               std::int32_t childID = 0, std::shared_ptr<CategoryVO> category = nullptr,
               std::shared_ptr<RewardVO> reward = nullptr);
    // Answers from the cache when it can; false when the request must go out.
    bool answerFromCache(Request& request);
    void send(const std::shared_ptr<Request>& request, const std::vector<std::int32_t>& ids,
              std::optional<platform::FormFields> fields);

    void onHttpStatus(Request& request, int status);
    void onComplete(const std::shared_ptr<Request>& request, const std::string& text, int maxAge);
    void onTransportError(const std::shared_ptr<Request>& request, const std::string& kind, const std::string& message);

    // Parses and routes one reply; false when the text was unusable.
    bool handleReply(const Request& request, const std::string& text, int maxAge, bool fromCache);
    void dispatchFailure(const Request& request, std::shared_ptr<WebServiceResultVO> result);
    void dispatchTransferFailure(const Request& request);
    // A failure before any request could be made.
    void failAtOnce(CallID id, std::int32_t childID = 0);
    // Dispatches one of the request's two outcomes, naming its coupon.
    void announce(const Request& request, VanillaEvent event);

    // Where each call's data goes on statusCode 0; false when it has
    // nowhere to go (the call then fails as a transfer would).
    bool storeAccount(const Request& request, const WebServiceResultVO& result);
    bool storeVersionCheck(const Request& request, const WebServiceResultVO& result);
    bool storeChildren(const Request& request, const WebServiceResultVO& result);
    bool storeCategories(const Request& request, const WebServiceResultVO& result);
    bool storeResults(const Request& request, const WebServiceResultVO& result);

    std::int32_t accountID() const;

    std::shared_ptr<IWebServiceParser> _parser;
    // The context's: the transport's client, the store that holds the
    // market, the reply cache and the start options (the API URL override).
    std::shared_ptr<platform::HttpClient> _httpClient;
    std::shared_ptr<platform::EncryptedStore> _store;
    std::shared_ptr<FileCache> _fileCache;
    std::shared_ptr<platform::RuntimeOptions> _options;
    std::unordered_set<std::shared_ptr<Request>> _pending;
};

} // namespace kwibo
