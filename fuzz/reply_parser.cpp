// A reply body as the web service hands it over: decoded, then read as the
// reply of every call, with the values the screens derive from it.
#include "FuzzCheck.h"

#include "app/model/service/WebServiceParser.h"
#include "platform/debug/DebugConsole.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>

using namespace kwibo;

namespace {

template <typename List> void useCounts(const List& list)
{
    for (const auto& item : list) {
        fuzz::require(item != nullptr, "a list element is null");
        (void)item->questionsCount();
        (void)item->correctPercentage();
    }
}

void use(const std::shared_ptr<WebServiceResultVO>& result)
{
    if (!result) {
        return;
    }
    // Only a success status makes a call's own keys be read.
    fuzz::require(result->status == 0 || std::holds_alternative<std::monostate>(result->data),
                  "a refused reply carries data");
    if (const auto* children = result->dataAs<ChildList>()) {
        for (const auto& child : *children) {
            fuzz::require(child != nullptr, "a child is null");
            (void)child->getCategorieByID(CategoryVO::ID_ALONE_CATEGORY);
        }
    }
    if (const auto* categories = result->dataAs<CategoryList>()) {
        useCounts(*categories);
    }
    if (const auto* results = result->dataAs<ResultList>()) {
        useCounts(*results);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    platform::DebugConsole::setQuiet(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto reply = IWebServiceParser::decode(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!reply) {
        return 0;
    }
    const WebServiceParser parser;
    use(parser.parseLoginResult(*reply));
    use(parser.parseLogoutResult(*reply));
    use(parser.parseVersionCheckResult(*reply));
    use(parser.parseChildrenResult(*reply));
    use(parser.parseCategoriesResult(*reply));
    use(parser.parseResultsResult(*reply));
    use(parser.parseRewardResult(*reply));
    return 0;
}
