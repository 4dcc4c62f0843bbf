#pragma once

#include "app/model/account/AccountVO.h"
#include "platform/framework/Actor.h"

#include <memory>
#include <utility>

namespace kwibo {

// The logged-in account: put here by the login screen before each login; the
// web service writes the user id into this same object on success.
class AccountModel : public platform::Actor {
public:
    const std::shared_ptr<AccountVO>& account() const { return _account; }
    void setAccount(std::shared_ptr<AccountVO> account) { _account = std::move(account); }

private:
    std::shared_ptr<AccountVO> _account;
};

} // namespace kwibo
