/*
 * Fills numbered placeholders in a pattern and writes doubles as text. formatList copies the
 * pattern piece by piece and appends argument texts that FormatArg has already prepared; for a
 * double, that text comes from number, which takes the shortest digits from to_chars and places
 * the decimal point itself.
 */
#include "platform/text/Formatter.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace kwibo::platform {

FormatArg::FormatArg(double value) : text_(Formatter::number(value)) {}

std::string Formatter::formatList(std::string_view pattern, std::span<const FormatArg> args)
{
    std::string out;
    out.reserve(pattern.size());
    std::size_t i = 0;
    while (i < pattern.size()) {
        const std::size_t open = pattern.find('{', i);
        if (open == std::string_view::npos) {
            out.append(pattern.substr(i));
            break;
        }
        out.append(pattern.substr(i, open - i));
        std::size_t j = open + 1;
        std::size_t index = 0;
        // Nine digits keep the index far from overflow and beyond any list.
        while (j < pattern.size() && j - open <= 9 && pattern[j] >= '0' && pattern[j] <= '9') {
            index = index * 10 + static_cast<std::size_t>(pattern[j] - '0');
            ++j;
        }
        const std::size_t digits = j - open - 1;
        // A lone "0" is allowed, but a longer index must not start with zero.
        const bool canonical = digits == 1 || (digits > 1 && pattern[open + 1] != '0');
        if (digits > 0 && canonical && j < pattern.size() && pattern[j] == '}' && index < args.size()) {
            out.append(args[index].text());
            i = j + 1;
        } else {
            // Only the brace is consumed, so scanning resumes right after it: "{{0}" yields a
            // literal brace followed by the first argument.
            out.push_back('{');
            i = open + 1;
        }
    }
    return out;
}

std::string Formatter::number(double value)
{
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-Infinity" : "Infinity";
    }
    // Negative zero also compares equal to 0, so it loses its sign here.
    if (value == 0) {
        return "0";
    }
    // Shortest round-trip digits in scientific form, e.g. "-1.2345e+02".
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    if (res.ec != std::errc()) {
        return "NaN";
    }
    const std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
    std::string out;
    std::size_t p = 0;
    if (sci[p] == '-') {
        out.push_back('-');
        ++p;
    }
    const std::size_t e = sci.find('e');
    std::string digits;
    for (std::size_t k = p; k < e; ++k) {
        if (sci[k] != '.') {
            digits.push_back(sci[k]);
        }
    }
    // The copy gives atoi the terminating NUL that a string_view lacks; atoi accepts the leading
    // sign.
    const int exponent = std::atoi(std::string(sci.substr(e + 1)).c_str());
    // n: position of the decimal point relative to the digit string.
    const int k = static_cast<int>(digits.size());
    const int n = exponent + 1;
    // Whole numbers: 1500 has digits "15" and n = 4, so two zeros are appended.
    if (k <= n && n <= 21) {
        out += digits;
        out.append(static_cast<std::size_t>(n - k), '0');
    } else if (0 < n && n <= 21) {
        // The point falls inside the digits: 123.45 has "12345" and n = 3.
        out += digits.substr(0, static_cast<std::size_t>(n));
        out.push_back('.');
        out += digits.substr(static_cast<std::size_t>(n));
    } else if (-6 < n && n <= 0) {
        // Small fractions: 0.00015 has "15" and n = -3, so three zeros follow "0.".
        out += "0.";
        out.append(static_cast<std::size_t>(-n), '0');
        out += digits;
    } else {
        // Everything else gets an exponent: 1.5e-7 has n = -6, and n - 1 restores -7.
        out.push_back(digits[0]);
        if (k > 1) {
            out.push_back('.');
            out += digits.substr(1);
        }
        out.push_back('e');
        out.push_back(n - 1 < 0 ? '-' : '+');
        out += std::to_string(std::abs(n - 1));
    }
    return out;
}

} // namespace kwibo::platform
