/*
 * Hands a logout over to the web service, which must be injected before execute runs.
 */
#include "app/controller/LogoutCommand.h"

#include "platform/framework/Injector.h"

namespace kwibo {

void LogoutCommand::injectDependencies(platform::Injector& injector)
{
    injector.inject(webService);
}

void LogoutCommand::execute()
{
    webService->logout();
}

} // namespace kwibo
