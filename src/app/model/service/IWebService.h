#pragma once

#include "app/model/account/AccountVO.h"
#include "app/model/reward/RewardVO.h"
#include "app/model/service/IWebServiceParser.h"

#include <memory>
#include <string>

namespace kwibo {

// The web API as the commands see it. Every call ends with its success or
// failure event on the bus; none returns anything.
class IWebService {
public:
    virtual ~IWebService() = default;

    virtual void setParser(std::shared_ptr<IWebServiceParser> parser) = 0;

    virtual void login(const std::shared_ptr<AccountVO>& account) = 0;
    virtual void logout() = 0;
    virtual void versionCheck(const std::string& currentVersion, const std::string& platform) = 0;
    virtual void requestChildren() = 0;
    virtual void requestCategories() = 0;
    virtual void requestResults() = 0;
    virtual void submitReward(const std::shared_ptr<RewardVO>& reward) = 0;
};

} // namespace kwibo
