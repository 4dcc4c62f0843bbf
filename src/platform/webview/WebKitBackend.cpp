#include "platform/webview/WebKitBackend.h"

#include "platform/debug/DebugConsole.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>
#include <vector>

namespace kwibo::platform {

namespace {

using StartFunction = WebKitBackend* (*)(const char*, unsigned long);

constexpr const char* kLibraryName = "libkwibo_webkit.so";

// Where an install puts the library (relative to the executable's folder),
// then where the build put it, then beside the executable, then the loader's
// own search path.
std::vector<std::string> candidates()
{
    std::vector<std::string> out;
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const auto installed = self.parent_path() / KWIBO_INSTALLED_LIBRARY_DIR / kLibraryName;
        if (std::filesystem::exists(installed, ec)) {
            out.push_back(installed.lexically_normal().string());
        }
    }
#ifdef KWIBO_WEBKIT_LIBRARY
    out.emplace_back(KWIBO_WEBKIT_LIBRARY);
#endif
    if (!ec) {
        out.push_back((self.parent_path() / kLibraryName).string());
    }
    out.emplace_back(kLibraryName);
    return out;
}

StartFunction loadLibrary()
{
    static StartFunction start = [] {
        std::string why;
        for (const auto& path : candidates()) {
            // Kept open for the process's life.
            void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (library == nullptr) {
                const char* error = dlerror();
                why = error != nullptr ? error : path;
                continue;
            }
            if (void* symbol = dlsym(library, "kwibo_webkit_backend_start")) {
                return reinterpret_cast<StartFunction>(symbol);
            }
            why = path + " has no engine";
        }
        DebugConsole::line("WebView: the WebKitGTK engine cannot be loaded (" + why + ")");
        return static_cast<StartFunction>(nullptr);
    }();
    return start;
}

} // namespace

std::shared_ptr<WebKitBackend> WebKitBackend::start(const std::string& displayName, unsigned long parentWindow)
{
    const StartFunction start = loadLibrary();
    if (start == nullptr) {
        return nullptr;
    }
    return std::shared_ptr<WebKitBackend>(start(displayName.c_str(), parentWindow));
}

} // namespace kwibo::platform
