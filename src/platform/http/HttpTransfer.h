#pragma once

#include "platform/http/CurlHandle.h"
#include "platform/http/CurlLibrary.h"
#include "platform/http/HttpHeaders.h"
#include "platform/http/HttpOutcome.h"
#include "platform/http/HttpVersion.h"

#include <curl/curl.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kwibo::platform {

class HttpRequest;

// One curl easy handle with the buffers its callbacks fill. The callbacks
// only store bytes; nothing of the app runs inside curl. The reply's header
// lines come from curl's header API once the transfer is done.
class HttpTransfer {
public:
    struct Settings {
        std::string caBundle;
        std::string userAgent;
        long connectTimeoutMs = 0;
        long lowSpeedLimit = 0;
        long lowSpeedTimeS = 0;
        long totalTimeoutMs = 0;
        // No byte either way for this long ends the transfer (curl's own
        // low-speed check averages over seconds and lags far behind).
        long idleTimeoutMs = 0;
        long maxRedirects = 0;
        std::size_t maxReplyBytes = 0;
    };

    // `curl` must outlive the transfer (a loaded library is never unloaded).
    HttpTransfer(const CurlLibrary& curl, std::uint64_t id, std::weak_ptr<HttpRequest> request);
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;

    // Sets the handle up; an empty result means ready for the multi handle,
    // otherwise the reason it cannot go out. A null body means GET.
    std::string configure(const Settings& settings, const std::string& url, const std::string* postBody,
                          HttpVersion version, CURLSH* share);

    CURL* handle() const { return easy_.get(); }
    std::uint64_t id() const { return id_; }
    const std::weak_ptr<HttpRequest>& request() const { return request_; }

    // Reads what curl gathered once it reports the transfer done.
    HttpOutcome finish(CURLcode result);

    // Which curl failures are TLS or certificate trouble.
    static bool isSecurityFailure(CURLcode code);

    // Scheme and host in lower case, and the port (the scheme's default
    // when none is written).
    struct Origin {
        std::string scheme;
        std::string host;
        std::string port;
        bool operator==(const Origin&) const = default;
    };
    // The origin of `url`, read relative to `base` when given; none when
    // it does not parse.
    static std::optional<Origin> originOf(const CurlLibrary& curl, const std::string& url,
                                          const std::string& base = {});

private:
    static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* self);
    static int onProgress(void* self, curl_off_t downTotal, curl_off_t downNow, curl_off_t upTotal, curl_off_t upNow);
    [[nodiscard]] bool takeBytes(std::size_t count);
    // False stops the transfer (a redirect refused).
    [[nodiscard]] bool headerLine(std::string_view line);
    [[nodiscard]] bool redirectAllowed(const std::string& location);
    // The header lines of the last response of the chain, as curl kept them.
    HttpHeaders finalHeaders() const;

    const CurlLibrary& curl_;
    std::uint64_t id_;
    std::weak_ptr<HttpRequest> request_;
    CurlEasy easy_;
    std::string postBody_;
    std::size_t maxReplyBytes_ = 0;
    std::size_t received_ = 0;
    bool oversize_ = false;
    long idleTimeoutMs_ = 0;
    std::chrono::steady_clock::time_point lastActivity_;
    curl_off_t movedBytes_ = 0;
    bool stalled_ = false;
    // Whether the header block of the response being read is complete; a
    // new status line (redirect, 100 Continue) starts a new one.
    bool inHeaderBlock_ = false;
    bool statusSeen_ = false;
    // The status of the response being read.
    int hopStatus_ = 0;
    bool hasBody_ = false;
    std::optional<Origin> origin_;
    // Why a redirect was refused; empty when none was.
    std::string refusal_;
    std::string body_;
    char errorBuffer_[CURL_ERROR_SIZE] = {};
};

} // namespace kwibo::platform
