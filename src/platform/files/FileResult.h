/*
 * Carries either a value or an error text out of a file operation. success leaves the error empty
 * and failure leaves the value empty, and the private constructor admits no other way in. Callers
 * test the result first, because value() and -> dereference the optional unchecked.
 */
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace kwibo::platform {

// A value read from the file system, or the reason there is none.
template <typename T> class FileResult {
public:
    static FileResult success(T value) { return FileResult(std::move(value), {}); }
    static FileResult failure(std::string error) { return FileResult(std::nullopt, std::move(error)); }

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }

    // Only when ok().
    const T& value() const& { return *value_; }
    T& value() & { return *value_; }
    // Moves the value out but leaves the optional engaged, so ok() stays true afterwards.
    T&& value() && { return std::move(*value_); }
    const T* operator->() const { return &*value_; }

    T valueOr(T fallback) const { return value_ ? *value_ : std::move(fallback); }
    // The error text is lost here; an empty optional is the only sign of failure.
    std::optional<T> toOptional() && { return std::move(value_); }

    const std::string& error() const { return error_; }

private:
    FileResult(std::optional<T> value, std::string error) : value_(std::move(value)), error_(std::move(error)) {}

    std::optional<T> value_;
    std::string error_;
};

} // namespace kwibo::platform
