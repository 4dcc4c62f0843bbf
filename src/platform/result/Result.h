#pragma once

#include <optional>
#include <string>
#include <utility>

namespace kwibo::platform {

// What an operation that can fail gives: its value, or the reason there is
// none. Never both, never neither.
template <typename T> class [[nodiscard]] Result {
public:
    static Result success(T value) { return Result(std::move(value), {}); }
    static Result failure(std::string error) { return Result(std::nullopt, std::move(error)); }

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }

    // Only when ok().
    const T& value() const& { return *value_; }
    T& value() & { return *value_; }
    T&& value() && { return std::move(*value_); }
    const T* operator->() const { return &*value_; }

    T valueOr(T fallback) const { return value_ ? *value_ : std::move(fallback); }
    std::optional<T> toOptional() && { return std::move(value_); }

    // Empty when ok().
    const std::string& error() const { return error_; }

private:
    Result(std::optional<T> value, std::string error) : value_(std::move(value)), error_(std::move(error)) {}

    std::optional<T> value_;
    std::string error_;
};

} // namespace kwibo::platform
