#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

namespace kwibo::platform {

class Formatter;

// One argument of Formatter::format, turned into its text on construction:
// texts stay as they are, integers are plain decimal, floating-point numbers
// take Formatter::number's shortest form, Booleans read "true" or "false".
class FormatArg {
public:
    FormatArg(std::string_view text) : text_(text) {}
    FormatArg(const char* text) : text_(text != nullptr ? text : "") {}
    FormatArg(const std::string& text) : text_(text) {}
    FormatArg(bool value) : text_(value ? "true" : "false") {}
    // A lone char is ambiguous (a letter or a small number): pass a text.
    FormatArg(char) = delete;
    template <std::signed_integral T> FormatArg(T value) : text_(std::to_string(static_cast<std::int64_t>(value))) {}
    template <std::unsigned_integral T>
    requires(!std::same_as<T, bool>) FormatArg(T value) : text_(std::to_string(static_cast<std::uint64_t>(value))) {}
    FormatArg(double value);
    FormatArg(float value) : FormatArg(static_cast<double>(value)) {}

    const std::string& text() const { return text_; }

private:
    std::string text_;
};

} // namespace kwibo::platform
