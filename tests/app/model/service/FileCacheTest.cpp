#include "app/model/service/FileCache.h"

#include "loopback/TempDirectory.h"
#include "platform/debug/DebugCapture.h"
#include "platform/files/Directories.h"
#include "platform/files/FileSystem.h"
#include "support/ProcessStateGuard.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

using namespace kwibo;
using platform::FileSystem;
namespace fs = std::filesystem;

namespace {

// A cache on a fresh storage directory, with the present time under the
// test's control: `ageMs` after a chosen file's creation.
class FileCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::Directories::setStorageDirectory(storage_.path());
        cache_.setNow([this] { return now_ ? *now_ : FileSystem::nowMs(); });
    }

    fs::path root() const { return storage_.path() / "cache"; }

    // Moves the present to `ageMs` after the creation of `file`.
    void ageOf(const fs::path& file, std::int64_t ageMs)
    {
        // Ages count from the creation time on disk, so the time the test itself takes doesn't
        // matter. A failed ASSERT leaves only this helper, and now_ then keeps its old value.
        auto created = FileSystem::creationTimeMs(file);
        ASSERT_TRUE(created.ok()) << created.error();
        now_ = created.value() + ageMs;
    }

    kwibo::testing::ProcessStateGuard processState_;
    kwibo::loopback::TempDirectory storage_;
    platform::DebugCapture debug_;
    std::optional<std::int64_t> now_;
    FileCache cache_;
};

TEST_F(FileCacheTest, TextEntryLivesForItsLifetimeAndIsDeletedOnTheFirstExpiredRead)
{
    ASSERT_TRUE(cache_.writeToCache("4-12", 600, "{\"children\":[]}"));
    const auto file = root() / "4-12" / "600";
    ASSERT_TRUE(FileSystem::exists(file));
    EXPECT_EQ(cache_.LOCATION(), root());

    for (std::int64_t age : {std::int64_t{0}, std::int64_t{1000}, std::int64_t{599999}}) {
        ageOf(file, age);
        EXPECT_EQ(cache_.readFromCache("4-12"), "{\"children\":[]}") << "age " << age;
    }
    ageOf(file, 600000);
    EXPECT_EQ(cache_.readFromCache("4-12"), std::nullopt);
    EXPECT_FALSE(FileSystem::exists(file));
    EXPECT_TRUE(FileSystem::isDirectory(root() / "4-12"));
    EXPECT_EQ(cache_.readFromCache("4-12"), std::nullopt);
}

TEST_F(FileCacheTest, MissingAndEmptyFoldersReadAsNone)
{
    EXPECT_EQ(cache_.readFromCache("5-12-34"), std::nullopt);
    ASSERT_TRUE(FileSystem::createDirectories(root() / "5-12-34"));
    EXPECT_EQ(cache_.readFromCache("5-12-34"), std::nullopt);
    EXPECT_EQ(cache_.readBytesFromCache("5-12-34", FileCache::JPEG_EXTENSION), std::nullopt);
}

TEST_F(FileCacheTest, EmptyTextReadsBackAsEmptyText)
{
    ASSERT_TRUE(cache_.writeToCache("6-12-34-3", 600, ""));
    auto text = cache_.readFromCache("6-12-34-3");
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, "");
}

TEST_F(FileCacheTest, SameLifetimeReplacesAndAnotherLifetimeAddsAFile)
{
    ASSERT_TRUE(cache_.writeToCache("4-1", 600, "old"));
    ASSERT_TRUE(cache_.writeToCache("4-1", 600, "new"));
    EXPECT_EQ(cache_.readFromCache("4-1"), "new");
    ASSERT_TRUE(cache_.writeToCache("4-1", 60, "other"));
    auto names = FileSystem::list(root() / "4-1");
    ASSERT_TRUE(names.ok());
    EXPECT_EQ(names->size(), 2u);
}

TEST_F(FileCacheTest, AvatarBytesUseTheExtensionInTheFileName)
{
    const std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', 0x00, 0xff};
    ASSERT_TRUE(cache_.writeBytesToCache("12-40", 3600, png, FileCache::JPEG_EXTENSION));
    const auto file = root() / "12-40" / "3600.jpeg";
    ASSERT_TRUE(FileSystem::exists(file));

    ageOf(file, 3599999);
    EXPECT_EQ(cache_.readBytesFromCache("12-40", FileCache::JPEG_EXTENSION), png);
    ageOf(file, 3600000);
    EXPECT_EQ(cache_.readBytesFromCache("12-40", FileCache::JPEG_EXTENSION), std::nullopt);
    EXPECT_FALSE(FileSystem::exists(file));
}

