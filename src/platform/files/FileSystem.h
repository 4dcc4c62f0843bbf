#pragma once

#include "platform/files/FileResult.h"
#include "platform/files/FileStatus.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kwibo::platform {

// Synchronous file access for the one app thread. Nothing here throws: every
// failure comes back as a result with an error text naming the path and the
// system's reason. Files this class creates are owner-only (0600) and folders
// 0700, since everything written lives in private storage.
class FileSystem {
public:
    // Creates the folder and any missing parents; an existing folder is fine.
    static FileStatus createDirectories(const std::filesystem::path& dir);

    // Names in the folder in the order the file system gives (readdir order,
    // unsorted), without "." and "..".
    static FileResult<std::vector<std::string>> list(const std::filesystem::path& dir);

    // Follow symlinks, like a plain open would.
    static bool exists(const std::filesystem::path& path);
    static bool isDirectory(const std::filesystem::path& path);

    // Birth time where the file system keeps one, else the last modification
    // time; milliseconds since the epoch.
    static FileResult<std::int64_t> creationTimeMs(const std::filesystem::path& path);

    // Wall-clock time, milliseconds since the epoch.
    static std::int64_t nowMs();

    // Deletes a file, a symlink (never its target) or a folder tree. Symlinks
    // inside the tree are removed as links; nothing outside it is touched.
    // A path that does not exist is a failure.
    static FileStatus remove(const std::filesystem::path& path);

    // Creates or truncates the file and writes all of the data.
    static FileStatus writeBytes(const std::filesystem::path& path, std::span<const std::uint8_t> data);
    // The text's bytes as they are: UTF-8, no byte-order mark added.
    static FileStatus writeText(const std::filesystem::path& path, std::string_view text);

    // A file longer than maxBytes is a failure, found before its bytes are
    // read (and again if it grows while being read).
    static FileResult<std::vector<std::uint8_t>> readBytes(const std::filesystem::path& path,
                                                           std::size_t maxBytes = SIZE_MAX);
    // The whole file as UTF-8 text: a leading byte-order mark is dropped and
    // ill-formed sequences read as U+FFFD.
    static FileResult<std::string> readText(const std::filesystem::path& path, std::size_t maxBytes = SIZE_MAX);

    // True for a name that is safe as one path component: not empty, not "."
    // or "..", no "/" and no NUL.
    static bool isPlainName(std::string_view name);
};

} // namespace kwibo::platform
