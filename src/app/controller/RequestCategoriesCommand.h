#pragma once

#include "app/controller/WebServiceCommand.h"

namespace kwibo {

// On "REQUEST_CATEGORIES": the active child is in the children model.
class RequestCategoriesCommand final : public WebServiceCommand<&IWebService::requestCategories> {};

} // namespace kwibo
