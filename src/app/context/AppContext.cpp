/*
 * Fills the injector, the mediator map and the command map, and then passes control to the base
 * context. Services borrowed from the runtime, the context's own cache and locale table, and the
 * models are all registered by type, so the parts that use them need no direct link to each other.
 * Requests enter as events on the bus, each paired here with the command that handles it. The base
 * start-up comes last because it relies on a complete set of mappings.
 */
#include "app/context/AppContext.h"

#include "app/controller/LoginCommand.h"
#include "app/controller/LogoutCommand.h"
#include "app/controller/RequestCategoriesCommand.h"
#include "app/controller/RequestChildrenCommand.h"
#include "app/controller/RequestResultsCommand.h"
#include "app/controller/SubmitRewardCommand.h"
#include "app/controller/VersionCheckCommand.h"
#include "app/model/account/AccountModel.h"
#include "app/model/children/ChildrenModel.h"
#include "app/model/constants/EventConstants.h"
#include "app/model/reward/RewardModel.h"
#include "app/model/service/FileCache.h"
#include "app/model/service/IWebService.h"
#include "app/model/service/IWebServiceParser.h"
#include "app/model/service/WebService.h"
#include "app/model/service/WebServiceParser.h"
#include "app/model/versioncheck/VersionCheckModel.h"
#include "app/view/locale/Globals.h"
#include "platform/analytics/AnalyticsTracker.h"
#include "platform/device/SystemBrowser.h"
#include "platform/http/HttpClient.h"
#include "platform/media/BitmapDecoder.h"
#include "platform/media/PngEncoder.h"
#include "platform/media/SoundPlayer.h"
#include "platform/runtime/Runtime.h"
#include "platform/store/EncryptedStore.h"
#include "platform/time/FrameClock.h"
#include "platform/tween/TweenEngine.h"
#include "platform/webview/WebViewHost.h"

#include <memory>
#include <utility>

namespace kwibo {

namespace {

// The runtime owns its services; the injector only lends them out.
template <typename T> std::shared_ptr<T> borrowed(T& service)
{
    // Shares ownership with an empty pointer, so no copy ever deletes the service and the use
    // count stays 0. The pointer is still non-null, but a std::weak_ptr made from it counts as
    // expired at once.
    return std::shared_ptr<T>(std::shared_ptr<void>(), &service);
}

} // namespace

// The base is constructed before the members, so startup() must not run from inside the base
// constructor: it reads _runtime, _mapViews, the cache and the locale table.
AppContext::AppContext(platform::EventDispatcher& contextView, platform::ViewTree& viewTree, platform::Runtime& runtime,
                       ViewMapping mapViews, bool autoStartup)
    : Context(contextView, viewTree, autoStartup), _runtime(runtime), _mapViews(std::move(mapViews)),
      _fileCache(std::make_shared<FileCache>()), _locale(std::make_shared<Globals>())
{}

void AppContext::startup()
{
    injector().mapValue(borrowed(_runtime.store()));
    injector().mapValue(borrowed(_runtime.analytics()));
    injector().mapValue(borrowed(_runtime.frameClock()));
    injector().mapValue(borrowed(_runtime.tweens()));
    injector().mapValue(borrowed(_runtime.http()));
    injector().mapValue(borrowed(_runtime.bitmapDecoder()));
    injector().mapValue(borrowed(_runtime.pngEncoder()));
    injector().mapValue(borrowed(_runtime.sounds()));
    injector().mapValue(borrowed(_runtime.webViews()));
    injector().mapValue(borrowed(_runtime.browser()));
    // A copy: what the runtime was started with stays as it was.
    injector().mapValue(std::make_shared<platform::RuntimeOptions>(_runtime.options()));
    injector().mapValue(_fileCache);
    injector().mapValue(_locale);

    // Built on first use, so the order here has no visible effect; every
    // mapping exists before the first view or request arrives.
    injector().mapSingleton<AccountModel>();
    injector().mapSingleton<VersionCheckModel>();
    injector().mapSingleton<ChildrenModel>();
    injector().mapSingleton<RewardModel>();

    // Registered under the interface: whoever asks for IWebService gets the one WebService, and
    // only these lines name the concrete classes.
    injector().mapSingletonOf<IWebService, WebService>();
    injector().mapSingletonOf<IWebServiceParser, WebServiceParser>();

    // Views to mediators: the navigation view, the side menu and every screen.
    if (_mapViews) {
        _mapViews(mediatorMap());
    }

    // A new kind of request needs its own pairing here, before the base start-up below.
    commandMap().mapEvent<LoginCommand>(EventConstants::LOGIN);
    commandMap().mapEvent<LogoutCommand>(EventConstants::LOGOUT);
    commandMap().mapEvent<VersionCheckCommand>(EventConstants::VERSION_CHECK);
    commandMap().mapEvent<RequestChildrenCommand>(EventConstants::REQUEST_CHILDREN);
    commandMap().mapEvent<RequestCategoriesCommand>(EventConstants::REQUEST_CATEGORIES);
    commandMap().mapEvent<RequestResultsCommand>(EventConstants::REQUEST_RESULTS);
    commandMap().mapEvent<SubmitRewardCommand>(EventConstants::SUBMIT_REWARD);

    Context::startup();
}

} // namespace kwibo
