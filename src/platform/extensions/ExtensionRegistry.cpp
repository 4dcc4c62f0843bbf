/*
 * Keeps one process-wide map from extension identifier to factory and builds contexts from it.
 * install checks the identifier and the factory before storing; createContext looks the factory
 * up, runs it and hands the native half to a new ExtensionContext, which the caller owns. The map
 * has no lock, so calls belong on one thread.
 */
#include "platform/extensions/ExtensionRegistry.h"

#include "platform/debug/DebugConsole.h"

#include <exception>
#include <map>
#include <utility>

namespace kwibo::platform {
namespace {

constexpr std::size_t kMaxIdLength = 255;

std::map<std::string, ExtensionRegistry::Factory, std::less<>>& factories()
{
    // Built on first use, so install also works from a static initialiser elsewhere in the
    // program.
    static std::map<std::string, ExtensionRegistry::Factory, std::less<>> installed;
    return installed;
}

bool isLabelChar(char c)
{
    // These ASCII ranges do not depend on the locale, and the bytes of a non-ASCII UTF-8 letter
    // fall outside them.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

} // namespace

bool ExtensionRegistry::isValidId(std::string_view extensionId)
{
    if (extensionId.empty() || extensionId.size() > kMaxIdLength) {
        return false;
    }
    // labels counts only those closed by a dot; the last one is judged by labelLength.
    // "com.example.utils" ends with 2 and 5 and passes, "utils" ends with 0 and 5 and fails,
    // "com." ends with 1 and 0 and fails.
    std::size_t labels = 0;
    std::size_t labelLength = 0;
    for (char c : extensionId) {
        if (c == '.') {
            // A leading dot, or two dots in a row.
            if (labelLength == 0) {
                return false;
            }
            ++labels;
            labelLength = 0;
        } else if (isLabelChar(c)) {
            ++labelLength;
        } else {
            return false;
        }
    }
    return labelLength > 0 && labels >= 1;
}

bool ExtensionRegistry::install(const std::string& extensionId, Factory factory)
{
    if (!isValidId(extensionId)) {
        DebugConsole::line("ExtensionRegistry: \"" + extensionId +
                           "\" is not a reverse-domain identifier; not installed");
        return false;
    }
    if (!factory) {
        DebugConsole::line("ExtensionRegistry: no factory given for " + extensionId + "; not installed");
        return false;
    }
    factories()[extensionId] = std::move(factory);
    return true;
}

bool ExtensionRegistry::uninstall(const std::string& extensionId)
{
    // Contexts already made own their native half and live on; only later createContext calls are
    // affected.
    return factories().erase(extensionId) > 0;
}

bool ExtensionRegistry::isInstalled(const std::string& extensionId)
{
    return factories().contains(extensionId);
}

std::unique_ptr<ExtensionContext> ExtensionRegistry::createContext(const std::string& extensionId)
{
    const auto it = factories().find(extensionId);
    if (it == factories().end()) {
        DebugConsole::line("ExtensionRegistry: no native half for " + extensionId + "; no context");
        return nullptr;
    }
    // Copied: a factory may install or uninstall while it runs.
    const Factory factory = it->second;
    std::unique_ptr<NativeExtension> native;
    try {
        // A caught failure leaves native null, so a factory that throws and one that returns null
        // both end in the check below.
        native = factory();
    } catch (const std::exception& e) {
        DebugConsole::line("ExtensionRegistry: making the native half of " + extensionId + " failed (" + e.what() +
                           ")");
    }
    if (!native) {
        DebugConsole::line("ExtensionRegistry: the native half of " + extensionId + " could not be made; no context");
        return nullptr;
    }
    // The native half learns its context only here, so a status it reports while the factory runs
    // is dropped.
    return std::make_unique<ExtensionContext>(extensionId, std::move(native));
}

} // namespace kwibo::platform
