#include "app/model/service/FileCache.h"

#include "platform/debug/DebugConsole.h"
#include "platform/files/Directories.h"
#include "platform/files/FileSystem.h"
#include "platform/http/HttpClientConfig.h"
#include "platform/text/NumberReader.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace kwibo {

using platform::DebugConsole;
using platform::FileSystem;

namespace {

// The app's own keys are digits and hyphens; anything that could leave the
// cache folder is refused.
bool validKey(const std::string& id)
{
    if (!FileSystem::isPlainName(id)) {
        DebugConsole::line("FileCache: refused a key that is not a plain folder name");
        return false;
    }
    return true;
}

// Folders made before may be open to others: the cache's are the owner's.
void ownerOnly(const std::filesystem::path& path)
{
    std::error_code ec;
    std::filesystem::permissions(path, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace, ec);
}

} // namespace

std::size_t FileCache::maxEntryBytes()
{
    return platform::HttpClientConfig{}.maxReplyBytes;
}

std::optional<std::filesystem::path> FileCache::LOCATION()
{
    if (!_located) {
        _located = true;
        auto storage = platform::Directories::storageDirectory();
        if (storage) {
            _root = storage.value() / "cache";
        } else {
            DebugConsole::line("FileCache: no storage directory: " + storage.error());
            _root.reset();
        }
    }
    return _root;
}

void FileCache::setNow(NowFunction now)
{
    _now = std::move(now);
}

std::int64_t FileCache::presentMs() const
{
    return _now ? _now() : FileSystem::nowMs();
}

// Keys hold account and child ids, so the entry's folder is shown as "<key>".
void FileCache::reportFailure(std::string_view what, std::string error, const std::string& id)
{
    if (const auto root = LOCATION(); root && !id.empty()) {
        const std::string folder = (*root / id).string();
        const std::string shown = (*root / "<key>").string();
        for (auto at = error.find(folder); at != std::string::npos; at = error.find(folder, at + shown.size())) {
            error.replace(at, folder.size(), shown);
        }
    }
    DebugConsole::line("FileCache: " + std::string(what) + ": " + error);
}

std::optional<std::filesystem::path> FileCache::entryFile(const std::string& id, int maxAge,
                                                          const std::string& extension)
{
    if (!validKey(id)) {
        return std::nullopt;
    }
    if (maxAge > MAX_LIFETIME) {
        DebugConsole::line("FileCache: a lifetime of " + std::to_string(maxAge) + " s is kept for one day");
        maxAge = MAX_LIFETIME;
    }
    const std::string name = std::to_string(maxAge) + extension;
    if (!FileSystem::isPlainName(name)) {
        DebugConsole::line("FileCache: refused an extension that is not part of a plain file name");
        return std::nullopt;
    }
    auto root = LOCATION();
    if (!root) {
        return std::nullopt;
    }
    const auto folder = *root / id;
    if (auto made = FileSystem::createDirectories(folder); !made) {
        reportFailure("write skipped", made.error(), id);
        return std::nullopt;
    }
    ownerOnly(*root);
    ownerOnly(folder);
    return folder / name;
}

bool FileCache::writeToCache(const std::string& id, int maxAge, std::string_view data)
{
    auto file = entryFile(id, maxAge, "");
    if (!file) {
        return false;
    }
    if (auto written = FileSystem::writeText(*file, data); !written) {
        reportFailure("write skipped", written.error(), id);
        return false;
    }
    return true;
}

bool FileCache::writeBytesToCache(const std::string& id, int maxAge, std::span<const std::uint8_t> data,
                                  const std::string& extension)
{
    auto file = entryFile(id, maxAge, extension);
    if (!file) {
        return false;
    }
    if (auto written = FileSystem::writeBytes(*file, data); !written) {
        reportFailure("write skipped", written.error(), id);
        return false;
    }
    return true;
}

std::optional<std::filesystem::path> FileCache::validEntry(const std::string& id, const std::string& extension)
{
    if (!validKey(id)) {
        return std::nullopt;
    }
    auto root = LOCATION();
    if (!root) {
        return std::nullopt;
    }
    const auto folder = *root / id;
    if (!FileSystem::isDirectory(folder)) {
        return std::nullopt;
    }
    auto names = FileSystem::list(folder);
    if (!names || names->empty()) {
        return std::nullopt;
    }
    // Only the first file of the listing decides.
    const std::string& name = names->front();
    const auto file = folder / name;

    std::int64_t lifetimeSeconds = 0;
    if (extension.empty()) {
        lifetimeSeconds = platform::NumberReader::toInt32(name);
    } else if (name.size() >= extension.size() &&
               name.compare(name.size() - extension.size(), extension.size(), extension) == 0) {
        lifetimeSeconds =
            platform::NumberReader::toInt32(std::string_view(name).substr(0, name.size() - extension.size()));
    }
    lifetimeSeconds = std::min<std::int64_t>(lifetimeSeconds, MAX_LIFETIME);
    auto created = FileSystem::creationTimeMs(file);
    if (!created) {
        // Gone between the listing and now: a miss.
        return std::nullopt;
    }
    const std::int64_t age = presentMs() - created.value();
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (!ec && size > maxEntryBytes()) {
        DebugConsole::line("FileCache: an entry of " + std::to_string(size) + " bytes is over " +
                           std::to_string(maxEntryBytes()) + "; deleted");
        if (auto removed = FileSystem::remove(file); !removed) {
            reportFailure("could not delete an oversize entry", removed.error(), id);
        }
        return std::nullopt;
    }
    if (lifetimeSeconds * 1000 > age) {
        return file;
    }
    if (auto removed = FileSystem::remove(file); !removed) {
        reportFailure("could not delete an expired entry", removed.error(), id);
    }
    return std::nullopt;
}

bool FileCache::removeFromCache(const std::string& id)
{
    if (!validKey(id)) {
        return false;
    }
    auto root = LOCATION();
    // A folder that is not there is no failure: the answer is false, without a debug line.
    if (!root || !FileSystem::exists(*root / id)) {
        return false;
    }
    if (auto removed = FileSystem::remove(*root / id); !removed) {
        reportFailure("could not delete an entry", removed.error(), id);
        return false;
    }
    return true;
}

std::optional<std::string> FileCache::readFromCache(const std::string& id)
{
    auto file = validEntry(id, "");
    if (!file) {
        return std::nullopt;
    }
    auto text = FileSystem::readText(*file, maxEntryBytes());
    if (!text) {
        reportFailure("read failed", text.error(), id);
        return std::nullopt;
    }
    return std::move(text).toOptional();
}

std::optional<std::vector<std::uint8_t>> FileCache::readBytesFromCache(const std::string& id,
                                                                       const std::string& extension)
{
    auto file = validEntry(id, extension);
    if (!file) {
        return std::nullopt;
    }
    auto bytes = FileSystem::readBytes(*file, maxEntryBytes());
    if (!bytes) {
        reportFailure("read failed", bytes.error(), id);
        return std::nullopt;
    }
    return std::move(bytes).toOptional();
}

} // namespace kwibo
