/*
 * Checks reading, writing, listing, creating and removing against real files in a temporary
 * folder, and the rule for plain names without touching the disk. Failures are returned as results
 * that test false and carry an error text, so a case checks the result before using its value. New
 * files are expected to be 0600 and new folders 0700. Where FileSystem can't vouch for itself, the
 * cases compare with std::filesystem or the raw mode bits.
 */
#include "platform/files/FileSystem.h"

#include "loopback/TempDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using namespace kwibo::platform;
namespace fs = std::filesystem;

namespace {

class FileSystemTest : public ::testing::Test {
protected:
    // Uses lstat, so a link would report its own mode and not its target's. The mask drops the
    // file type and keeps the permission bits.
    static unsigned modeOf(const fs::path& p)
    {
        struct stat st {};
        ::lstat(p.c_str(), &st);
        return st.st_mode & 0777;
    }

    const kwibo::loopback::TempDirectory temp_;
    const fs::path root_ = temp_.path();
};

// A literal passed here ends at its first zero byte, so data containing one has to be written out
// as a vector.
std::vector<std::uint8_t> bytesOf(std::string_view s)
{
    return {s.begin(), s.end()};
}

} // namespace

TEST_F(FileSystemTest, WritesCreateOrTruncateAndReadBackWhole)
{
    const fs::path file = root_ / "600";
    // The longer text goes first: its 19 bytes would leave a tail behind the 10 bytes of the
    // second one if the file weren't truncated.
    ASSERT_TRUE(FileSystem::writeText(file, "a longer first text"));
    ASSERT_TRUE(FileSystem::writeText(file, "zażółć"));
    const auto text = FileSystem::readText(file);
    ASSERT_TRUE(text) << text.error();
    EXPECT_EQ(text.value(), "zażółć");
    // Exactly the UTF-8 bytes: no byte-order mark, no terminator.
    EXPECT_EQ(FileSystem::readBytes(file).value(), bytesOf("zażółć"));
    EXPECT_EQ(modeOf(file), 0600u);

    // Holds a zero, an invalid UTF-8 byte and a CR LF pair, to show that bytes are neither cut
    // short, repaired nor translated.
    const std::vector<std::uint8_t> binary = {0x89, 'P', 'N', 'G', 0x00, 0xFF, 0x0D, 0x0A};
    ASSERT_TRUE(FileSystem::writeBytes(root_ / "3600.jpeg", binary));
    EXPECT_EQ(FileSystem::readBytes(root_ / "3600.jpeg").value(), binary);

    ASSERT_TRUE(FileSystem::writeText(root_ / "empty", ""));
    // An empty file is a successful read of an empty text, not an error.
    const auto empty = FileSystem::readText(root_ / "empty");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty.value(), "");
}

TEST_F(FileSystemTest, ReadTextDropsAByteOrderMarkAndRepairsBadBytes)
{
    // Only the three bytes of the mark go; the line ending after the text stays "\r\n".
    ASSERT_TRUE(FileSystem::writeBytes(root_ / "bom", bytesOf("\xEF\xBB\xBFkey;text\r\n")));
    EXPECT_EQ(FileSystem::readText(root_ / "bom").value(), "key;text\r\n");
    // 0xFF never occurs in UTF-8 and becomes U+FFFD, which is three bytes. The literals are split
    // because "b" would otherwise be read as another digit of the hex escape.
    ASSERT_TRUE(FileSystem::writeBytes(root_ / "bad", bytesOf("a\xFF"
                                                              "b")));
    EXPECT_EQ(FileSystem::readText(root_ / "bad").value(), "a\xEF\xBF\xBD"
                                                           "b");
}

TEST_F(FileSystemTest, FailuresComeBackAsResultsNamingThePath)
{
    // The parent folder is missing as well, so the write below fails too: writing doesn't create
    // folders.
    const fs::path missing = root_ / "nope" / "file";
    const auto read = FileSystem::readBytes(missing);
    EXPECT_FALSE(read);
    EXPECT_NE(read.error().find(missing.string()), std::string::npos) << read.error();
    EXPECT_FALSE(FileSystem::readText(missing));
    EXPECT_FALSE(FileSystem::writeText(missing, "x"));
    EXPECT_FALSE(FileSystem::readBytes(root_)) << "a folder is not a file";
    EXPECT_FALSE(FileSystem::list(missing));
    EXPECT_FALSE(FileSystem::creationTimeMs(missing));
    // Removing something that isn't there counts as a failure, so callers can't treat it as
    // already done.
    EXPECT_FALSE(FileSystem::remove(missing));
    EXPECT_FALSE(FileSystem::remove(""));
    EXPECT_FALSE(FileSystem::createDirectories(""));

    ASSERT_TRUE(FileSystem::writeText(root_ / "plain", "x"));
    EXPECT_FALSE(FileSystem::list(root_ / "plain"));
    // A file in the middle of the path can't hold a folder, and the call must say so with an error
    // text.
    const auto through = FileSystem::createDirectories(root_ / "plain" / "sub");
    EXPECT_FALSE(through);
    EXPECT_FALSE(through.error().empty());
}

