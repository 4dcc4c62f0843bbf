#pragma once

#include "platform/files/FileResult.h"

#include <filesystem>

namespace kwibo::platform {

// Where the app's files live.
//
// The application directory is the read-only tree of assets/, locales/ and
// data/: <prefix>/share/kwibo for an installed app (found from the
// executable's own path), else the tree the build lays out (the
// KWIBO_APP_DIR build setting).
//
// The storage directory is private to the app and outlasts its runs:
// $XDG_DATA_HOME/kwibo when that variable holds an absolute path, else
// ~/.local/share/kwibo. It is created owner-only (0700) on first use, and an
// existing one is tightened to 0700.
//
// Both can be replaced for tests; an empty path restores the default.
class Directories {
public:
    static std::filesystem::path applicationDirectory();
    static void setApplicationDirectory(std::filesystem::path dir);
    // The replacement set, empty while the default holds.
    static std::filesystem::path applicationDirectoryOverride();

    static FileResult<std::filesystem::path> storageDirectory();
    static void setStorageDirectory(std::filesystem::path dir);
    static std::filesystem::path storageDirectoryOverride();
};

} // namespace kwibo::platform
