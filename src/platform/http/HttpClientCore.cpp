/*
 * Carries requests from the call that makes them to the poll that reports them. A network request
 * waits in waiting_ until a poll hands it to curl and moves it to transfers_; local reads and
 * failures known early go to queued_. poll() gathers everything that has finished into a local
 * list and only then runs listeners. The lists hold requests weakly, so one that nobody keeps is
 * dropped without a report. The request's id ties it to its entry, and abandon() uses it to remove
 * that entry.
 */
#include "platform/http/HttpClientCore.h"

#include "BuildSettings.h"
#include "platform/http/FormEncoding.h"
#include "platform/text/TextUtils.h"

#include <algorithm>
#include <fstream>
#include <system_error>
#include <utility>

#ifndef KWIBO_CA_BUNDLE
#define KWIBO_CA_BUNDLE ""
#endif

namespace kwibo::platform {

// Turns the config into the values transfers are set up with. The parameter has been moved from by
// the time the body runs, so everything reads config_.
HttpClientCore::HttpClientCore(HttpClientConfig config) : config_(std::move(config))
{
    settings_.caBundle = config_.caBundle.empty() ? std::string(KWIBO_CA_BUNDLE) : config_.caBundle;
    settings_.userAgent = std::string("Kwibo/") + kwibo::build::kAppVersion;
    // curl reads 0 as "its own default" (minutes), so zero or less is the
    // shortest wait rather than none.
    settings_.connectTimeoutMs = std::max<long>(1, static_cast<long>(config_.connectTimeout.count()));
    settings_.lowSpeedLimit = std::max<long>(1, config_.lowSpeedLimit);
    // Also feeds the idle timeout below: 5 s here with a 20000 ms connect timeout gives max(5000,
    // 20000), so 20000 ms.
    settings_.lowSpeedTimeS = std::max<long>(1, static_cast<long>(config_.lowSpeedTime.count()));
    settings_.totalTimeoutMs = std::max<long>(1, static_cast<long>(config_.totalTimeout.count()));
    // A slow connect is judged by the connect timeout alone.
    settings_.idleTimeoutMs = std::max(settings_.lowSpeedTimeS * 1000, settings_.connectTimeoutMs);
    // A negative count becomes 0, no redirects, since curl itself takes -1 as no limit.
    settings_.maxRedirects = std::max<long>(0, config_.maxRedirects);
    settings_.maxReplyBytes = config_.maxReplyBytes;
}

bool HttpClientCore::startCurl()
{
    // Both unset means not tried yet. A failed load leaves curl_ null with an error, and failed
    // handles leave curl_ set with one handle empty; both give false here without a second try.
    if (curl_ != nullptr || !curlError_.empty()) {
        return curl_ != nullptr && multi_ && share_;
    }
    curl_ = CurlLibrary::load(curlError_);
    if (curl_ == nullptr) {
        return false;
    }
    // The library pointer goes into the deleter as well, so each handle is freed by the table that
    // made it.
    share_ = CurlShare(curl_->shareInit(), {curl_});
    multi_ = CurlMulti(curl_->multiInit(), {curl_});
    if (!share_ || !multi_) {
        curlError_ = "curl cannot make its handles";
        return false;
    }
    // Transfers given this share use one cookie store, DNS cache and TLS session cache. No lock
    // callbacks are set, so the share must stay on one thread.
    curl_->shareSetopt(share_.get(), CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
    curl_->shareSetopt(share_.get(), CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
    curl_->shareSetopt(share_.get(), CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    return true;
}

HttpClientCore::~HttpClientCore()
{
    removeAllTransfers();
}

// curl wants an easy handle taken off the multi handle before it is freed, so removal comes before
// clear().
void HttpClientCore::removeAllTransfers()
{
    for (auto& [id, transfer] : transfers_) {
        if (multi_) {
            curl_->multiRemoveHandle(multi_.get(), transfer->handle());
        }
    }
    transfers_.clear();
}

// The request gets a weak link to this core and a fresh id. weak_from_this() is empty until a
// shared_ptr owns the core, so this cannot be used from the constructor.
std::shared_ptr<HttpRequest> HttpClientCore::makeRequest(HttpRequest::Kind kind, const std::string& url,
                                                         HttpVersion version)
{
    // The constructor is private to keep requests tied to a client.
    return std::shared_ptr<HttpRequest>(new HttpRequest(kind, url, version, weak_from_this(), nextId_++));
}

// Queues the failure instead of reporting it, so the caller can still add listeners to the request
// it gets back.
void HttpClientCore::fail(const std::shared_ptr<HttpRequest>& request, HttpOutcome::End end, std::string message)
{
    Queued queued;
    queued.id = request->id_;
    queued.request = request;
    queued.outcome = HttpOutcome::failure(end, std::move(message), request->kind() != HttpRequest::Kind::LocalText);
    queued_.push_back(std::move(queued));
}

std::shared_ptr<HttpRequest> HttpClientCore::post(const std::string& url, const FormFields& fields, HttpVersion version)
{
    const std::string body = FormEncoding::encode(fields);
    // The pointer is non-null even when there are no fields, which keeps hasBody true for a post.
    // startTransfer() copies the text, so the local may go.
    return startTransfer(HttpRequest::Kind::Post, url, &body, version);
}

std::shared_ptr<HttpRequest> HttpClientCore::get(const std::string& url, HttpVersion version)
{
    return startTransfer(HttpRequest::Kind::Get, url, nullptr, version);
}

std::shared_ptr<HttpRequest> HttpClientCore::startTransfer(HttpRequest::Kind kind, const std::string& url,
                                                           const std::string* postBody, HttpVersion version)
{
    auto request = makeRequest(kind, url, version);
    if (closed_) {
        fail(request, HttpOutcome::End::IoError, "the HTTP client is not available");
        return request;
    }
    // Form posts carry credentials and the session cookie: TLS only.
    if (kind == HttpRequest::Kind::Post && !TextUtils::startsWithNoCase(url, "https://")) {
        fail(request, HttpOutcome::End::SecurityError, "form posts are sent over https only");
        return request;
    }
    // Posts without https have ended above, so an ftp URL is a security error for a post and an
    // I/O error for a get.
    if (!TextUtils::startsWithNoCase(url, "https://") && !TextUtils::startsWithNoCase(url, "http://")) {
        fail(request, HttpOutcome::End::IoError, "not an http or https URL");
        return request;
    }
    // Goes out on the next poll, which loads curl for the first request:
    // a request made while the app starts costs its first frame nothing.
    Waiting waiting;
    waiting.id = request->id_;
    waiting.request = request;
    waiting.url = url;
    waiting.hasBody = postBody != nullptr;
    if (postBody != nullptr) {
        waiting.body = *postBody;
    }
    waiting.version = version;
    waiting_.push_back(std::move(waiting));
    return request;
}

void HttpClientCore::startWaiting()
{
    auto waiting = std::move(waiting_);
    // A moved-from vector has no promised content, so it is emptied explicitly.
    waiting_.clear();
    for (auto& item : waiting) {
        auto request = item.request.lock();
        if (!request || request->isCancelled()) {
            continue;
        }
        // Asked only after the check for dropped requests, so a batch in which all were cancelled
        // does not load curl.
        if (!startCurl()) {
            fail(request, HttpOutcome::End::IoError, "the HTTP client is not available: " + curlError_);
            continue;
        }
        auto transfer = std::make_unique<HttpTransfer>(*curl_, item.id, request);
        // configure() returns a problem text, empty on success. On failure the transfer is simply
        // destroyed, as the multi handle does not know it yet.
        if (auto problem = transfer->configure(settings_, item.url, item.hasBody ? &item.body : nullptr, item.version,
                                               share_.get());
            !problem.empty()) {
            fail(request, HttpOutcome::End::IoError, std::move(problem));
            continue;
        }
        if (curl_->multiAddHandle(multi_.get(), transfer->handle()) != CURLM_OK) {
            fail(request, HttpOutcome::End::IoError, "cannot start the transfer");
            continue;
        }
        // Stored only once curl has accepted it, so each entry in transfers_ is on the multi
        // handle.
        transfers_.emplace(item.id, std::move(transfer));
    }
}

// Only notes the path; the file is opened and read during a poll, so a missing file shows up as an
// outcome there.
std::shared_ptr<HttpRequest> HttpClientCore::readLocalText(const std::filesystem::path& path)
{
    auto request = makeRequest(HttpRequest::Kind::LocalText, path.string());
    if (closed_) {
        fail(request, HttpOutcome::End::IoError, "the HTTP client is not available");
        return request;
    }
    Queued queued;
    queued.id = request->id_;
    queued.request = request;
    queued.readFile = true;
    queued.path = path;
    queued_.push_back(std::move(queued));
    return request;
}

HttpOutcome HttpClientCore::readFile(const std::filesystem::path& path) const
{
    auto failure = [&](const std::string& why) {
        return HttpOutcome::failure(HttpOutcome::End::IoError, "cannot read " + path.string() + ": " + why, false);
    };
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) {
        return failure("no such file");
    }
    // Turns away directories and also pipes, whose opening could block the poll.
    if (!std::filesystem::is_regular_file(status)) {
        return failure("not a file");
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return failure("cannot open");
    }
    // Read one byte past the limit so a file that grew is caught too.
    std::string text;
    const std::size_t limit = config_.maxReplyBytes;
    char buffer[16384];
    while (in) {
        in.read(buffer, sizeof buffer);
        const auto got = static_cast<std::size_t>(in.gcount());
        // text never grows past the limit, so the subtraction cannot wrap. With a limit of 20000,
        // the first 16384 bytes leave 3616: a second chunk of 3616 passes and one of 3617 fails.
        if (got > limit - text.size()) {
            return failure("larger than " + std::to_string(limit) + " bytes");
        }
        text.append(buffer, got);
    }
    // Reaching the end sets only the eof and fail bits; bad means the read itself broke.
    if (in.bad()) {
        return failure("read failed");
    }
    HttpOutcome outcome;
    outcome.end = HttpOutcome::End::Complete;
    outcome.network = false;
    outcome.body = std::move(text);
    return outcome;
}

void HttpClientCore::poll()
{
    if (closed_ || polling_) {
        return;
    }
    // Keeps this alive, and the flag valid, if a listener destroys the client.
    auto self = shared_from_this();
    polling_ = true;
    // Runs before queued_ is taken, so a request that fails to start is reported by this same
    // poll.
    startWaiting();

    // Collect everything first; listeners then may start, cancel or drop
    // requests, or destroy the client, without touching what is iterated.
    std::vector<Finished> finished;
    // Whatever listeners queue later lands in the emptied member and waits for the next poll.
    auto queued = std::move(queued_);
    queued_.clear();
    for (auto& item : queued) {
        auto request = item.request.lock();
        if (!request || request->isCancelled()) {
            continue;
        }
        finished.push_back({item.request, item.readFile ? readFile(item.path) : std::move(item.outcome)});
    }

    if (multi_ && !transfers_.empty()) {
        int running = 0;
        curl_->multiPerform(multi_.get(), &running);
        int left = 0;
        while (CURLMsg* message = curl_->multiInfoRead(multi_.get(), &left)) {
            if (message->msg != CURLMSG_DONE) {
                continue;
            }
            // The message belongs to curl and does not outlive multiRemoveHandle, so its fields
            // are copied first.
            CURL* easy = message->easy_handle;
            const CURLcode result = message->data.result;
            void* privateData = nullptr;
            curl_->easyGetinfo(easy, CURLINFO_PRIVATE, &privateData);
            auto it = transfers_.find(static_cast<HttpTransfer*>(privateData)->id());
            if (it == transfers_.end()) {
                curl_->multiRemoveHandle(multi_.get(), easy);
                continue;
            }
            // The outcome is taken while the transfer still exists; then the handle leaves curl,
            // and only then does erase destroy the transfer.
            finished.push_back({it->second->request(), it->second->finish(result)});
            curl_->multiRemoveHandle(multi_.get(), easy);
            transfers_.erase(it);
        }
    }

    for (auto& item : finished) {
        // A listener that destroyed the client has closed the core, so the remaining results are
        // dropped.
        if (closed_) {
            break;
        }
        // The strong pointer keeps the request alive while its listeners run, even if they let go
        // of it.
        if (auto request = item.request.lock()) {
            item.request.reset();
            HttpRequest::deliver(request, item.outcome, self);
        }
    }
    polling_ = false;
}

// A request sits in at most one of the three, so none is counted twice. Results a running poll has
// already collected no longer count.
std::size_t HttpClientCore::pendingCount() const
{
    return transfers_.size() + queued_.size() + waiting_.size();
}

std::chrono::milliseconds HttpClientCore::nextTimeout() const
{
    using std::chrono::milliseconds;
    if (!queued_.empty() || !waiting_.empty()) {
        return milliseconds(0);
    }
    if (transfers_.empty() || !multi_) {
        return milliseconds::max();
    }
    long timeout = -1;
    curl_->multiTimeout(multi_.get(), &timeout);
    // No timer of curl's own: its sockets decide, so look again soon.
    constexpr long kSocketCheck = 100;
    // A timer of 30 ms is kept, 5000 is capped at 1000, and no timer gives 100.
    return milliseconds(timeout < 0 ? kSocketCheck : std::min(timeout, kSocketCheck * 10));
}

void HttpClientCore::waitForActivity(std::chrono::milliseconds maxWait)
{
    if (closed_ || !queued_.empty() || !waiting_.empty() || !multi_ || maxWait.count() <= 0) {
        return;
    }
    // Capped before the cast to int: the max() that nextTimeout() can return would not fit, and
    // becomes 60000.
    const auto wait = static_cast<int>(std::min<std::chrono::milliseconds::rep>(maxWait.count(), 60'000));
    // Sleeps the full time even when curl has no socket to watch, so an idle loop does not spin.
    curl_->multiPoll(multi_.get(), nullptr, 0, wait, nullptr);
}

void HttpClientCore::abandon(std::uint64_t id)
{
    if (auto it = transfers_.find(id); it != transfers_.end()) {
        if (multi_) {
            curl_->multiRemoveHandle(multi_.get(), it->second->handle());
        }
        transfers_.erase(it);
        // An id is in one place only, so the lists need no search once a transfer matched.
        return;
    }
    std::erase_if(queued_, [id](const Queued& item) { return item.id == id; });
    std::erase_if(waiting_, [id](const Waiting& item) { return item.id == id; });
}

// May run from a listener in the middle of a poll: that loop walks its own list and stops on
// closed_. The curl handles stay until the core itself is destroyed.
void HttpClientCore::close()
{
    closed_ = true;
    removeAllTransfers();
    queued_.clear();
    waiting_.clear();
}

} // namespace kwibo::platform
