/*
 * Starts the children request on the injected web service; execute only begins it and returns no
 * result.
 */
#include "app/controller/RequestChildrenCommand.h"

#include "platform/framework/Injector.h"

namespace kwibo {

void RequestChildrenCommand::injectDependencies(platform::Injector& injector)
{
    injector.inject(webService);
}

void RequestChildrenCommand::execute()
{
    webService->requestChildren();
}

} // namespace kwibo
