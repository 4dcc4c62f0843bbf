#pragma once

#include "app/controller/WebServiceCommand.h"

namespace kwibo {

// On "REQUEST_CHILDREN".
class RequestChildrenCommand final : public WebServiceCommand<&IWebService::requestChildren> {};

} // namespace kwibo
