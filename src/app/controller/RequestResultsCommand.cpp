/*
 * Passes a results request on to the web service, which has to be injected before execute
 * dereferences it.
 */
#include "app/controller/RequestResultsCommand.h"

#include "platform/framework/Injector.h"

namespace kwibo {

void RequestResultsCommand::injectDependencies(platform::Injector& injector)
{
    injector.inject(webService);
}

void RequestResultsCommand::execute()
{
    webService->requestResults();
}

} // namespace kwibo
