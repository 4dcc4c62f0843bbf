#include "platform/webview/WebKitBackend.h"

#include "platform/debug/DebugConsole.h"
#include "platform/library/SharedLibrary.h"

#include <malloc.h>
#include <sys/mman.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <system_error>
#include <vector>

namespace kwibo::platform {

namespace {

using StartFunction = WebKitBackend* (*)(const char*, unsigned long);

#ifndef MADV_PAGEOUT
#define MADV_PAGEOUT 21
#endif

struct Mapping {
    std::uintptr_t start = 0;
    std::uintptr_t end = 0;
    bool writable = false;
    std::string file;
};

// The process's mappings of files, from /proc/self/maps.
std::vector<Mapping> fileMappings()
{
    std::vector<Mapping> out;
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        std::istringstream in(line);
        std::string range, perms, offset, device, inode, file;
        if (!(in >> range >> perms >> offset >> device >> inode >> file) || file.empty() || file[0] != '/') {
            continue;
        }
        const auto dash = range.find('-');
        if (dash == std::string::npos) {
            continue;
        }
        Mapping m;
        m.start = std::stoull(range.substr(0, dash), nullptr, 16);
        m.end = std::stoull(range.substr(dash + 1), nullptr, 16);
        m.writable = perms.find('w') != std::string::npos;
        m.file = file;
        out.push_back(std::move(m));
    }
    return out;
}

// The files the engine's library brought in (WebKitGTK, GTK and theirs).
std::set<std::string>& engineFiles()
{
    static std::set<std::string> files;
    return files;
}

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
            std::set<std::string> before;
            for (const auto& m : fileMappings()) {
                before.insert(m.file);
            }
            void* library = SharedLibrary::open(path, why);
            if (library == nullptr) {
                continue;
            }
            for (const auto& m : fileMappings()) {
                if (before.count(m.file) == 0) {
                    engineFiles().insert(m.file);
                }
            }
            StartFunction found = nullptr;
            std::string missing;
            if (SharedLibrary::resolve(library, "kwibo_webkit_backend_start", found, missing)) {
                return found;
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
    // A null from the library becomes an empty shared_ptr, so callers check both failures alike.
    return std::shared_ptr<WebKitBackend>(start(displayName.c_str(), parentWindow));
}

void WebKitBackend::releaseIdlePages()
{
    // The engine's libraries stay loaded (GTK cannot be unloaded), but their
    // code and read-only data are clean pages of their files: the kernel
    // may take them back now and read them again for the next page. Written
    // pages are left alone.
    const auto& files = engineFiles();
    for (const auto& m : fileMappings()) {
        if (!m.writable && files.count(m.file) != 0) {
            // NOLINTNEXTLINE(performance-no-int-to-ptr): the mapping's address as the kernel lists it
            madvise(reinterpret_cast<void*>(m.start), m.end - m.start, MADV_PAGEOUT);
        }
    }
    // What the engine freed on the heap goes back to the system too.
    malloc_trim(0);
}

} // namespace kwibo::platform
