#pragma once

#include "platform/http/FormFields.h"
#include "platform/http/HttpClientConfig.h"
#include "platform/http/HttpRequest.h"
#include "platform/http/HttpVersion.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

namespace kwibo::platform {

class HttpClientCore;

// HTTP(S) on curl's multi interface, driven from the frame loop on the app's
// one thread: no thread of its own, nothing blocks except waitForActivity.
//
// - Every request of one client shares one cookie store, held in memory only
//   and never written anywhere; the app makes one client for its whole run.
// - TLS peer and host verification are always on.
// - A reply that arrives whole ends in complete whatever its status (403 and
//   500 bodies included); I/O and security errors are transport failures.
// - Redirects are followed only on the request's own origin (scheme, host
//   and port), and a POST only where it turns into a GET without its body
//   (301, 302, 303); any other redirect ends the request as a security
//   error before it is followed.
// - A network request goes out on the next poll, and the first one opens
//   libcurl (CurlLibrary); when it cannot be opened, every network request
//   ends as an I/O error. Local reads need no curl.
// - Events come only from poll, so listeners can be added after the call.
class HttpClient {
public:
    explicit HttpClient(HttpClientConfig config = {});
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;
    // Stops every transfer; requests still held never report again.
    ~HttpClient();

    // Form-encoded POST, HTTPS only (plain HTTP ends in a security error);
    // no fields sends no body.
    std::shared_ptr<HttpRequest> post(const std::string& url, const FormFields& fields = {},
                                      HttpVersion version = HttpVersion::Any);
    // GET over HTTP or HTTPS; the body as bytes and text.
    std::shared_ptr<HttpRequest> get(const std::string& url, HttpVersion version = HttpVersion::Any);
    // Reads a local file as text; completes on a later poll.
    std::shared_ptr<HttpRequest> readLocalText(const std::filesystem::path& path);

    // Advances transfers and dispatches what has finished. Requests made by
    // listeners during a poll report on a later one; a poll called from a
    // listener does nothing.
    void poll();

    // Requests not yet reported (in flight or waiting for the next poll).
    std::size_t pendingCount() const;
    bool hasPending() const { return pendingCount() > 0; }
    // How long an idle loop may sleep before the next poll is due: zero
    // when results are waiting, max() when nothing is pending.
    std::chrono::milliseconds nextTimeout() const;
    // Sleeps up to maxWait, waking early on network activity; returns at
    // once when results are already waiting.
    void waitForActivity(std::chrono::milliseconds maxWait);

    const HttpClientConfig& config() const;
    // The CA bundle the build sets (empty: curl's system default).
    static std::string buildCaBundle();

private:
    std::shared_ptr<HttpClientCore> core_;
};

} // namespace kwibo::platform
