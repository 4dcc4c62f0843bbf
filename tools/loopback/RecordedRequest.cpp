/*
 * Looks up headers, cookies and form fields by scanning the request's stored text on each call,
 * with nothing cached. Header and cookie lookups go through headerValues; formField searches the
 * list that formFields splits out of the body and formDecode unescapes. A missing header reads as
 * an empty string, while a missing cookie or form field gives nullopt and so can be told from an
 * empty one.
 */
#include "loopback/RecordedRequest.h"

#include <cctype>
#include <utility>

namespace kwibo::loopback {

namespace {

bool sameNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The casts matter where char is signed: tolower is undefined for negative values other
        // than EOF.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

} // namespace

std::vector<std::string> RecordedRequest::headerValues(std::string_view name) const
{
    std::vector<std::string> values;
    for (const auto& [key, value] : headers) {
        if (sameNoCase(key, name)) {
            values.push_back(value);
        }
    }
    return values;
}

std::string RecordedRequest::header(std::string_view name) const
{
    auto values = headerValues(name);
    return values.empty() ? std::string() : values.front();
}

std::optional<std::string> RecordedRequest::cookie(std::string_view name) const
{
    for (const auto& value : headerValues("Cookie")) {
        std::string_view rest = value;
        while (!rest.empty()) {
            const auto semicolon = rest.find(';');
            std::string_view pair = rest.substr(0, semicolon);
            // Drops the space after a semicolon, so "a=1; b=2" offers the name "b" and not " b".
            while (!pair.empty() && pair.front() == ' ') {
                pair.remove_prefix(1);
            }
            // Only the first "=" splits, so "t=a=b" has the value "a=b"; a piece without "=" is
            // skipped.
            const auto eq = pair.find('=');
            if (eq != std::string_view::npos && pair.substr(0, eq) == name) {
                return std::string(pair.substr(eq + 1));
            }
            if (semicolon == std::string_view::npos) {
                break;
            }
            rest.remove_prefix(semicolon + 1);
        }
    }
    return std::nullopt;
}

std::optional<std::string> RecordedRequest::formField(std::string_view name) const
{
    for (auto& [key, value] : formFields()) {
        if (key == name) {
            // Moving is fine here, as the list is a temporary that belongs to this loop.
            return std::move(value);
        }
    }
    return std::nullopt;
}

std::string RecordedRequest::formDecode(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out.push_back(' ');
        } else if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            // "%2F" becomes 2 * 16 + 15 = 47, a slash. The length check above lets a cut-off "%2"
            // at the end through as plain text.
            out.push_back(static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

std::vector<std::pair<std::string, std::string>> RecordedRequest::formFields() const
{
    std::vector<std::pair<std::string, std::string>> fields;
    std::string_view rest = body;
    while (!rest.empty()) {
        const auto amp = rest.find('&');
        const std::string_view pair = rest.substr(0, amp);
        const auto eq = pair.find('=');
        // Splitting comes before decoding, so an escaped "%26" or "%3D" stays part of its value.
        // "a=1&&b" gives ("a", "1"), ("", "") and ("b", ""), while a trailing "&" adds no field.
        fields.emplace_back(formDecode(pair.substr(0, eq)),
                            eq == std::string_view::npos ? std::string() : formDecode(pair.substr(eq + 1)));
        if (amp == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(amp + 1);
    }
    return fields;
}

} // namespace kwibo::loopback
