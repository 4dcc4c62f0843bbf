#pragma once

#include "platform/http/CurlHandle.h"
#include "platform/http/CurlLibrary.h"
#include "platform/http/FormFields.h"
#include "platform/http/HttpClientConfig.h"
#include "platform/http/HttpOutcome.h"
#include "platform/http/HttpRequest.h"
#include "platform/http/HttpTransfer.h"
#include "platform/http/HttpVersion.h"

#include <curl/curl.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kwibo::platform {

// The state behind an HttpClient. Requests hold it weakly, and a poll holds
// it strongly while it dispatches, so a listener may destroy the client: the
// rest of that poll finds the core closed and delivers nothing more. Shared
// ownership, not a lifetime token, because a request must still reach the
// core to abandon its transfer.
class HttpClientCore : public std::enable_shared_from_this<HttpClientCore> {
public:
    explicit HttpClientCore(HttpClientConfig config);
    HttpClientCore(const HttpClientCore&) = delete;
    HttpClientCore& operator=(const HttpClientCore&) = delete;
    ~HttpClientCore();

    std::shared_ptr<HttpRequest> post(const std::string& url, const FormFields& fields, HttpVersion version);
    std::shared_ptr<HttpRequest> get(const std::string& url, HttpVersion version);
    std::shared_ptr<HttpRequest> readLocalText(const std::filesystem::path& path);

    void poll();
    std::size_t pendingCount() const;
    std::chrono::milliseconds nextTimeout() const;
    void waitForActivity(std::chrono::milliseconds maxWait);

    // Drops a request's transfer or queued completion; unknown ids are fine.
    void abandon(std::uint64_t id);
    // Stops everything for good (the client is going away).
    void close();
    bool isClosed() const { return closed_; }
    const HttpClientConfig& config() const { return config_; }

private:
    struct Queued {
        std::uint64_t id = 0;
        std::weak_ptr<HttpRequest> request;
        // A local read still to do, or an outcome known up front.
        bool readFile = false;
        std::filesystem::path path;
        HttpOutcome outcome;
    };
    // A network request made but not yet handed to curl.
    struct Waiting {
        std::uint64_t id = 0;
        std::weak_ptr<HttpRequest> request;
        std::string url;
        bool hasBody = false;
        std::string body;
        HttpVersion version = HttpVersion::Any;
    };
    struct Finished {
        std::weak_ptr<HttpRequest> request;
        HttpOutcome outcome;
    };

    std::shared_ptr<HttpRequest> makeRequest(HttpRequest::Kind kind, const std::string& url,
                                             HttpVersion version = HttpVersion::Any);
    std::shared_ptr<HttpRequest> startTransfer(HttpRequest::Kind kind, const std::string& url,
                                               const std::string* postBody, HttpVersion version);
    void fail(const std::shared_ptr<HttpRequest>& request, HttpOutcome::End end, std::string message);
    // Loads curl and makes the shared handles, once; false (for good) when
    // that failed, with curlError_ saying why.
    bool startCurl();
    void startWaiting();
    HttpOutcome readFile(const std::filesystem::path& path) const;
    void removeAllTransfers();

    HttpClientConfig config_;
    HttpTransfer::Settings settings_;
    const CurlLibrary* curl_ = nullptr;
    std::string curlError_;
    // In this order: easy handles leave the multi handle before it goes, and
    // the share goes last, once no easy handle uses it.
    CurlShare share_{nullptr, {}};
    CurlMulti multi_{nullptr, {}};
    std::map<std::uint64_t, std::unique_ptr<HttpTransfer>> transfers_;
    std::vector<Queued> queued_;
    std::vector<Waiting> waiting_;
    std::uint64_t nextId_ = 1;
    bool closed_ = false;
    bool polling_ = false;
};

} // namespace kwibo::platform
