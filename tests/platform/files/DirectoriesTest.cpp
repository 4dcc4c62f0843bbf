/*
 * Checks which folders are chosen for the application and its storage, and that storage is open to
 * its owner only. The cases set an override or environment variables first, then ask for the
 * directory and look at the path, its mode or the error. Environment variables belong to the whole
 * process, so the fixture puts them back after each case.
 */
#include "platform/files/Directories.h"
#include "platform/files/FileSystem.h"

#include "loopback/TempDirectory.h"
#include "support/ProcessStateGuard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <sys/stat.h>

using namespace kwibo::platform;
namespace fs = std::filesystem;

namespace {

// Restores an environment variable on the way out.
class EnvGuard {
public:
    // Keeps the pointer and not a copy, so the name must outlive the guard, as the string literals
    // used below do.
    explicit EnvGuard(const char* name) : name_(name)
    {
        // The value is copied at once, because a later setenv may invalidate what getenv returned.
        if (const char* v = std::getenv(name)) {
            old_ = v;
        }
    }
    ~EnvGuard()
    {
        // A variable that was unset is removed again, since set but empty is a different state.
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    // A copy would restore the variable a second time, at the wrong moment.
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

class DirectoriesTest : public ::testing::Test {
protected:
    static unsigned modeOf(const fs::path& p)
    {
        // Zeroed first, so a failed stat reads as mode 0 and matches no expected mode.
        struct stat st {};
        ::stat(p.c_str(), &st);
        return st.st_mode & 0777;
    }

    // Declaration order matters: root_ is built from temp_, and the guards declared after them are
    // destroyed before the temporary folder goes.
    const kwibo::loopback::TempDirectory temp_;
    const fs::path root_ = temp_.path();
    EnvGuard xdg_{"XDG_DATA_HOME"};
    EnvGuard home_{"HOME"};
    kwibo::testing::ProcessStateGuard processState_;
};

} // namespace

TEST_F(DirectoriesTest, ApplicationDirectoryDefaultsToTheBuildTree)
{
    EXPECT_EQ(Directories::applicationDirectory(), fs::path(KWIBO_BINARY_DIR) / "app");
    Directories::setApplicationDirectory(root_);
    EXPECT_EQ(Directories::applicationDirectory(), root_);
    // An empty path drops the override and brings the default back.
    Directories::setApplicationDirectory({});
    EXPECT_EQ(Directories::applicationDirectory(), fs::path(KWIBO_BINARY_DIR) / "app");
}

TEST_F(DirectoriesTest, StorageFollowsXdgDataHomeThenHome)
{
    ::setenv("XDG_DATA_HOME", (root_ / "xdg").c_str(), 1);
    ::setenv("HOME", (root_ / "home").c_str(), 1);
    Directories::setStorageDirectory({});
    auto dir = Directories::storageDirectory();
    ASSERT_TRUE(dir) << dir.error();
    EXPECT_EQ(dir.value(), root_ / "xdg" / "kwibo");
    EXPECT_EQ(modeOf(dir.value()), 0700u);

    // A relative XDG_DATA_HOME does not count.
    ::setenv("XDG_DATA_HOME", "relative/path", 1);
    Directories::setStorageDirectory({});
    dir = Directories::storageDirectory();
    ASSERT_TRUE(dir) << dir.error();
    EXPECT_EQ(dir.value(), root_ / "home" / ".local" / "share" / "kwibo");
    EXPECT_TRUE(FileSystem::isDirectory(dir.value()));
    EXPECT_EQ(modeOf(dir.value()), 0700u);
}

TEST_F(DirectoriesTest, OverrideIsCreatedOwnerOnlyAndTightened)
{
    const fs::path wide = root_ / "wide";
    // Folders made by this call are already 0700, so the mode is widened by hand to give the
    // tightening something to do.
    ASSERT_TRUE(FileSystem::createDirectories(wide));
    ::chmod(wide.c_str(), 0755);
    Directories::setStorageDirectory(wide);
    const auto dir = Directories::storageDirectory();
    ASSERT_TRUE(dir) << dir.error();
    EXPECT_EQ(dir.value(), wide);
    EXPECT_EQ(modeOf(wide), 0700u);

    // Neither level exists yet, so asking for the storage has to create both.
    Directories::setStorageDirectory(root_ / "new" / "store");
    ASSERT_TRUE(Directories::storageDirectory());
    EXPECT_EQ(modeOf(root_ / "new" / "store"), 0700u);
}

TEST_F(DirectoriesTest, UnusableStorageIsAnError)
{
    // A plain file stands where the folder should be, so it can be neither used nor created.
    ASSERT_TRUE(FileSystem::writeText(root_ / "file", "x"));
    Directories::setStorageDirectory(root_ / "file");
    const auto dir = Directories::storageDirectory();
    EXPECT_FALSE(dir);
    EXPECT_FALSE(dir.error().empty());
}
