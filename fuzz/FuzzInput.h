#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kwibo::fuzz {

// One fuzz input read as several text arguments, so that a seed stays a
// readable file: line() gives the text up to the next LF (without it), rest()
// everything after the lines taken.
class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : text_(reinterpret_cast<const char*>(data), size) {}

    std::string_view line()
    {
        const std::size_t end = text_.find('\n');
        const std::string_view taken = text_.substr(0, end);
        text_.remove_prefix(end == std::string_view::npos ? text_.size() : end + 1);
        return taken;
    }

    std::string_view rest()
    {
        const std::string_view taken = text_;
        text_ = {};
        return taken;
    }

    bool empty() const { return text_.empty(); }

private:
    std::string_view text_;
};

} // namespace kwibo::fuzz
