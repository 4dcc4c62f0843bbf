#include "platform/files/Directories.h"

#include "platform/files/FileSystem.h"

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <system_error>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kwibo::platform {
namespace {

namespace fs = std::filesystem;

struct DirectoryState {
    fs::path applicationOverride;
    std::optional<fs::path> applicationDefault;
    fs::path storageOverride;
    // Set once the storage folder has been made and checked.
    std::optional<fs::path> storageReady;
};

DirectoryState& state()
{
    static DirectoryState s;
    return s;
}

std::optional<fs::path> homeDirectory()
{
    // A relative $HOME is passed over, since the result would then depend on the working
    // directory.
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
        return fs::path(home);
    }
    // No usable $HOME (a service account): ask the password database.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when there is no fixed limit, and 16384 bytes are used then. The strings
    // that entry points to live in this buffer, so pw_dir must be copied before it goes.
    std::string buffer(size > 0 ? static_cast<std::size_t>(size) : 16384, '\0');
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r also returns 0 when the user has no entry, leaving found null, so both are
    // checked.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && found->pw_dir[0] == '/') {
        return fs::path(found->pw_dir);
    }
    return std::nullopt;
}

FileResult<fs::path> defaultStorageDirectory()
{
    // Relative values are to be ignored, as the XDG rules say.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
        return FileResult<fs::path>::success(fs::path(xdg) / "kwibo");
    }
    if (auto home = homeDirectory()) {
        return FileResult<fs::path>::success(*home / ".local" / "share" / "kwibo");
    }
    return FileResult<fs::path>::failure("no storage directory: neither XDG_DATA_HOME nor a home folder is known");
}

// An installed app keeps its data at <prefix>/share/kwibo beside
// <prefix>/bin, and finds it from its own path whatever the working
// directory; a program run from the build tree uses the tree the build wrote.
fs::path defaultApplicationDirectory()
{
    std::error_code ec;
    const auto self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        auto installed = (self.parent_path() / KWIBO_INSTALLED_APP_DIR).lexically_normal();
        if (fs::is_directory(installed / "assets", ec)) {
            return installed;
        }
    }
    return fs::path(KWIBO_APP_DIR);
}

} // namespace

fs::path Directories::applicationDirectory()
{
    auto& s = state();
    if (!s.applicationOverride.empty()) {
        return s.applicationOverride;
    }
    if (!s.applicationDefault) {
        s.applicationDefault = defaultApplicationDirectory();
    }
    return *s.applicationDefault;
}

void Directories::setApplicationDirectory(fs::path dir)
{
    state().applicationOverride = std::move(dir);
}

fs::path Directories::applicationDirectoryOverride()
{
    return state().applicationOverride;
}

FileResult<fs::path> Directories::storageDirectory()
{
    auto& s = state();
    if (s.storageReady) {
        return FileResult<fs::path>::success(*s.storageReady);
    }
    auto dir = s.storageOverride.empty() ? defaultStorageDirectory() : FileResult<fs::path>::success(s.storageOverride);
    if (!dir) {
        return dir;
    }
    if (const auto made = FileSystem::createDirectories(dir.value()); !made) {
        return FileResult<fs::path>::failure(made.error());
    }
    struct stat st {};
    // lstat does not follow a symlink as the final name, so one is refused here even though
    // createDirectories accepts a link to a folder. The owner is compared with the effective user,
    // the one that files are created as.
    if (::lstat(dir.value().c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) {
        return FileResult<fs::path>::failure("the storage directory " + dir.value().string() +
                                             " is not a folder of this user");
    }
    // Only the permission bits count: an existing 0755 folder is changed to 0700, and one already
    // at 0700 needs no chmod. This also restores owner bits that the umask took from a new folder.
    if ((st.st_mode & 0777) != 0700 && ::chmod(dir.value().c_str(), 0700) != 0) {
        return FileResult<fs::path>::failure("cannot make " + dir.value().string() +
                                             " owner-only: " + std::generic_category().message(errno));
    }
    s.storageReady = dir.value();
    return dir;
}

void Directories::setStorageDirectory(fs::path dir)
{
    auto& s = state();
    s.storageOverride = std::move(dir);
    // Makes the next storageDirectory call create and check the new path instead of returning the
    // old one.
    s.storageReady.reset();
}

fs::path Directories::storageDirectoryOverride()
{
    return state().storageOverride;
}

} // namespace kwibo::platform
