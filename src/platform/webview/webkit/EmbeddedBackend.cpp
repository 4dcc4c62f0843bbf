/*
 * Adapts WebKitEngine to the interface the host uses, and exports the function that the app looks
 * up in this library. Each view shares the engine with the backend, so the engine lasts until both
 * are gone.
 */
#include "platform/webview/webkit/EmbeddedBackend.h"

#include "platform/webview/webkit/EmbeddedWebView.h"
#include "platform/webview/webkit/WebKitEngine.h"

#include <utility>

namespace kwibo::platform {

EmbeddedBackend::EmbeddedBackend(std::shared_ptr<WebKitEngine> engine) : engine_(std::move(engine)) {}

EmbeddedBackend::~EmbeddedBackend() = default;

void EmbeddedBackend::pump()
{
    engine_->pump();
}

bool EmbeddedBackend::hasPendingWork() const
{
    return engine_->hasPendingWork();
}

bool EmbeddedBackend::addAuthority(const std::string& caFile, const std::string& host)
{
    return engine_->addAuthority({caFile, host});
}

std::shared_ptr<WebView> EmbeddedBackend::createView(std::function<void()> onBackKey)
{
    return std::make_shared<EmbeddedWebView>(engine_, std::move(onBackKey));
}

} // namespace kwibo::platform

// C linkage keeps the name unmangled, so dlsym finds it by that exact string. A null display name
// is passed on as an empty one.
extern "C" kwibo::platform::WebKitBackend* kwibo_webkit_backend_start(const char* displayName,
                                                                      unsigned long parentWindow)
{
    auto engine = kwibo::platform::WebKitEngine::start(displayName != nullptr ? displayName : "", parentWindow);
    return engine != nullptr ? new kwibo::platform::EmbeddedBackend(std::move(engine)) : nullptr;
}
