#pragma once

#include <string>
#include <string_view>

namespace kwibo {

// The platform's website per market (build settings, AppSettings.cmake;
// HTTPS, ending in /), and the account pages on it.
class WebsiteConstants {
public:
    static const char* const WEBSITE_URL_NL;
    static const char* const WEBSITE_URL_US;
    static const char* const WEBSITE_URL_PL;
    static constexpr const char* LOST_PASSWORD_PATH = "lostpassword";

    // The market's website; any value but "nl" and "pl" gives the us one.
    static std::string websiteFor(std::string_view market);
};

} // namespace kwibo
