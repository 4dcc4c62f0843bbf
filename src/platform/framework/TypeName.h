#pragma once

#include <string>
#include <typeinfo>

namespace kwibo::platform {

// Readable class names for the framework's error messages and debug lines.
std::string typeName(const std::type_info& type);

template <typename T> std::string typeName()
{
    return typeName(typeid(T));
}

} // namespace kwibo::platform
