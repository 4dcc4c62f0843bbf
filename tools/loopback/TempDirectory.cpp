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

TempDirectory::TempDirectory()
{
    // Has to be a writable string, as mkdtemp puts the final name over the XXXXXX in place.
    std::string pattern = (std::filesystem::temp_directory_path() / "kwibo-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temp directory: " + std::string(std::strerror(errno)));
    }
    path_ = pattern;
}

TempDirectory::~TempDirectory()
{
    // With an error_code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

} // namespace kwibo::loopback
