#pragma once

#include <filesystem>

namespace kwibo::loopback {

// A fresh folder of its own (made owner-only under a name never taken
// before), removed with its contents when this goes. Throws
// std::runtime_error when no folder can be made there.
class TempDirectory {
public:
    // Under the system temp directory.
    TempDirectory();
    // Under `base`, e.g. a tmpfs where writes must be cheap.
    explicit TempDirectory(const std::filesystem::path& base);
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;
    ~TempDirectory();

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

} // namespace kwibo::loopback
