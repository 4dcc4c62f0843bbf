/*
 * Makes a uniquely named folder with mkdtemp and deletes the whole tree in the destructor.
 */
#include "loopback/TempDirectory.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>

namespace kwibo::loopback {

TempDirectory::TempDirectory() : TempDirectory(std::filesystem::temp_directory_path()) {}

TempDirectory::TempDirectory(const std::filesystem::path& base)
{
    // mkdtemp replaces the trailing X's in place, so path_ is taken from the pattern only after
    // the call.
    std::string pattern = (base / "kwibo-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temp directory under " + base.string() + ": " +
                                 std::string(std::strerror(errno)));
    }
    path_ = pattern;
}

TempDirectory::~TempDirectory()
{
    // File errors land in ec and are dropped, since throwing from a destructor would end the
    // process.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

} // namespace kwibo::loopback
