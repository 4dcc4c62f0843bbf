// Response headers as "name: value" lines, read for the reply's max-age the
// way the JSON transport reads them.
#include "FuzzCheck.h"
#include "FuzzInput.h"

#include "app/model/service/JSONWebService.h"
#include "platform/debug/DebugConsole.h"

#include <cstddef>
#include <cstdint>
#include <string>

using namespace kwibo;

// Turns the input into a header list, one header per line, and passes it to the transport's
// max-age reader. The check runs one way: a non-zero age needs a matching header, while a matching
// header may still give 0.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    platform::DebugConsole::setQuiet(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::FuzzInput input(data, size);
    platform::HttpHeaders headers;
    // Ends for any input, since line() also consumes the LF of a blank line.
    while (!input.empty()) {
        std::string_view line = input.line();
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        // Without a colon the whole line becomes the name and the value stays empty.
        // "Cache-Control: max-age=60" gives the value "max-age=60", with one leading space
        // dropped.
        const std::size_t colon = line.find(':');
        std::string_view value = colon == std::string_view::npos ? std::string_view() : line.substr(colon + 1);
        if (value.starts_with(' ')) {
            value.remove_prefix(1);
        }
        headers.emplace_back(std::string(line.substr(0, colon)), std::string(value));
    }
    bool named = false;
    for (const auto& [name, value] : headers) {
        named = named || (name == "Cache-Control" && value.find("max-age=") != std::string::npos);
    }
    const int maxAge = JSONWebService::maxAgeFromHeaders(headers);
    fuzz::require(named || maxAge == 0, "a max-age without a Cache-Control max-age");
    return 0;
}
