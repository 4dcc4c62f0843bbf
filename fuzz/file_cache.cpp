// The reply and avatar cache on a storage folder of its own. The input's
// lines: a key, a file name, an extension, then the content. The key goes
// through a write and a read (it must never name anything but one folder
// inside the cache); then a file of that name and content lies in a folder
// of its own and is read back as an entry.
#include "FuzzCheck.h"
#include "FuzzInput.h"

#include "app/model/service/FileCache.h"
#include "platform/debug/DebugConsole.h"
#include "platform/files/Directories.h"
#include "platform/files/FileSystem.h"
#include "platform/text/Utf8.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <system_error>
#include <vector>

using namespace kwibo;
using platform::FileSystem;
namespace fs = std::filesystem;

namespace {

constexpr int kLifetime = 3600;
constexpr std::size_t kMaxName = 255;

fs::path& storage()
{
    static fs::path dir;
    return dir;
}

// One cache over the storage folder for the whole run, as the app's context
// keeps one.
FileCache& cache()
{
    static FileCache files;
    return files;
}

std::vector<std::string> namesIn(const fs::path& dir)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

void removeStorage()
{
    std::error_code ec;
    fs::remove_all(storage(), ec);
}

// A write through the key, then its read: it lands in exactly one folder of
// the cache, named by the key, or nowhere.
void writeAndRead(const std::string& key, const std::string& extension, std::string_view content)
{
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(content.data()), content.size());
    const bool written = extension.empty() ? cache().writeToCache(key, kLifetime, content)
                                           : cache().writeBytesToCache(key, kLifetime, bytes, extension);
    const fs::path root = storage() / "cache";
    const auto top = namesIn(storage());
    fuzz::require(top.empty() || (top.size() == 1 && top[0] == "cache"), "a write outside the cache folder");
    const auto folders = namesIn(root);
    if (!written) {
        fuzz::require(folders.size() <= 1, "a refused write left more than one folder");
    } else {
        fuzz::require(FileSystem::isPlainName(key), "a key that is not a plain name was used");
        fuzz::require(folders.size() == 1 && folders[0] == key, "the key did not name the one folder written");
        fuzz::require(namesIn(root / key) == std::vector<std::string>{std::to_string(kLifetime) + extension},
                      "the entry file is not named by its lifetime");
        if (extension.empty()) {
            const auto text = cache().readFromCache(key);
            fuzz::require(text.has_value(), "a fresh text entry reads as a miss");
            if (platform::Utf8::isValid(content) && !content.starts_with("\xEF\xBB\xBF")) {
                fuzz::require(*text == content, "a text entry reads back changed");
            }
        } else {
            const auto read = cache().readBytesFromCache(key, extension);
            fuzz::require(read.has_value() && std::equal(read->begin(), read->end(), bytes.begin(), bytes.end()),
                          "a byte entry reads back changed");
        }
        fuzz::require(cache().removeFromCache(key), "a written entry cannot be removed");
    }
    std::error_code ec;
    for (const auto& name : namesIn(root)) {
        fs::remove_all(root / name, ec);
    }
}

// An entry file of any name: read as text and as bytes, never a crash, and
// a read either keeps the file or deletes it as expired.
void readEntry(const std::string& name, const std::string& extension, std::string_view content)
{
    if (!FileSystem::isPlainName(name) || name.size() > kMaxName) {
        return;
    }
    const fs::path folder = storage() / "cache" / "entry";
    if (!FileSystem::createDirectories(folder) || !FileSystem::writeText(folder / name, content)) {
        return;
    }
    (void)cache().readBytesFromCache("entry", extension);
    (void)cache().readFromCache("entry");
    const auto left = namesIn(folder);
    fuzz::require(left.empty() || (left.size() == 1 && left[0] == name), "a read made or renamed a file");
    std::error_code ec;
    fs::remove_all(folder, ec);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    platform::DebugConsole::setQuiet(true);
    std::string pattern = (fs::temp_directory_path() / "kwibo-fuzz-cache-XXXXXX").string();
    fuzz::require(::mkdtemp(pattern.data()) != nullptr, "cannot make a temporary folder");
    storage() = pattern;
    std::atexit(removeStorage);
    platform::Directories::setStorageDirectory(storage());
    fuzz::require(cache().LOCATION() == storage() / "cache", "the cache is not in the storage folder");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::FuzzInput input(data, size);
    const std::string key(input.line());
    const std::string name(input.line());
    const std::string extension(input.line());
    const std::string_view content = input.rest();
    writeAndRead(key, extension, content);
    readEntry(name, extension, content);
    return 0;
}
