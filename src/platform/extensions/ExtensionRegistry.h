#pragma once

#include "platform/extensions/ExtensionContext.h"
#include "platform/extensions/NativeExtension.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace kwibo::platform {

// The native halves present in this build, by extension identifier (a
// reverse-domain name such as "com.example.utils"). The desktop build
// installs none, so every context asked for is none; tests install fakes.
class ExtensionRegistry {
public:
    // Makes a fresh native half for each context asked for.
    using Factory = std::function<std::unique_ptr<NativeExtension>()>;

    // A malformed identifier or an empty factory is refused with a debug
    // line. Installing again under the same identifier replaces the factory.
    static bool install(const std::string& extensionId, Factory factory);
    static bool uninstall(const std::string& extensionId);
    static bool isInstalled(const std::string& extensionId);

    // The context for the identifier, or none (with a debug line) when no
    // native half is installed for it.
    static std::unique_ptr<ExtensionContext> createContext(const std::string& extensionId);

    // Two or more dot-separated labels of letters, digits, '_' and '-'.
    static bool isValidId(std::string_view extensionId);
};

} // namespace kwibo::platform
