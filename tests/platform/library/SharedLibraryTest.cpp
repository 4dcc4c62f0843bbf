/*
 * Checks, against the system's C library, that functions resolve into typed pointers and that a
 * loader opens each library name once and keeps the outcome. openTable() is the loader's open
 * function; it logs the names it is asked for in a global list, which the second test reads to
 * count real attempts.
 */
#include "platform/library/SharedLibrary.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace kwibo::platform {
namespace {

// decltype gives the pointer strlen's exact signature, so it can be called without a cast.
struct Table {
    decltype(&std::strlen) length = nullptr;
};

// Global because openTable() is a free function with no other place to write. The test that reads
// it clears it first.
std::vector<std::string> opened;

// Either failure returns without a table and with the reason in error; the table is handed over
// only once its function has resolved.
LibraryLoader<Table>::Loaded openTable(const std::string& soname)
{
    opened.push_back(soname);
    LibraryLoader<Table>::Loaded out;
    std::string why;
    void* handle = SharedLibrary::open(soname, why);
    if (handle == nullptr) {
        out.error = "cannot be loaded (" + why + ")";
        return out;
    }
    auto table = std::make_unique<Table>();
    std::string missing;
    if (!SharedLibrary::resolve(handle, "strlen", table->length, missing)) {
        out.error = soname + " has no " + missing;
        return out;
    }
    out.table = std::move(table);
    return out;
}

TEST(SharedLibraryTest, FunctionsResolveIntoTheTableAndAMissingOneIsNamed)
{
    std::string error;
    void* handle = SharedLibrary::open("libc.so.6", error);
    ASSERT_NE(handle, nullptr) << error;
    decltype(&std::strlen) length = nullptr;
    std::string missing;
    ASSERT_TRUE(SharedLibrary::resolve(handle, "strlen", length, missing));
    EXPECT_EQ(length("four"), 4u);
    void (*absent)() = nullptr;
    EXPECT_FALSE(SharedLibrary::resolve(handle, "kwibo_no_such_function", absent, missing));
    EXPECT_EQ(missing, "kwibo_no_such_function");
    EXPECT_EQ(absent, nullptr);

    EXPECT_EQ(SharedLibrary::open("libkwibo-no-such-library.so.1", error), nullptr);
    EXPECT_NE(error.find("libkwibo-no-such-library.so.1"), std::string::npos) << error;
}

TEST(SharedLibraryTest, EachSonameIsTriedOnceAndItsOutcomeKept)
{
    opened.clear();
    LibraryLoader<Table> loader("libc.so.6", &openTable);
    EXPECT_FALSE(loader.isLoaded()) << "nothing opens before the first load";
    std::string error;
    bool first = false;
    const Table* table = loader.load(error, &first);
    ASSERT_NE(table, nullptr) << error;
    EXPECT_TRUE(first);
    EXPECT_EQ(loader.load(error, &first), table) << "the same table again";
    EXPECT_FALSE(first);
    EXPECT_TRUE(loader.isLoaded());

    // A soname that does not open fails on every call, tried once.
    loader.setName("libkwibo-no-such-library.so.1");
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(loader.load(error, &first), nullptr);
        // The flag marks a real attempt, even a failed one: true on the first pass, false on the
        // second.
        EXPECT_EQ(first, i == 0);
        EXPECT_NE(error.find("cannot be loaded"), std::string::npos) << error;
    }
    EXPECT_TRUE(loader.isLoaded()) << "what loaded before stays loaded";
    // Back to the default: the kept table.
    loader.setName({});
    EXPECT_EQ(loader.load(error), table);
    // The same string held the failure text from the loop, so the successful load must have
    // cleared it.
    EXPECT_TRUE(error.empty());
    // Five loads, but only two names were opened.
    EXPECT_EQ(opened, (std::vector<std::string>{"libc.so.6", "libkwibo-no-such-library.so.1"}));
}

} // namespace
} // namespace kwibo::platform
