/*
 * Checks how DurableFile creates, replaces and moves aside files in the fixture's temporary
 * folder. The tests read back raw bytes and folder listings, so that a lost copy or a leftover
 * file shows as well as a wrong return value.
 */
#include "platform/store/DurableFile.h"

#include "StoreTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace kwibo::platform;
using namespace kwibo::platform::testing;

using DurableFileTest = TempFolderTest;

TEST_F(DurableFileTest, CreateNewNeverReplacesAFile)
{
    const auto target = root_ / "settings.key";
    ASSERT_TRUE(DurableFile::createNew(target, bytes("first")));
    const auto again = DurableFile::createNew(target, bytes("second"));
    EXPECT_FALSE(again);
    EXPECT_FALSE(again.error().empty());
    EXPECT_EQ(readRaw(target), bytes("first"));
    EXPECT_EQ(names(), std::vector<std::string>{"settings.key"});
}

TEST_F(DurableFileTest, ReplaceReportsAFailedFolderFlushAfterTheRename)
{
    const auto target = root_ / "f";
    ASSERT_TRUE(DurableFile::replace(target, bytes("old")));
    // The hook refuses SyncFolder alone, so the earlier steps, the rename included, go through. A
    // false status therefore does not mean that the old contents are still there.
    const auto status =
        DurableFile::replace(target, bytes("new"), [](WriteStep step) { return step != WriteStep::SyncFolder; });
    EXPECT_FALSE(status);
    // The rename happened: the new contents are in place, whole.
    EXPECT_EQ(readRaw(target), bytes("new"));
}

TEST_F(DurableFileTest, MoveAsideKeepsEveryEarlierCopy)
{
    const auto target = root_ / "settings.store";
    std::vector<std::filesystem::path> moved;
    for (const char* content : {"one", "two", "three"}) {
        writeRaw(target, bytes(content));
        std::filesystem::path to;
        ASSERT_TRUE(DurableFile::moveAside(target, ".damaged", &to));
        // The new name is picked by moveAside, so it has to be collected here to find each copy
        // again.
        moved.push_back(to);
    }
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_EQ(readRaw(moved[0]), bytes("one"));
    EXPECT_EQ(readRaw(moved[1]), bytes("two"));
    EXPECT_EQ(readRaw(moved[2]), bytes("three"));
    EXPECT_EQ(names().size(), 3u);
    // The third move left no target, so there is nothing to move.
    EXPECT_FALSE(DurableFile::moveAside(target, ".damaged"));
}
