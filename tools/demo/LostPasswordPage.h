#pragma once

#include <string>

namespace kwibo::demo {

// The demo website's lost-password page: a form asking for the account's
// e-mail address, and the page that answers it. Plain HTML and CSS, no
// scripts, sized for a phone's web view; no page repeats what was typed.
class LostPasswordPage {
public:
    // `problem`: a line shown above the form (our own text, never input).
    static std::string form(const std::string& problem = {});
    static std::string sent();
    // What a browser may do with these pages: nothing but show them and
    // post the form back here.
    static constexpr const char* CONTENT_SECURITY_POLICY =
        "default-src 'none'; style-src 'unsafe-inline'; form-action 'self'; base-uri 'none'; frame-ancestors 'none'";
};

} // namespace kwibo::demo
