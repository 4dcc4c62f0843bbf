#pragma once

#include "app/model/account/AccountModel.h"
#include "app/model/children/ChildrenModel.h"
#include "app/model/service/IWebService.h"
#include "app/model/service/IWebServiceParser.h"
#include "app/model/service/JSONWebService.h"
#include "app/model/service/WebServiceResultVO.h"
#include "app/model/versioncheck/VersionCheckModel.h"
#include "platform/framework/Actor.h"
#include "platform/http/FormFields.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kwibo {

// The client of the learning platform's web API: one POST per call (or an
// answer from the reply cache), the reply parsed into the models, and the
// call's success or failure event on the bus. A transport failure, an
// unreadable reply and a refused HTTP status all fail with status 0 and the
// localised "WEBSERVICE_FAILED" text.
class WebService : public platform::Actor, public IWebService {
public:
    static constexpr int ID_LOGIN = 1;
    static constexpr int ID_LOGOUT = 2;
    static constexpr int ID_VERSION_CHECK = 3;
    static constexpr int ID_CHILDREN = 4;
    static constexpr int ID_CATEGORIES = 5;
    static constexpr int ID_RESULTS = 6;
    static constexpr int ID_REWARD = 7;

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
    // One request on the wire, with the cache key its call looked up.
    struct Pending {
        std::shared_ptr<JSONWebService> transport;
        std::string cacheKey;
        // Its HTTP status was refused: the failure is out, the body is not
        // read.
        bool refused = false;
    };

    // Answers from the cache when it can; false when the request must go out.
    bool answerFromCache(int id, const std::string& key);
    void send(int id, const std::string& path, std::optional<platform::FormFields> fields, std::string cacheKey = {});

    void onHttpStatus(Pending& request, int status, int id);
    void onComplete(Pending& request, const std::string& text, int id, int maxAge);
    void onTransportError(Pending& request, int id);
    void release(Pending& request);

    // Parses and routes one reply; false when the text was unusable.
    bool handleReply(const std::string& text, int id, int maxAge, bool fromCache, const std::string& cacheKey);
    std::shared_ptr<WebServiceResultVO> parse(int id, const nlohmann::json& reply) const;
    void dispatchFailure(int id, std::shared_ptr<WebServiceResultVO> result);
    void dispatchTransferFailure(int id);

    std::string accountKeyPart() const;

    std::shared_ptr<IWebServiceParser> _parser;
    std::vector<std::shared_ptr<Pending>> _pending;
};

} // namespace kwibo
