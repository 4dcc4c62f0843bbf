#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kwibo::platform {

// Where a web view's page may go: the scheme, host and port of the address
// the view was asked to load. Every later navigation of the page (links,
// forms, scripts, meta refreshes, redirects, frames) must stay on it, so a
// page cannot carry what the parent typed to plain http or to another host.
class PageSite {
public:
    // The site of an http or https address; nullopt for anything else.
    static std::optional<PageSite> of(std::string_view url);

    // Same scheme, host (case aside) and port, default ports filled in.
    // about:blank and about:srcdoc (frames without a network load) too.
    bool allows(std::string_view url) const;

    // The address without user information, query and fragment (those may
    // carry what was typed into a form), for debug lines.
    static std::string redacted(std::string_view url);

    const std::string& scheme() const { return scheme_; }
    const std::string& host() const { return host_; }
    int port() const { return port_; }

private:
    PageSite(std::string scheme, std::string host, int port);

    std::string scheme_;
    std::string host_;
    int port_;
};

} // namespace kwibo::platform
