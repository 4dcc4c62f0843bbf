#pragma once

#include <concepts>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace kwibo::platform {

// Numbers cross the bridge as doubles; bool stays a Boolean and a char is
// no number.
template <typename T>
concept ExtensionNumber = std::is_arithmetic_v<T> && !std::same_as<T, bool> && !std::same_as<T, char>;

// A plain value crossing the native-extension bridge: nothing, a text, a
// number, a Boolean, or an array of such values.
class ExtensionValue {
public:
    using Array = std::vector<ExtensionValue>;
    enum class Kind { None, Text, Number, Bool, Array };

    ExtensionValue() = default;
    ExtensionValue(std::nullptr_t) {}
    ExtensionValue(std::string text) : value_(std::move(text)) {}
    ExtensionValue(std::string_view text) : value_(std::string(text)) {}
    ExtensionValue(const char* text) : value_(std::string(text != nullptr ? text : "")) {}
    ExtensionValue(bool value) : value_(value) {}
    template <ExtensionNumber T> ExtensionValue(T number) : value_(static_cast<double>(number)) {}
    ExtensionValue(Array values) : value_(std::move(values)) {}

    Kind kind() const { return static_cast<Kind>(value_.index()); }
    bool isNone() const { return kind() == Kind::None; }
    bool isText() const { return kind() == Kind::Text; }
    bool isNumber() const { return kind() == Kind::Number; }
    bool isBool() const { return kind() == Kind::Bool; }
    bool isArray() const { return kind() == Kind::Array; }

    // Null (or empty) when the value is of another kind.
    const std::string* text() const { return std::get_if<std::string>(&value_); }
    std::optional<double> number() const;
    std::optional<bool> boolean() const;
    const Array* array() const { return std::get_if<Array>(&value_); }

    // For debug lines: the kind and, for arrays, the size; never the content.
    std::string describe() const;

    bool operator==(const ExtensionValue& other) const { return value_ == other.value_; }

private:
    // Order matches Kind.
    std::variant<std::monostate, std::string, double, bool, Array> value_;
};

} // namespace kwibo::platform
