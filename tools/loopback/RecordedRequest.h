#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kwibo::loopback {

// One request as the loopback server received it.
class RecordedRequest {
public:
    std::string method;
    std::string path;
    // Raw query text, without "?".
    std::string query;
    std::string body;
    // Names as the client sent them (the server keeps no wire order).
    std::vector<std::pair<std::string, std::string>> headers;

    // Every value of a header, name compared without case.
    std::vector<std::string> headerValues(std::string_view name) const;
    bool hasHeader(std::string_view name) const { return !headerValues(name).empty(); }
    // The first value, or empty.
    std::string header(std::string_view name) const;
    // The value of the cookie `name` from the Cookie headers ("a=1; b=2"),
    // names compared with case; nothing when it was not sent.
    std::optional<std::string> cookie(std::string_view name) const;

    // The body read as application/x-www-form-urlencoded ("+" is a space,
    // "%XX" a byte), in order; a malformed escape is kept as it stands.
    std::vector<std::pair<std::string, std::string>> formFields() const;
    // The first form field called `name`; nothing when there is none.
    std::optional<std::string> formField(std::string_view name) const;
    static std::string formDecode(std::string_view text);
};

} // namespace kwibo::loopback
