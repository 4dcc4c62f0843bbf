#include "app/model/constants/WebsiteConstants.h"

#include "app/AppSettings.h"

namespace kwibo {

const char* const WebsiteConstants::WEBSITE_URL_NL = KWIBO_WEBSITE_URL_NL;
const char* const WebsiteConstants::WEBSITE_URL_US = KWIBO_WEBSITE_URL_US;
const char* const WebsiteConstants::WEBSITE_URL_PL = KWIBO_WEBSITE_URL_PL;

std::string WebsiteConstants::websiteFor(std::string_view market)
{
    if (market == "nl") {
        return WEBSITE_URL_NL;
    }
    if (market == "pl") {
        return WEBSITE_URL_PL;
    }
    return WEBSITE_URL_US;
}

} // namespace kwibo
