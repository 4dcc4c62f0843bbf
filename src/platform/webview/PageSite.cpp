/*
 * Reduces an address to a lower-case scheme, a lower-case host and a numeric port so that two
 * addresses can be compared as sites. The split helper does the parsing: of() keeps its result as
 * a PageSite, and allows() runs it again on each candidate and compares the three parts. Apart
 * from the two about: frame addresses, one that does not parse is refused. redacted() does its
 * own, more lenient cutting, since it must return something printable for malformed input too.
 */
#include "platform/webview/PageSite.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace kwibo::platform {

namespace {

std::string lower(std::string_view text)
{
    std::string out(text);
    // std::tolower is undefined for negative values other than EOF, so each byte goes in as
    // unsigned char.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

struct Parts {
    std::string scheme;
    std::string host;
    int port = 0;
};

// scheme://[user@]host[:port][/...]; nullopt unless http or https with a
// host and a port that is all digits and in range.
std::optional<Parts> split(std::string_view url)
{
    const auto colon = url.find("://");
    if (colon == std::string_view::npos) {
        return std::nullopt;
    }
    Parts parts;
    parts.scheme = lower(url.substr(0, colon));
    if (parts.scheme != "http" && parts.scheme != "https") {
        return std::nullopt;
    }
    std::string_view authority = url.substr(colon + 3);
    authority = authority.substr(0, authority.find_first_of("/?#\\"));
    if (const auto at = authority.rfind('@'); at != std::string_view::npos) {
        authority = authority.substr(at + 1);
    }
    std::string_view host = authority;
    std::string_view port;
    // A bracketed IPv6 host has colons of its own, so the port is sought only after the bracket:
    // "[::1]:8080" gives "[::1]" and "8080".
    if (!authority.empty() && authority.front() == '[') {
        const auto close = authority.find(']');
        if (close == std::string_view::npos) {
            return std::nullopt;
        }
        host = authority.substr(0, close + 1);
        const std::string_view rest = authority.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') {
                return std::nullopt;
            }
            port = rest.substr(1);
        }
    } else if (const auto c = authority.rfind(':'); c != std::string_view::npos) {
        host = authority.substr(0, c);
        port = authority.substr(c + 1);
    }
    if (host.empty()) {
        return std::nullopt;
    }
    // A trailing dot names the same host.
    if (host.size() > 1 && host.back() == '.') {
        host.remove_suffix(1);
    }
    parts.host = lower(host);
    if (port.empty()) {
        parts.port = parts.scheme == "https" ? 443 : 80;
        return parts;
    }
    // Checking length and digits first means std::stoi cannot throw; "99999" still passes here and
    // fails the range check below.
    if (port.size() > 5 || !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    parts.port = std::stoi(std::string(port));
    if (parts.port < 1 || parts.port > 65535) {
        return std::nullopt;
    }
    return parts;
}

} // namespace

PageSite::PageSite(std::string scheme, std::string host, int port)
    : scheme_(std::move(scheme)), host_(std::move(host)), port_(port)
{}

std::optional<PageSite> PageSite::of(std::string_view url)
{
    auto parts = split(url);
    if (!parts) {
        return std::nullopt;
    }
    return PageSite(std::move(parts->scheme), std::move(parts->host), parts->port);
}

bool PageSite::allows(std::string_view url) const
{
    if (url == "about:blank" || url == "about:srcdoc") {
        return true;
    }
    const auto parts = split(url);
    return parts && parts->scheme == scheme_ && parts->host == host_ && parts->port == port_;
}

std::string PageSite::redacted(std::string_view url)
{
    // Cutting the query first keeps a "://" or '@' inside it from being taken for the address's
    // own.
    url = url.substr(0, url.find_first_of("?#"));
    const auto colon = url.find("://");
    if (colon == std::string_view::npos) {
        // data: and the like can be long and hold anything.
        const auto end = url.find(':');
        return end == std::string_view::npos ? std::string("(not an address)") : std::string(url.substr(0, end + 1));
    }
    const auto start = colon + 3;
    const auto end = url.find_first_of("/\\", start);
    const std::string_view authority = url.substr(start, end == std::string_view::npos ? end : end - start);
    const auto at = authority.rfind('@');
    if (at == std::string_view::npos) {
        return std::string(url);
    }
    return std::string(url.substr(0, start)) + std::string(authority.substr(at + 1)) +
           std::string(end == std::string_view::npos ? std::string_view{} : url.substr(end));
}

} // namespace kwibo::platform