TEST_F(FileSystemTest, CreateDirectoriesMakesOwnerOnlyParents)
{
    const fs::path deep = root_ / "cache" / "5-12-34";
    ASSERT_TRUE(FileSystem::createDirectories(deep));
    EXPECT_TRUE(FileSystem::isDirectory(deep));
    // The parent made along the way gets the same mode as the folder asked for.
    EXPECT_EQ(modeOf(root_ / "cache"), 0700u);
    EXPECT_EQ(modeOf(deep), 0700u);
    EXPECT_TRUE(FileSystem::createDirectories(deep)) << "an existing folder is fine";
    // Joining an empty part leaves a trailing slash, which must not make the call fail.
    EXPECT_TRUE(FileSystem::createDirectories(root_ / "a" / "b" / ""));
    EXPECT_TRUE(FileSystem::isDirectory(root_ / "a" / "b"));
}

TEST_F(FileSystemTest, ListGivesNamesInFileSystemOrder)
{
    const fs::path dir = root_ / "entry";
    ASSERT_TRUE(FileSystem::createDirectories(dir / "sub"));
    for (const char* name : {"600", "3600.jpeg", "readme", "ą"}) {
        ASSERT_TRUE(FileSystem::writeText(dir / name, name));
    }
    const auto names = FileSystem::list(dir);
    ASSERT_TRUE(names) << names.error();
    std::vector<std::string> expected;
    // The order is up to the file system, so the expected names are read from the same folder
    // instead of being written down.
    for (const auto& e : fs::directory_iterator(dir)) {
        expected.push_back(e.path().filename().string());
    }
    EXPECT_EQ(names.value(), expected);
    // Four files and the folder "sub"; the entries "." and ".." are not listed.
    EXPECT_EQ(names.value().size(), 5u);

    ASSERT_TRUE(FileSystem::createDirectories(root_ / "none"));
    // An empty folder gives a result with no names, unlike a missing one, which is an error.
    EXPECT_TRUE(FileSystem::list(root_ / "none").value().empty());
}

TEST_F(FileSystemTest, ExistsAndIsDirectory)
{
    ASSERT_TRUE(FileSystem::writeText(root_ / "f", ""));
    EXPECT_TRUE(FileSystem::exists(root_ / "f"));
    EXPECT_FALSE(FileSystem::isDirectory(root_ / "f"));
    EXPECT_TRUE(FileSystem::exists(root_));
    EXPECT_TRUE(FileSystem::isDirectory(root_));
    EXPECT_FALSE(FileSystem::exists(root_ / "g"));
    EXPECT_FALSE(FileSystem::isDirectory(root_ / "g"));
}

TEST_F(FileSystemTest, RemoveDeletesTreesWithoutFollowingLinks)
{
    // Lies beside the tree to be removed, so only a removal that follows one of the links could
    // reach it.
    const fs::path outside = root_ / "outside";
    ASSERT_TRUE(FileSystem::createDirectories(outside));
    ASSERT_TRUE(FileSystem::writeText(outside / "keep", "precious"));

    const fs::path tree = root_ / "tree";
    ASSERT_TRUE(FileSystem::createDirectories(tree / "a" / "b"));
    ASSERT_TRUE(FileSystem::writeText(tree / "a" / "b" / "600", "x"));
    ASSERT_TRUE(FileSystem::writeText(tree / "top", "y"));
    fs::create_directory_symlink(outside, tree / "a" / "link-to-outside");
    // Both kinds of link are covered, one to a folder deep in the tree and one to a file at its
    // top.
    fs::create_symlink(outside / "keep", tree / "file-link");

    ASSERT_TRUE(FileSystem::remove(tree));
    EXPECT_FALSE(fs::exists(fs::symlink_status(tree)));
    EXPECT_EQ(FileSystem::readText(outside / "keep").value(), "precious");

    // A link given directly goes, its target stays.
    fs::create_directory_symlink(outside, root_ / "direct");
    ASSERT_TRUE(FileSystem::remove(root_ / "direct"));
    // symlink_status looks at the link itself. A plain exists() would follow it and answer for the
    // target.
    EXPECT_FALSE(fs::exists(fs::symlink_status(root_ / "direct")));
    EXPECT_TRUE(FileSystem::exists(outside / "keep"));

    ASSERT_TRUE(FileSystem::remove(outside / "keep"));
    EXPECT_FALSE(FileSystem::exists(outside / "keep"));
}

TEST_F(FileSystemTest, CreationTimeIsNearNow)
{
    // The clock is read before and after the write, so the creation time has to fall between the
    // two, give or take a second.
    const std::int64_t before = FileSystem::nowMs();
    ASSERT_TRUE(FileSystem::writeText(root_ / "600", "x"));
    const std::int64_t after = FileSystem::nowMs();
    const auto created = FileSystem::creationTimeMs(root_ / "600");
    ASSERT_TRUE(created) << created.error();
    // File times come from the kernel's coarse clock, a tick behind.
    EXPECT_GE(created.value(), before - 1000);
    EXPECT_LE(created.value(), after + 1000);
    // A clock counting seconds would give a number a thousand times smaller and fail here.
    EXPECT_GT(before, 1'600'000'000'000) << "milliseconds since the epoch";
}

TEST(FileSystemNames, PlainNames)
{
    EXPECT_TRUE(FileSystem::isPlainName("5-12-34"));
    EXPECT_TRUE(FileSystem::isPlainName("12-40"));
    // Only one and two dots have a special meaning in a path; three are an ordinary name.
    EXPECT_TRUE(FileSystem::isPlainName("..."));
    // The explicit length of 3 keeps the zero byte and what follows. Without it the string would
    // end at "a", which is a plain name.
    const std::string bad[] = {"", ".", "..", "a/b", "/", std::string("a\0b", 3)};
    for (const auto& name : bad) {
        EXPECT_FALSE(FileSystem::isPlainName(name)) << name;
    }
}
