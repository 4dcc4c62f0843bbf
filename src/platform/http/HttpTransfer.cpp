#include "platform/http/HttpTransfer.h"

#include "platform/text/TextUtils.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace kwibo::platform {

namespace {

std::string lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// One part of a parsed URL, or empty.
std::string urlPart(const CurlLibrary& curl, CURLU* url, CURLUPart part, unsigned int flags = 0)
{
    char* value = nullptr;
    if (curl.urlGet(url, part, &value, flags) != CURLUE_OK || value == nullptr) {
        return {};
    }
    std::string out(value);
    curl.free(value);
    return out;
}

} // namespace

std::optional<HttpTransfer::Origin> HttpTransfer::originOf(const CurlLibrary& curl, const std::string& url,
                                                           const std::string& base)
{
    std::unique_ptr<CURLU, decltype(curl.urlCleanup)> parsed(curl.urlInit(), curl.urlCleanup);
    if (!parsed) {
        return std::nullopt;
    }
    // A Location is read as curl itself would read it before following it.
    constexpr unsigned int flags = CURLU_URLENCODE | CURLU_ALLOW_SPACE;
    if (!base.empty() && curl.urlSet(parsed.get(), CURLUPART_URL, base.c_str(), flags) != CURLUE_OK) {
        return std::nullopt;
    }
    if (curl.urlSet(parsed.get(), CURLUPART_URL, url.c_str(), flags) != CURLUE_OK) {
        return std::nullopt;
    }
    Origin origin{lowered(urlPart(curl, parsed.get(), CURLUPART_SCHEME)),
                  lowered(urlPart(curl, parsed.get(), CURLUPART_HOST)),
                  urlPart(curl, parsed.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT)};
    if (origin.scheme.empty() || origin.host.empty() || origin.port.empty()) {
        return std::nullopt;
    }
    return origin;
}

HttpTransfer::HttpTransfer(const CurlLibrary& curl, std::uint64_t id, std::weak_ptr<HttpRequest> request)
    : curl_(curl), id_(id), request_(std::move(request)), easy_(nullptr, CurlCleanup<&CurlLibrary::easyCleanup>{&curl})
{}

