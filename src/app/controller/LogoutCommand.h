#pragma once

#include "app/controller/WebServiceCommand.h"

namespace kwibo {

// On "LOGOUT".
class LogoutCommand final : public WebServiceCommand<&IWebService::logout> {};

} // namespace kwibo
