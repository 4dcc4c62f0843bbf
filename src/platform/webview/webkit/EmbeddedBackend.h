#pragma once

#include "platform/webview/WebKitBackend.h"

#include <memory>

namespace kwibo::platform {

class WebKitEngine;

// The engine behind WebKitBackend, in the library loaded for the first
// embedded view: one WebKitEngine and the EmbeddedWebViews made on it.
class EmbeddedBackend final : public WebKitBackend {
public:
    explicit EmbeddedBackend(std::shared_ptr<WebKitEngine> engine);
    ~EmbeddedBackend() override;

    void pump() override;
    bool hasPendingWork() const override;
    bool addAuthority(const std::string& caFile, const std::string& host) override;
    std::shared_ptr<WebView> createView(std::function<void()> onBackKey) override;

private:
    std::shared_ptr<WebKitEngine> engine_;
};

} // namespace kwibo::platform
