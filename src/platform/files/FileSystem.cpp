#include "platform/files/FileSystem.h"

#include "platform/text/Utf8.h"

#include <cerrno>
#include <chrono>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kwibo::platform {
namespace {

namespace fs = std::filesystem;

// Deeper trees than this are refused rather than risking the stack.
constexpr int kMaxTreeDepth = 256;

// err is a parameter because building the text can itself change errno. ENOENT on /a/b with
// "cannot open" gives "cannot open /a/b: " and the system's message.
std::string failureText(const fs::path& path, std::string_view what, int err)
{
    std::string text(what);
    text += " ";
    text += path.string();
    text += ": ";
    text += std::generic_category().message(err);
    return text;
}

// Closes a descriptor on every way out.
class Descriptor {
public:
    // Takes ownership; the negative result of a failed open is held but never closed.
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    // A copy would close the same number twice, and by then it could belong to another file.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Closes now, to see the error a close can report after writes.
    int close()
    {
        const int rc = ::close(fd_);
        // Set even when close fails: Linux has released the descriptor by then, and the destructor
        // must not close a reused number.
        fd_ = -1;
        return rc;
    }

private:
    int fd_;
};

FileStatus writeAll(const fs::path& path, const void* data, std::size_t size)
{
    Descriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    if (fd.get() < 0) {
        return FileStatus::failure(failureText(path, "cannot open for writing", errno));
    }
    // A file that existed keeps its mode through O_TRUNC: narrow it before
    // anything private goes in.
    if (::fchmod(fd.get(), 0600) != 0) {
        return FileStatus::failure(failureText(path, "cannot make private", errno));
    }
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd.get(), bytes + done, size - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return FileStatus::failure(failureText(path, "cannot write", errno));
        }
        done += static_cast<std::size_t>(n);
    }
    if (fd.close() != 0) {
        return FileStatus::failure(failureText(path, "cannot write", errno));
    }
    return FileStatus::success();
}

FileResult<std::vector<std::uint8_t>> readAll(const fs::path& path, std::size_t maxBytes)
{
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        return FileResult<std::vector<std::uint8_t>>::failure(failureText(path, "cannot open", errno));
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        return FileResult<std::vector<std::uint8_t>>::failure(failureText(path, "cannot read", errno));
    }
    if (!S_ISREG(st.st_mode)) {
        return FileResult<std::vector<std::uint8_t>>::failure(failureText(path, "cannot read", EISDIR));
    }
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
        return FileResult<std::vector<std::uint8_t>>::failure(failureText(path, "cannot read", EFBIG));
    }
    std::vector<std::uint8_t> data;
    data.reserve(static_cast<std::size_t>(st.st_size));
    std::uint8_t chunk[16384];
    while (true) {
        const ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return FileResult<std::vector<std::uint8_t>>::failure(failureText(path, "cannot read", errno));
        }
        if (n == 0) {
            break;
        }
        if (static_cast<std::size_t>(n) > maxBytes - data.size()) {
            return FileResult<std::vector<std::uint8_t>>::failure(failureText(path, "cannot read", EFBIG));
        }
        data.insert(data.end(), chunk, chunk + n);
    }
    return FileResult<std::vector<std::uint8_t>>::success(std::move(data));
}

// Removes `name` under the folder `parent` without following symlinks:
// subfolders are opened with O_NOFOLLOW relative to their parent's
// descriptor, so a link swapped in mid-way cannot lead outside the tree.
int removeAt(int parent, const char* name, int depth)
{
    // The result is 0 or an errno value, not -1. A symlink is not a folder to this check, so the
    // link itself is unlinked and its target stays.
    struct stat st {};
    if (::fstatat(parent, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
        return errno;
    }
    if (!S_ISDIR(st.st_mode)) {
        return ::unlinkat(parent, name, 0) == 0 ? 0 : errno;
    }
    // Each level keeps its folder open while it recurses, so this limit bounds open descriptors as
    // well as stack.
    if (depth >= kMaxTreeDepth) {
        return ELOOP;
    }
    const int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    // On success the stream owns fd and closedir closes it. On failure fd is still ours, and errno
    // is saved first because close may change it.
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
        const int err = errno;
        ::close(fd);
        return err;
    }
    // Names are gathered first, so the folder is not changed while readdir walks it.
    std::vector<std::string> names;
    // readdir returns null both at the end and on an error; only errno tells them apart, so it
    // must start at zero.
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view n = entry->d_name;
        if (n != "." && n != "..") {
            names.emplace_back(n);
        }
    }
    int err = errno;
    for (const auto& child : names) {
        const int childErr = removeAt(::dirfd(dir), child.c_str(), depth + 1);
        // A child that is already gone counts as removed. Otherwise the first error is kept and
        // the rest are still tried: ENOENT, EACCES, EBUSY in turn leave EACCES.
        if (childErr != 0 && childErr != ENOENT && err == 0) {
            err = childErr;
        }
    }
    ::closedir(dir);
    // Something is left inside, so rmdir could not succeed; the child's error tells more than
    // ENOTEMPTY would.
    if (err != 0) {
        return err;
    }
    return ::unlinkat(parent, name, AT_REMOVEDIR) == 0 ? 0 : errno;
}

} // namespace

