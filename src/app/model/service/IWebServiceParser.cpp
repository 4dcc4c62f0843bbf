/*
 * Parses with the JSON library's exceptions turned off: malformed text yields a discarded value,
 * returned as none.
 */
#include "app/model/service/IWebServiceParser.h"

namespace kwibo {

std::optional<nlohmann::json> IWebServiceParser::decode(std::string_view text)
{
    nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
    if (value.is_discarded()) {
        return std::nullopt;
    }
    return value;
}

} // namespace kwibo