std::string HttpTransfer::configure(const Settings& settings, const std::string& url, const std::string* postBody,
                                    HttpVersion version, CURLSH* share)
{
    easy_.reset(curl_.easyInit());
    if (!easy_) {
        return "cannot create a transfer";
    }
    maxReplyBytes_ = settings.maxReplyBytes;
    idleTimeoutMs_ = settings.idleTimeoutMs;
    lastActivity_ = std::chrono::steady_clock::now();
    const bool secure = TextUtils::startsWithNoCase(url, "https://");
    hasBody_ = postBody != nullptr;
    origin_ = originOf(curl_, url);
    if (!origin_) {
        return "not a URL that can be requested";
    }

    bool ok = true;
    auto set = [&](CURLoption option, auto value) {
        ok = ok && curl_.easySetopt(easy_.get(), option, value) == CURLE_OK;
    };
    set(CURLOPT_URL, url.c_str());
    set(CURLOPT_PRIVATE, static_cast<void*>(this));
    set(CURLOPT_ERRORBUFFER, errorBuffer_);
    // Bodies carry passwords and headers carry the session cookie.
    set(CURLOPT_VERBOSE, 0L);
    set(CURLOPT_NOPROGRESS, idleTimeoutMs_ > 0 ? 0L : 1L);
    set(CURLOPT_XFERINFOFUNCTION, static_cast<curl_xferinfo_callback>(&HttpTransfer::onProgress));
    set(CURLOPT_XFERINFODATA, static_cast<void*>(this));
    set(CURLOPT_WRITEFUNCTION, static_cast<curl_write_callback>(&HttpTransfer::onBody));
    set(CURLOPT_WRITEDATA, static_cast<void*>(this));
    set(CURLOPT_HEADERFUNCTION, static_cast<curl_write_callback>(&HttpTransfer::onHeader));
    set(CURLOPT_HEADERDATA, static_cast<void*>(this));

    // One in-memory cookie store for every request: the engine is switched
    // on by an empty cookie file, and no cookie jar is ever named.
    set(CURLOPT_SHARE, share);
    set(CURLOPT_COOKIEFILE, "");

    if (version == HttpVersion::Http11) {
        set(CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    }
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    if (!settings.caBundle.empty()) {
        set(CURLOPT_CAINFO, settings.caBundle.c_str());
    }

    set(CURLOPT_CONNECTTIMEOUT_MS, settings.connectTimeoutMs);
    set(CURLOPT_LOW_SPEED_LIMIT, settings.lowSpeedLimit);
    set(CURLOPT_LOW_SPEED_TIME, settings.lowSpeedTimeS);
    set(CURLOPT_TIMEOUT_MS, settings.totalTimeoutMs);

    // Only web protocols. Redirects stay on the request's own origin (each
    // hop is checked as its Location arrives, see headerLine) and never
    // carry a body: a POST is only followed where curl turns it into a GET.
    const char* protocols = postBody != nullptr ? "https" : "http,https";
    set(CURLOPT_PROTOCOLS_STR, protocols);
    set(CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http");
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, settings.maxRedirects);
    set(CURLOPT_POSTREDIR, 0L);

    set(CURLOPT_ACCEPT_ENCODING, "");
    set(CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
    set(CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    if (!settings.userAgent.empty()) {
        set(CURLOPT_USERAGENT, settings.userAgent.c_str());
    }

    if (postBody != nullptr) {
        postBody_ = *postBody;
        set(CURLOPT_POST, 1L);
        set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(postBody_.size()));
        set(CURLOPT_POSTFIELDS, postBody_.c_str());
    } else {
        set(CURLOPT_HTTPGET, 1L);
    }
    return ok ? std::string() : std::string("cannot set up the transfer");
}

HttpOutcome HttpTransfer::finish(CURLcode result)
{
    HttpOutcome outcome;
    long code = 0;
    if (curl_.easyGetinfo(easy_.get(), CURLINFO_RESPONSE_CODE, &code) == CURLE_OK) {
        outcome.status = static_cast<int>(code);
    }
    // A header block cut short is no response to report.
    outcome.hasResponse = statusSeen_ && !inHeaderBlock_ && code != 0;
    if (outcome.hasResponse) {
        outcome.headers = finalHeaders();
        char* effective = nullptr;
        if (curl_.easyGetinfo(easy_.get(), CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective != nullptr) {
            outcome.responseUrl = effective;
        }
    }

    if (!refusal_.empty()) {
        outcome.hasResponse = false;
        outcome.end = HttpOutcome::End::SecurityError;
        outcome.message = refusal_;
        return outcome;
    }
    if (result == CURLE_OK && !outcome.hasResponse) {
        // curl takes a connection closed inside the header block for the
        // end of a reply; without its headers it is none.
        outcome.end = HttpOutcome::End::IoError;
        outcome.message = "the reply ended before its headers did";
        return outcome;
    }
    if (result == CURLE_OK) {
        outcome.end = HttpOutcome::End::Complete;
        outcome.body = std::move(body_);
        return outcome;
    }
    if (oversize_) {
        outcome.end = HttpOutcome::End::IoError;
        outcome.message = "reply larger than " + std::to_string(maxReplyBytes_) + " bytes";
        return outcome;
    }
    if (stalled_) {
        outcome.end = HttpOutcome::End::IoError;
        outcome.message = "no data for " + std::to_string(idleTimeoutMs_) + " ms";
        return outcome;
    }
    outcome.end = isSecurityFailure(result) ? HttpOutcome::End::SecurityError : HttpOutcome::End::IoError;
    outcome.message = curl_.easyStrerror(result);
    if (errorBuffer_[0] != '\0') {
        outcome.message += ": ";
        outcome.message += errorBuffer_;
    }
    return outcome;
}

bool HttpTransfer::isSecurityFailure(CURLcode code)
{
    switch (code) {
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CLIENTCERT:
    case CURLE_USE_SSL_FAILED:
        return true;
    default:
        return false;
    }
}

bool HttpTransfer::takeBytes(std::size_t count)
{
    // Compared by subtraction so that no sum can overflow; received_ never exceeds the limit, so
    // the difference cannot wrap. With a limit of 100 and 90 received, 10 more pass and 11 are
    // refused.
    if (count > maxReplyBytes_ - received_) {
        oversize_ = true;
        return false;
    }
    received_ += count;
    lastActivity_ = std::chrono::steady_clock::now();
    return true;
}

// curl decodes compressed replies before calling this, so the size limit applies to the unpacked
// body.
std::size_t HttpTransfer::onBody(char* data, std::size_t size, std::size_t count, void* self)
{
    auto* transfer = static_cast<HttpTransfer*>(self);
    const std::size_t bytes = size * count;
    if (!transfer->takeBytes(bytes)) {
        return 0; // aborts with CURLE_WRITE_ERROR
    }
    transfer->body_.append(data, bytes);
    return bytes;
}

std::size_t HttpTransfer::onHeader(char* data, std::size_t size, std::size_t count, void* self)
{
    auto* transfer = static_cast<HttpTransfer*>(self);
    const std::size_t bytes = size * count;
    if (!transfer->takeBytes(bytes)) {
        return 0;
    }
    if (!transfer->headerLine(std::string_view(data, bytes))) {
        return 0; // aborts with CURLE_WRITE_ERROR before curl follows
    }
    return bytes;
}

int HttpTransfer::onProgress(void* self, curl_off_t, curl_off_t downNow, curl_off_t, curl_off_t upNow)
{
    auto* transfer = static_cast<HttpTransfer*>(self);
    const auto now = std::chrono::steady_clock::now();
    // Any change counts, not just growth, because curl may restart its counters for a redirect:
    // 500 falling to 0 is activity, not a stall.
    if (downNow + upNow != transfer->movedBytes_) {
        transfer->movedBytes_ = downNow + upNow;
        transfer->lastActivity_ = now;
        return 0;
    }
    // The test runs only when curl calls back, so the abort can come somewhat later than the
    // limit.
    if (now - transfer->lastActivity_ > std::chrono::milliseconds(transfer->idleTimeoutMs_)) {
        transfer->stalled_ = true;
        return 1; // aborts with CURLE_ABORTED_BY_CALLBACK
    }
    return 0;
}

bool HttpTransfer::headerLine(std::string_view line)
{
    // Only the framing is read here: where a response's header block starts
    // and ends, its status, and a redirect's target. Names and values come
    // from curl afterwards.
    if (line.starts_with("HTTP/")) {
        body_.clear();
        inHeaderBlock_ = true;
        statusSeen_ = true;
        hopStatus_ = 0;
        if (const auto space = line.find(' '); space != std::string_view::npos && line.size() >= space + 4) {
            const auto digits = line.substr(space + 1, 3);
            if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
                hopStatus_ = (digits[0] - '0') * 100 + (digits[1] - '0') * 10 + (digits[2] - '0');
            }
        }
    } else if (inHeaderBlock_ && (line == "\r\n" || line == "\n")) {
        inHeaderBlock_ = false;
    } else if (inHeaderBlock_ && hopStatus_ >= 300 && hopStatus_ <= 399 &&
               TextUtils::startsWithNoCase(line, "location:")) {
        return redirectAllowed(std::string(TextUtils::trim(line.substr(std::string_view("location:").size()))));
    }
    return true;
}

bool HttpTransfer::redirectAllowed(const std::string& location)
{
    // 301, 302 and 303 turn a POST into a GET without its body; 307 and
    // 308 (and the rest) would send the body again.
    if (hasBody_ && hopStatus_ != 301 && hopStatus_ != 302 && hopStatus_ != 303) {
        refusal_ = "refused a " + std::to_string(hopStatus_) + " redirect that would send the form again";
        return false;
    }
    char* current = nullptr;
    std::string base;
    if (curl_.easyGetinfo(easy_.get(), CURLINFO_EFFECTIVE_URL, &current) == CURLE_OK && current != nullptr) {
        base = current;
    }
    const auto target = originOf(curl_, location, base);
    if (!target || *target != *origin_) {
        // The target is not named: it may carry tokens.
        refusal_ = "refused a redirect away from " + origin_->scheme + "://" + origin_->host + ":" + origin_->port;
        return false;
    }
    return true;
}

HttpHeaders HttpTransfer::finalHeaders() const
{
    // Request -1 is the last of a redirect chain; CURLH_HEADER leaves out
    // 1xx responses, trailers and proxy CONNECT replies. curl keeps each
    // name as the server wrote it, every duplicate, in arrival order, and
    // joins folded lines.
    HttpHeaders headers;
    curl_header* previous = nullptr;
    while (curl_header* header = curl_.easyNextheader(easy_.get(), CURLH_HEADER, -1, previous)) {
        // curl leaves the line end on an empty value ("X-Empty:" gives "\r").
        headers.emplace_back(header->name, std::string(TextUtils::trim(header->value)));
        previous = header;
    }
    return headers;
}

} // namespace kwibo::platform
