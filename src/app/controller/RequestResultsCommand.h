#pragma once

#include "app/controller/WebServiceCommand.h"

namespace kwibo {

// On "REQUEST_RESULTS": the selected category is in the children model.
class RequestResultsCommand final : public WebServiceCommand<&IWebService::requestResults> {};

} // namespace kwibo
