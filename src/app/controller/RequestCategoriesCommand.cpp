/*
 * Starts the categories request on the web service without arguments; execute needs the service to
 * be injected first.
 */
#include "app/controller/RequestCategoriesCommand.h"

#include "platform/framework/Injector.h"

namespace kwibo {

void RequestCategoriesCommand::injectDependencies(platform::Injector& injector)
{
    injector.inject(webService);
}

void RequestCategoriesCommand::execute()
{
    webService->requestCategories();
}

} // namespace kwibo