TEST_F(FileCacheTest, ByteEntryReadWithAnotherExtensionHasNoLifetime)
{
    const std::vector<std::uint8_t> png{1, 2, 3};
    ASSERT_TRUE(cache_.writeBytesToCache("12-50", 3600, png, FileCache::JPEG_EXTENSION));
    ageOf(root() / "12-50" / "3600.jpeg", 0);
    EXPECT_EQ(cache_.readBytesFromCache("12-50", ".png"), std::nullopt);
    EXPECT_FALSE(FileSystem::exists(root() / "12-50" / "3600.jpeg"));
}

TEST_F(FileCacheTest, NameThatIsNoNumberHasLifetimeZeroUnlessCreatedInTheFuture)
{
    ASSERT_TRUE(FileSystem::createDirectories(root() / "4-7"));
    const auto file = root() / "4-7" / "readme";
    ASSERT_TRUE(FileSystem::writeText(file, "hello"));

    ageOf(file, -5000); // creation time ahead of the present
    EXPECT_EQ(cache_.readFromCache("4-7"), "hello");
    ageOf(file, 0);
    EXPECT_EQ(cache_.readFromCache("4-7"), std::nullopt);
    EXPECT_FALSE(FileSystem::exists(file));
}

TEST_F(FileCacheTest, OnlyTheFirstListedFileDecides)
{
    // The listing order is the file system's own: try name pairs until the
    // short-lived one comes first.
    const auto folder = root() / "4-9";
    bool arranged = false;
    for (int shortLife = 1; shortLife <= 40 && !arranged; ++shortLife) {
        for (bool shortFirst : {true, false}) {
            FileSystem::remove(folder);
            ASSERT_TRUE(FileSystem::createDirectories(folder));
            const auto shortName = std::to_string(shortLife);
            const auto longName = std::to_string(600 + shortLife);
            for (const auto& name : shortFirst ? std::vector{shortName, longName} : std::vector{longName, shortName}) {
                ASSERT_TRUE(FileSystem::writeText(folder / name, name));
            }
            auto names = FileSystem::list(folder);
            ASSERT_TRUE(names.ok());
            if (names->front() == shortName) {
                arranged = true;
                ageOf(folder / shortName, std::int64_t{shortLife} * 1000 + 1);
                EXPECT_EQ(cache_.readFromCache("4-9"), std::nullopt);
                EXPECT_FALSE(FileSystem::exists(folder / shortName));
                EXPECT_EQ(cache_.readFromCache("4-9"), longName);
                break;
            }
        }
    }
    if (!arranged) {
        GTEST_SKIP() << "the file system never listed the short-lived file first";
    }
}

TEST_F(FileCacheTest, KeysThatAreNoPlainFolderNameTouchNothing)
{
    ASSERT_TRUE(FileSystem::writeText(storage_.path() / "outside", "keep"));
    const std::vector<std::string> keys{"", ".", "..", "a/b", "../outside", "/tmp", std::string("4\0-1", 4)};
    for (const auto& key : keys) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(cache_.writeToCache(key, 600, "x"));
        EXPECT_FALSE(cache_.writeBytesToCache(key, 600, std::vector<std::uint8_t>{1}, ".jpeg"));
        EXPECT_EQ(cache_.readFromCache(key), std::nullopt);
        EXPECT_EQ(cache_.readBytesFromCache(key), std::nullopt);
    }
    EXPECT_FALSE(cache_.writeBytesToCache("12-40", 600, std::vector<std::uint8_t>{1}, "/../../x"));
    auto text = FileSystem::readText(storage_.path() / "outside");
    ASSERT_TRUE(text.ok());
    EXPECT_EQ(text.value(), "keep");
    EXPECT_FALSE(FileSystem::exists(root() / "a"));
    EXPECT_TRUE(debug_.contains("plain"));
}

TEST_F(FileCacheTest, RefusedReadsAreMissesAndRefusedWritesAreSkipped)
{
    // The entry's "file" is a folder: it cannot be read as text.
    ASSERT_TRUE(FileSystem::createDirectories(root() / "4-3" / "600"));
    EXPECT_EQ(cache_.readFromCache("4-3"), std::nullopt);
    EXPECT_FALSE(cache_.writeToCache("4-3", 600, "x"));

    // The key's folder is taken by a file.
    ASSERT_TRUE(FileSystem::writeText(root() / "4-4", "not a folder"));
    EXPECT_FALSE(cache_.writeToCache("4-4", 600, "x"));
    EXPECT_EQ(cache_.readFromCache("4-4"), std::nullopt);

    // Each failure says what and why, and keeps the keys' ids to itself.
    EXPECT_TRUE(debug_.contains("FileCache: read failed"));
    EXPECT_TRUE(debug_.contains("FileCache: write skipped"));
    EXPECT_TRUE(debug_.contains((root() / "<key>").string()));
    for (const auto& line : debug_.lines()) {
        EXPECT_EQ(line.find("4-3"), std::string::npos) << line;
        EXPECT_EQ(line.find("4-4"), std::string::npos) << line;
    }
}