FileStatus FileSystem::createDirectories(const fs::path& dir)
{
    if (dir.empty()) {
        return FileStatus::failure("cannot create a folder with an empty path");
    }
    fs::path current;
    // Works from the top down: "/a//b" tries "/", "/a" and "/a/b". The root already exists and
    // passes through the EEXIST branch.
    for (const auto& part : dir.lexically_normal()) {
        // A trailing slash yields an empty last part, which names no further folder.
        if (part.empty()) {
            continue;
        }
        current /= part;
        if (::mkdir(current.c_str(), 0700) == 0) {
            continue;
        }
        const int err = errno;
        struct stat st {};
        // Trying mkdir first and accepting EEXIST afterwards lets another process create the same
        // folder meanwhile. stat follows links, so a symlink to a folder will do.
        if (err == EEXIST && ::stat(current.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            continue;
        }
        // EEXIST here means that something other than a folder holds the name, which ENOTDIR says
        // more clearly.
        return FileStatus::failure(failureText(current, "cannot create folder", err == EEXIST ? ENOTDIR : err));
    }
    return FileStatus::success();
}

FileResult<std::vector<std::string>> FileSystem::list(const fs::path& dir)
{
    using Result = FileResult<std::vector<std::string>>;
    DIR* d = ::opendir(dir.c_str());
    if (d == nullptr) {
        return Result::failure(failureText(dir, "cannot list", errno));
    }
    // The order is whatever the file system gives; a caller that needs sorted names must sort
    // them.
    std::vector<std::string> names;
    errno = 0;
    while (const dirent* entry = ::readdir(d)) {
        const std::string_view n = entry->d_name;
        if (n != "." && n != "..") {
            names.emplace_back(n);
        }
    }
    // Saved before closedir, which may change errno.
    const int err = errno;
    ::closedir(d);
    if (err != 0) {
        return Result::failure(failureText(dir, "cannot list", err));
    }
    return Result::success(std::move(names));
}

bool FileSystem::exists(const fs::path& path)
{
    struct stat st {};
    // stat follows links, so a dangling symlink gives false although remove can still delete it. A
    // path that cannot be reached for lack of permission gives false too.
    return ::stat(path.c_str(), &st) == 0;
}

bool FileSystem::isDirectory(const fs::path& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

FileResult<std::int64_t> FileSystem::creationTimeMs(const fs::path& path)
{
    struct statx stx {};
    if (::statx(AT_FDCWD, path.c_str(), AT_STATX_SYNC_AS_STAT, STATX_BTIME | STATX_MTIME, &stx) != 0) {
        return FileResult<std::int64_t>::failure(failureText(path, "cannot read the times of", errno));
    }
    // The mask says whether the file system supplied a birth time. Without one the modification
    // time is used, and later writes move that.
    const statx_timestamp& t = (stx.stx_mask & STATX_BTIME) != 0 ? stx.stx_btime : stx.stx_mtime;
    // 5 s and 250'000'000 ns give 5250.
    return FileResult<std::int64_t>::success(static_cast<std::int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1'000'000);
}

std::int64_t FileSystem::nowMs()
{
    using namespace std::chrono;
    // Wall-clock time on the same 1970 scale as creationTimeMs; it can step back when the clock is
    // set.
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

FileStatus FileSystem::remove(const fs::path& path)
{
    if (path.empty()) {
        return FileStatus::failure("cannot delete an empty path");
    }
    // AT_FDCWD resolves a relative path from the working directory; an absolute path ignores it. A
    // missing top-level path is a failure, unlike a child that vanishes during the walk.
    const int err = removeAt(AT_FDCWD, path.c_str(), 0);
    if (err != 0) {
        return FileStatus::failure(failureText(path, "cannot delete", err));
    }
    return FileStatus::success();
}

FileStatus FileSystem::writeBytes(const fs::path& path, std::span<const std::uint8_t> data)
{
    return writeAll(path, data.data(), data.size());
}

FileStatus FileSystem::writeText(const fs::path& path, std::string_view text)
{
    return writeAll(path, text.data(), text.size());
}

FileResult<std::vector<std::uint8_t>> FileSystem::readBytes(const fs::path& path, std::size_t maxBytes)
{
    return readAll(path, maxBytes);
}

FileResult<std::string> FileSystem::readText(const fs::path& path, std::size_t maxBytes)
{
    auto bytes = readAll(path, maxBytes);
    if (!bytes) {
        return FileResult<std::string>::failure(bytes.error());
    }
    std::string_view text(reinterpret_cast<const char*>(bytes.value().data()), bytes.value().size());
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    return FileResult<std::string>::success(Utf8::sanitize(text));
}

bool FileSystem::isPlainName(std::string_view name)
{
    // A name that passes, appended to a folder, names a direct child of it: ".." and "a/b" fail,
    // "..a" passes. A NUL is refused because c_str() callers would see the name end there.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

} // namespace kwibo::platform
