#pragma once

#include "app/model/service/IWebServiceParser.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kwibo {

// The web API's reply formats. Keys are compared exactly; an absent key
// reads as null. Only a statusCode of 0 (converted: absent and "0" count)
// makes the call's own keys be read. Keeps no state.
class WebServiceParser : public IWebServiceParser {
public:
    std::shared_ptr<WebServiceResultVO> parseLoginResult(const nlohmann::json& result) const override;
    std::shared_ptr<WebServiceResultVO> parseLogoutResult(const nlohmann::json& result) const override;
    std::shared_ptr<WebServiceResultVO> parseVersionCheckResult(const nlohmann::json& result) const override;
    std::shared_ptr<WebServiceResultVO> parseChildrenResult(const nlohmann::json& result) const override;
    std::shared_ptr<WebServiceResultVO> parseCategoriesResult(const nlohmann::json& result) const override;
    std::shared_ptr<WebServiceResultVO> parseResultsResult(const nlohmann::json& result) const override;
    std::shared_ptr<WebServiceResultVO> parseRewardResult(const nlohmann::json& result) const override;

    // The conversions of reply values.
    // A number cut toward zero and wrapped to 32 bits, a text holding one
    // decimal number the same, true 1, everything else 0.
    static std::int32_t toInt(const nlohmann::json& value);
    // A text as it is, a number its decimal text, true / false as words,
    // null (and arrays and objects) none.
    static std::optional<std::string> toText(const nlohmann::json& value);
    // A number is true unless 0, a text unless empty ("false" is true), null
    // false; arrays and objects are true.
    static bool toBoolean(const nlohmann::json& value);
};

} // namespace kwibo