TEST_F(FileCacheTest, EntriesLargerThanADownloadAreMissesAndDeleted)
{
    // Sparse files: the size is there without the bytes on disk.
    auto sized = [](const fs::path& file, std::uintmax_t size) {
        ASSERT_TRUE(FileSystem::writeText(file, ""));
        fs::resize_file(file, size);
    };
    const auto cap = FileCache::maxEntryBytes();
    ASSERT_TRUE(FileSystem::createDirectories(root() / "4-1"));
    ASSERT_TRUE(FileSystem::createDirectories(root() / "7-50"));
    sized(root() / "4-1" / "600", cap + 1);
    sized(root() / "7-50" / "3600.jpeg", std::uintmax_t{2} << 30);

    EXPECT_EQ(cache_.readFromCache("4-1"), std::nullopt);
    EXPECT_EQ(cache_.readBytesFromCache("7-50", FileCache::JPEG_EXTENSION), std::nullopt);
    EXPECT_FALSE(fs::exists(root() / "4-1" / "600"));
    EXPECT_FALSE(fs::exists(root() / "7-50" / "3600.jpeg"));

    // At the cap it is still an entry.
    sized(root() / "4-1" / "600", cap);
    const auto text = cache_.readFromCache("4-1");
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(text->size(), cap);
}

TEST_F(FileCacheTest, LifetimesBeyondADayCountAsADay)
{
    // Written: the file says one day, and a line notes it.
    ASSERT_TRUE(cache_.writeToCache("4-1", 2147483647, "list"));
    EXPECT_TRUE(fs::exists(root() / "4-1" / "86400"));
    EXPECT_FALSE(fs::exists(root() / "4-1" / "2147483647"));
    EXPECT_TRUE(debug_.contains("kept for one day"));

    // Read: a file left with a longer lifetime also ends after a day.
    ASSERT_TRUE(FileSystem::createDirectories(root() / "5-1"));
    ASSERT_TRUE(FileSystem::writeText(root() / "5-1" / "2147483647", "details"));
    ageOf(root() / "5-1" / "2147483647", 86'400'000 - 1);
    EXPECT_EQ(cache_.readFromCache("5-1"), "details");
    ageOf(root() / "5-1" / "2147483647", 86'400'000);
    EXPECT_EQ(cache_.readFromCache("5-1"), std::nullopt);
}

TEST_F(FileCacheTest, EntriesAndTheirFoldersAreTheOwnersOnly)
{
    // Left open to others before: a write narrows them.
    ASSERT_TRUE(FileSystem::createDirectories(root() / "4-1"));
    ASSERT_TRUE(FileSystem::writeText(root() / "4-1" / "600", "old"));
    fs::permissions(root(), fs::perms::owner_all | fs::perms::group_all | fs::perms::others_all);
    fs::permissions(root() / "4-1", fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(root() / "4-1" / "600",
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);

    ASSERT_TRUE(cache_.writeToCache("4-1", 600, "new"));
    ASSERT_TRUE(cache_.writeBytesToCache("7-50", 3600, std::vector<std::uint8_t>{1, 2}, FileCache::JPEG_EXTENSION));
    const auto fileMode = fs::perms::owner_read | fs::perms::owner_write;
    EXPECT_EQ(fs::status(root() / "4-1" / "600").permissions(), fileMode);
    EXPECT_EQ(fs::status(root() / "7-50" / "3600.jpeg").permissions(), fileMode);
    for (const auto& folder : {root(), root() / "4-1", root() / "7-50"}) {
        EXPECT_EQ(fs::status(folder).permissions(), fs::perms::owner_all) << folder;
    }
}

TEST_F(FileCacheTest, WithoutAStorageDirectoryEverythingMisses)
{
    ASSERT_TRUE(FileSystem::writeText(storage_.path() / "file", "x"));
    platform::Directories::setStorageDirectory(storage_.path() / "file" / "below");
    // A cache works its folder out on its own first use.
    FileCache cache;
    EXPECT_EQ(cache.LOCATION(), std::nullopt);
    EXPECT_FALSE(cache.writeToCache("4-1", 600, "x"));
    EXPECT_EQ(cache.readFromCache("4-1"), std::nullopt);
}

} // namespace
