/*
 * Reads the held value by its exact type and describes it for logs. Nothing is converted: a Bool
 * holding true gives an empty number(), not 1.
 */
#include "platform/extensions/ExtensionValue.h"

namespace kwibo::platform {

std::optional<double> ExtensionValue::number() const
{
    if (const auto* n = std::get_if<double>(&value_)) {
        return *n;
    }
    return std::nullopt;
}

std::optional<bool> ExtensionValue::boolean() const
{
    if (const auto* b = std::get_if<bool>(&value_)) {
        return *b;
    }
    return std::nullopt;
}

std::string ExtensionValue::describe() const
{
    switch (kind()) {
    case Kind::None:
        return "none";
    case Kind::Text:
        return "text";
    case Kind::Number:
        return "number";
    case Kind::Bool:
        return "bool";
    case Kind::Array:
        return "array of " + std::to_string(array()->size());
    }
    // A variant left valueless by an exception matches no case and lands here.
    return "none";
}

} // namespace kwibo::platform
