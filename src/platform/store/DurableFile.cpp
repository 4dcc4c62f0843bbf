/*
 * Writes whole files through a temporary sibling and moves damaged ones out of the way. replace()
 * and createNew() share writeTemp() and differ in the step that gives the file its final name: one
 * overwrites, the other refuses an existing name. The order is write, flush the file, rename,
 * flush the folder; renaming before the data is flushed could leave the new name on incomplete
 * contents after a crash. An optional hook is asked before each step of replace() and can stop it
 * there.
 */
#include "platform/store/DurableFile.h"

#include "platform/files/FileSystem.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kwibo::platform {
namespace {

namespace fs = std::filesystem;

std::string failureText(std::string_view what, const fs::path& path, int err)
{
    return std::string(what) + " " + path.string() + ": " + std::generic_category().message(err);
}

// An empty hook allows every step; a hook returning false makes the caller fail at that step.
bool allowed(const WriteHook& hook, WriteStep step)
{
    return !hook || hook(step);
}

fs::path folderOf(const fs::path& target)
{
    const fs::path parent = target.parent_path();
    // A bare file name such as "a.bin" has no parent path, and its folder is then the current one.
    return parent.empty() ? fs::path(".") : parent;
}

FileStatus syncFolder(const fs::path& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return FileStatus::failure(failureText("cannot open folder", folder, errno));
    }
    const int rc = ::fsync(fd);
    // close() may change errno, so the fsync error is saved first.
    const int err = errno;
    ::close(fd);
    if (rc != 0) {
        return FileStatus::failure(failureText("cannot flush folder", folder, err));
    }
    return FileStatus::success();
}

// Writes and flushes the temporary file; on failure it is removed again.
FileStatus writeTemp(const fs::path& temp, std::span<const std::uint8_t> data, const WriteHook& hook)
{
    if (!allowed(hook, WriteStep::CreateTemp)) {
        return FileStatus::failure("interrupted before creating " + temp.string());
    }
    // A leftover from a crash goes first; O_EXCL and O_NOFOLLOW then make
    // sure we write to a fresh file of our own, not through a planted link.
    ::unlink(temp.c_str());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        return FileStatus::failure(failureText("cannot create", temp, errno));
    }
    // For failures while fd is open. The text is built before the call, so errno is read before
    // close() and unlink() can change it.
    auto fail = [&](std::string text) {
        ::close(fd);
        ::unlink(temp.c_str());
        return FileStatus::failure(std::move(text));
    };
    if (!allowed(hook, WriteStep::WriteTemp)) {
        return fail("interrupted before writing " + temp.string());
    }
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            // A signal arrived before anything was written; the same range is tried again.
            if (errno == EINTR) {
                continue;
            }
            return fail(failureText("cannot write", temp, errno));
        }
        // write() may take less than asked: with 10 bytes and 4 accepted, the next round sends the
        // remaining 6 from offset 4.
        done += static_cast<std::size_t>(n);
    }
    if (!allowed(hook, WriteStep::SyncTemp)) {
        return fail("interrupted before flushing " + temp.string());
    }
    if (::fsync(fd) != 0) {
        return fail(failureText("cannot flush", temp, errno));
    }
    // A late write error can surface here. It does not go through fail(), which would close the
    // descriptor a second time.
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        return FileStatus::failure(failureText("cannot write", temp, err));
    }
    return FileStatus::success();
}

} // namespace

fs::path DurableFile::tempPathFor(const fs::path& target)
{
    fs::path temp = target;
    temp += ".tmp";
    return temp;
}

FileStatus DurableFile::replace(const fs::path& target, std::span<const std::uint8_t> data, const WriteHook& hook)
{
    const fs::path temp = tempPathFor(target);
    if (auto written = writeTemp(temp, data, hook); !written) {
        return written;
    }
    if (!allowed(hook, WriteStep::Rename)) {
        ::unlink(temp.c_str());
        return FileStatus::failure("interrupted before renaming " + temp.string());
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        return FileStatus::failure(failureText("cannot rename over", target, err));
    }
    // From here on the target already has the new contents, so a failure means only that the
    // rename may not survive a crash, not that the old data is still in place.
    if (!allowed(hook, WriteStep::SyncFolder)) {
        return FileStatus::failure("interrupted before flushing the folder of " + target.string());
    }
    return syncFolder(folderOf(target));
}

FileStatus DurableFile::createNew(const fs::path& target, std::span<const std::uint8_t> data)
{
    const fs::path temp = tempPathFor(target);
    if (auto written = writeTemp(temp, data, {}); !written) {
        return written;
    }
    // The kernel checks and renames in one step, so a target that appears meanwhile is not
    // overwritten.
    int rc = ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE);
    if (rc != 0 && (errno == EINVAL || errno == ENOSYS)) {
        // No RENAME_NOREPLACE here: a hard link refuses an existing name too.
        rc = ::link(temp.c_str(), target.c_str());
    }
    // Saved before unlink() can change it. After a rename the temporary name is already gone;
    // after a link it is a second name for the new file and has to go.
    const int err = errno;
    ::unlink(temp.c_str());
    if (rc != 0) {
        return FileStatus::failure(failureText("cannot create", target, err));
    }
    return syncFolder(folderOf(target));
}

FileStatus DurableFile::moveAside(const fs::path& target, std::string_view tag, fs::path* movedTo)
{
    const std::string base = target.string() + std::string(tag) + "-" + std::to_string(FileSystem::nowMs());
    for (int attempt = 0; attempt < 100; ++attempt) {
        // For target "s.bin", tag ".damaged" and time 5000 the names tried are
        // "s.bin.damaged-5000", then "s.bin.damaged-5000-1", and so on up to "-99".
        const std::string name = attempt == 0 ? base : base + "-" + std::to_string(attempt);
        int rc = ::renameat2(AT_FDCWD, target.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE);
        if (rc != 0 && (errno == EINVAL || errno == ENOSYS)) {
            // Plain rename() would replace an existing file, so the name is looked up first.
            // Setting EEXIST sends the loop on to the next name, just as the kernel's own refusal
            // would.
            struct stat st {};
            if (::lstat(name.c_str(), &st) == 0) {
                errno = EEXIST;
            } else {
                rc = ::rename(target.c_str(), name.c_str());
            }
        }
        if (rc == 0) {
            if (movedTo != nullptr) {
                *movedTo = name;
            }
            // Losing this flush only risks the old name coming back.
            (void)syncFolder(folderOf(target));
            return FileStatus::success();
        }
        // Only a taken name is worth another attempt; other errors would not go away with a new
        // name.
        if (errno != EEXIST) {
            return FileStatus::failure(failureText("cannot move aside", target, errno));
        }
    }
    return FileStatus::failure(failureText("cannot move aside", target, EEXIST));
}

} // namespace kwibo::platform
