#pragma once

#include "app/model/service/WebServiceResultVO.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string_view>

namespace kwibo {

// Turns a decoded reply of each web API call into a WebServiceResultVO.
// Wrong value types become converted values, never errors; a reply that
// cannot be read at all (not an object, no child object where one is
// needed, an array element that is not an object) gives null, and the web
// service reports the call as a failed transfer.
class IWebServiceParser {
public:
    virtual ~IWebServiceParser() = default;

    virtual std::shared_ptr<WebServiceResultVO> parseLoginResult(const nlohmann::json& result) const = 0;
    virtual std::shared_ptr<WebServiceResultVO> parseLogoutResult(const nlohmann::json& result) const = 0;
    virtual std::shared_ptr<WebServiceResultVO> parseVersionCheckResult(const nlohmann::json& result) const = 0;
    virtual std::shared_ptr<WebServiceResultVO> parseChildrenResult(const nlohmann::json& result) const = 0;
    virtual std::shared_ptr<WebServiceResultVO> parseCategoriesResult(const nlohmann::json& result) const = 0;
    virtual std::shared_ptr<WebServiceResultVO> parseResultsResult(const nlohmann::json& result) const = 0;
    virtual std::shared_ptr<WebServiceResultVO> parseRewardResult(const nlohmann::json& result) const = 0;

    // A reply text as JSON; none when it is not JSON. Never throws.
    static std::optional<nlohmann::json> decode(std::string_view text);
};

} // namespace kwibo
