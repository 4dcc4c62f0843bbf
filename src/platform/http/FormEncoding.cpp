/*
 * Builds a form body by escaping each name and value byte by byte and joining them as name=value
 * pairs with "&".
 */
#include "platform/http/FormEncoding.h"

namespace kwibo::platform {

namespace {

bool keptAsIs(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '*' || c == '-' ||
           c == '.' || c == '_';
}

} // namespace

std::string FormEncoding::encodeComponent(std::string_view text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // Unsigned, so that bytes from 0x80 up give a table index of 8 to 15 below, not a negative
        // one.
        auto c = static_cast<unsigned char>(ch);
        if (keptAsIs(c)) {
            out.push_back(ch);
        } else if (c == ' ') {
            out.push_back('+');
        } else {
            out.push_back('%');
            // High four bits first: "/" is 0x2F and becomes %2F.
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0F]);
        }
    }
    return out;
}

std::string FormEncoding::encode(const FormFields& fields)
{
    std::string out;
    for (const auto& [name, value] : fields) {
        // Even an empty first field leaves "=" in out.
        if (!out.empty()) {
            out.push_back('&');
        }
        out += encodeComponent(name);
        out.push_back('=');
        out += encodeComponent(value);
    }
    return out;
}

} // namespace kwibo::platform
