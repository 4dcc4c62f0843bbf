/*
 * Exercises EncryptedStore against real files in a temporary folder. A typical test writes through
 * one instance, changes the files or the write hook, then opens a second instance, so that what it
 * reads comes from disk and not from the first one's memory. Two parameterized fixtures repeat one
 * scenario for each kind of file damage and for each write step that can fail. DebugCapture
 * objects are created before the open or write whose messages they check.
 */
#include "platform/store/EncryptedStore.h"
#include "platform/store/FileKeyProvider.h"
#include "platform/store/Sodium.h"

#include "platform/debug/DebugCapture.h"
#include "platform/files/Directories.h"

#include "StoreTestSupport.h"
#include "support/ProcessStateGuard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <sys/stat.h>

using namespace kwibo::platform;
using namespace kwibo::platform::testing;
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kPassword = "hasło-Ż3ó!";

class EncryptedStoreTest : public TempFolderTest {
protected:
    // Both paths come from the store's own constants. Tests that spell out "settings.store" or
    // "settings.key" therefore pin the names on disk as well.
    fs::path storeFile() const { return root_ / EncryptedStore::kFileName; }
    fs::path keyFile() const { return root_ / EncryptedStore::kKeyFileName; }

    // Each call builds a new store with its own key provider on the same two paths, so a second
    // open() shows just what reached the disk.
    std::unique_ptr<EncryptedStore> open() const
    {
        return std::make_unique<EncryptedStore>(storeFile(), std::make_unique<FileKeyProvider>(keyFile()));
    }

    // A store holding a password and a flag, written through one instance.
    void writeSample() const
    {
        // The ASSERT macros return from the function they stand in, so this helper has to be void.
        auto store = open();
        ASSERT_TRUE(store->isPersistent());
        ASSERT_TRUE(store->setItem("PASSWORD", kPassword));
        ASSERT_TRUE(store->setItem("RATING", std::vector<std::uint8_t>{1}));
    }

    // Only the prefix is fixed. Callers take the full name from the returned list instead of
    // building it themselves.
    std::vector<std::string> damagedFiles() const
    {
        std::vector<std::string> out;
        for (const auto& n : names()) {
            if (n.starts_with("settings.store.damaged-")) {
                out.push_back(n);
            }
        }
        return out;
    }

    // lstat() reports on a link itself and not on its target. The mask drops the file type bits,
    // so the result compares directly with a value such as 0600.
    static unsigned modeOf(const fs::path& p)
    {
        struct stat st {};
        ::lstat(p.c_str(), &st);
        return st.st_mode & 0777;
    }

    kwibo::testing::ProcessStateGuard processState_;
};

} // namespace

TEST_F(EncryptedStoreTest, ValuesPersistAcrossInstances)
{
    {
        // The block destroys the first store before the second one opens, which leaves the files
        // as the only way for values to get across.
        auto store = open();
        ASSERT_TRUE(store->setItem("USERNAME", "first"));
        ASSERT_TRUE(store->setItem("USERNAME", "zażółć@gęślą.pl"));
        ASSERT_TRUE(store->setItem("EXPLICIT_LOGOUT", std::vector<std::uint8_t>{0}));
        ASSERT_TRUE(store->setItem("PASSWORD", ""));
        // Neither the key nor the value is plain text in ASCII: the leading 0x00 would end a C
        // string, so it shows that values are carried by length.
        ASSERT_TRUE(store->setItem("KLUCZ_ąęł_中文", std::vector<std::uint8_t>{0x00, 0xFF, 0x80}));
    }
    auto store = open();
    EXPECT_EQ(store->getItem("USERNAME"), bytes("zażółć@gęślą.pl"));
    EXPECT_EQ(store->getItem("EXPLICIT_LOGOUT"), std::vector<std::uint8_t>{0});
    EXPECT_EQ(store->getItem("KLUCZ_ąęł_中文"), (std::vector<std::uint8_t>{0x00, 0xFF, 0x80}));

    // An empty value is present and empty; a key never set is absent.
    const auto empty = store->getItem("PASSWORD");
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->empty());
    EXPECT_FALSE(store->getItem("RATING").has_value());
    // Keys are case-sensitive: USERNAME was set above, username was not.
    EXPECT_FALSE(store->getItem("username").has_value());
}

TEST_F(EncryptedStoreTest, FilesAreOwnerOnlyAndHoldNoPlaintext)
{
    // With a umask of 0 the system removes no permission bits, so 0600 has to come from the store
    // and not from the user's settings. The umask belongs to the whole process, hence the restore
    // straight after the write.
    const mode_t old = ::umask(0);
    writeSample();
    ::umask(old);
    EXPECT_EQ(modeOf(storeFile()), 0600u);
    EXPECT_EQ(modeOf(keyFile()), 0600u);
    // The key file is exactly as long as the key: it has no header and no text encoding.
    EXPECT_EQ(fs::file_size(keyFile()), SecretKey::kSize);

    const auto raw = readRaw(storeFile());
    // The next check builds a string from the first five bytes, which needs at least that many.
    ASSERT_GE(raw.size(), 5u);
    // The header is the four letters KWST and a version byte of 1. The explicit length compares
    // exactly these five bytes.
    EXPECT_EQ(std::string(raw.begin(), raw.begin() + 5), std::string("KWST\x01", 5));
    const auto secret = bytes(kPassword);
    EXPECT_EQ(std::search(raw.begin(), raw.end(), secret.begin(), secret.end()), raw.end());
    // Item names are encrypted along with their values, so the word PASSWORD must not show up
    // either.
    const std::string key = "PASSWORD";
    EXPECT_EQ(std::search(raw.begin(), raw.end(), key.begin(), key.end()), raw.end());

    // Each write takes a fresh nonce: the same map encrypts differently.
    auto store = open();
    // Setting the value already on disk writes nothing, so RATING goes from 1 to 0 and back to 1.
    // That forces real writes and ends with the same map as in raw, which makes the two files
    // comparable.
    ASSERT_TRUE(store->setItem("RATING", std::vector<std::uint8_t>{0}));
    ASSERT_TRUE(store->setItem("RATING", std::vector<std::uint8_t>{1}));
    const auto again = readRaw(storeFile());
    ASSERT_EQ(again.size(), raw.size());
    EXPECT_NE(again, raw);
    // Only the store and its key remain: no temporary file.
    auto all = names();
    // A directory listing comes in no fixed order, so it is sorted before the comparison.
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (std::vector<std::string>{"settings.key", "settings.store"}));
}

// How a stored file gets damaged.
struct Damage {
    // Becomes the last part of the test's name, so it has to be unique and free of blanks and
    // punctuation.
    const char* name;
    // Edits the file's bytes in place and may also shorten or lengthen them.
    std::function<void(std::vector<std::uint8_t>&)> apply;
};

class EncryptedStoreDamageTest : public EncryptedStoreTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(EncryptedStoreDamageTest, DamagedFileReadsEmptyAndIsMovedAside)
{
    writeSample();
    // After apply() this holds the damaged bytes, which are later compared with the file moved
    // aside.
    auto raw = readRaw(storeFile());
    GetParam().apply(raw);
    writeRaw(storeFile(), raw);

    DebugCapture debug;
    auto store = open();
    EXPECT_FALSE(store->getItem("PASSWORD").has_value());
    EXPECT_FALSE(store->getItem("RATING").has_value());
    EXPECT_TRUE(debug.contains("damaged"));
    // The debug output may say that the file is damaged but must not quote the password from it.
    for (const auto& line : debug.lines()) {
        EXPECT_EQ(line.find(kPassword), std::string::npos) << line;
    }

    // The damaged bytes are kept aside, never overwritten.
    const auto aside = damagedFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readRaw(root_ / aside[0]), raw);
    // The file was moved, not copied: its old path is free until the next write.
    EXPECT_FALSE(fs::exists(storeFile()));

    // The store goes on working and persisting.
    EXPECT_TRUE(store->isPersistent());
    ASSERT_TRUE(store->setItem("COUNTRY", "pl"));
    EXPECT_EQ(open()->getItem("COUNTRY"), bytes("pl"));
    EXPECT_EQ(readRaw(root_ / aside[0]), raw);
}

// Bytes 0 to 3 are the magic and byte 4 is the version, so 2 there differs from the 1 that was
// written. The XOR masks are not zero, which guarantees a changed byte whatever the encryption
// produced. TruncatedToHeader keeps a correct header with nothing after it. The last lambda names
// each test after its Damage.
INSTANTIATE_TEST_SUITE_P(Kinds, EncryptedStoreDamageTest,
                         ::testing::Values(Damage{"Magic", [](auto& b) { b[0] ^= 0x01; }},
                                           Damage{"Version", [](auto& b) { b[4] = 2; }},
                                           Damage{"Nonce", [](auto& b) { b[10] ^= 0x80; }},
                                           Damage{"Ciphertext", [](auto& b) { b[b.size() / 2 + 15] ^= 0x01; }},
                                           Damage{"Tag", [](auto& b) { b.back() ^= 0x40; }},
                                           Damage{"TruncatedByOne", [](auto& b) { b.pop_back(); }},
                                           Damage{"TruncatedToHeader", [](auto& b) { b.resize(5); }},
                                           Damage{"Empty", [](auto& b) { b.clear(); }},
                                           Damage{"ExtraByte", [](auto& b) { b.push_back(0); }}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(EncryptedStoreTest, AnotherKeyCannotReadTheFile)
{
    {
        // FixedKeyProvider replaces the key file here. Fills 1 and 2 give keys that differ in
        // every byte.
        EncryptedStore store(storeFile(), std::make_unique<FixedKeyProvider>(1));
        ASSERT_TRUE(store.setItem("PASSWORD", kPassword));
        EXPECT_EQ(store.getItem("PASSWORD"), bytes(kPassword));
    }
    const auto raw = readRaw(storeFile());
    DebugCapture debug;
    EncryptedStore other(storeFile(), std::make_unique<FixedKeyProvider>(2));
    EXPECT_FALSE(other.getItem("PASSWORD").has_value());
    // The wrong key has its own message, yet the file is moved aside unchanged like a damaged one,
    // so what was encrypted under the first key is not lost.
    EXPECT_TRUE(debug.contains("another key"));
    const auto aside = damagedFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readRaw(root_ / aside[0]), raw);
}

TEST(EncryptedStoreFileTest, AGenuineFileOfNoMapIsMalformedAndAMapReadsBack)
{
    // No store is opened in this test, so it checks that libsodium is ready itself before it calls
    // the encoding functions.
    ASSERT_TRUE(Sodium::ready());
    auto key = FixedKeyProvider(3).provideKey();
    ASSERT_TRUE(key.has_value());
    const StoreSerializer::Map map{{"COUNTRY", bytes("nl")}, {"PASSWORD", bytes(kPassword)}};
    std::string why;
    // A successful decode returns the map and leaves the reason empty.
    EXPECT_EQ(EncryptedStore::decodeFile(EncryptedStore::encodeFile(StoreSerializer::serialize(map), *key), *key, why),
              map);
    EXPECT_TRUE(why.empty());

    // The tag holds, so only the contents can be at fault.
    const std::vector<std::uint8_t> noMap{2, 0, 0, 0, 1, 0, 0, 0};
    // These bytes are encrypted with the right key, so decoding gets past decryption and fails
    // only when it reads the map. The result is nullopt, which a caller can tell from an empty
    // map.
    EXPECT_EQ(EncryptedStore::decodeFile(EncryptedStore::encodeFile(noMap, *key), *key, why), std::nullopt);
    EXPECT_EQ(why, "malformed contents");
}

class EncryptedStoreInterruptTest : public EncryptedStoreTest, public ::testing::WithParamInterface<WriteStep> {};

TEST_P(EncryptedStoreInterruptTest, WriteCutShortKeepsTheOldContentsWhole)
{
    writeSample();
    const auto before = readRaw(storeFile());

    DebugCapture debug;
    auto store = open();
    // Returning false makes the write fail at that step. Steps before it get true and run
    // normally.
    store->setWriteHook([](WriteStep step) { return step != GetParam(); });
    // False means that the value did not reach the disk; it is still kept in memory.
    EXPECT_FALSE(store->setItem("PASSWORD", "new-secret"));
    EXPECT_TRUE(debug.contains("this session only"));
    // The session sees the new value; the disk still holds the old one whole.
    EXPECT_EQ(store->getItem("PASSWORD"), bytes("new-secret"));
    // New contents go to settings.store.tmp and replace the store only through the rename, so a
    // failure at any of these steps leaves the old file untouched. The temporary file is removed
    // as well.
    EXPECT_EQ(readRaw(storeFile()), before);
    EXPECT_FALSE(fs::exists(root_ / "settings.store.tmp"));
    EXPECT_EQ(open()->getItem("PASSWORD"), bytes(kPassword));

    // The next write, once nothing fails, carries the kept change along.
    store->setWriteHook({});
    // Only COUNTRY is set here, but a write stores the whole map, so the earlier password goes to
    // disk with it.
    ASSERT_TRUE(store->setItem("COUNTRY", "nl"));
    const auto reopened = open();
    EXPECT_EQ(reopened->getItem("PASSWORD"), bytes("new-secret"));
    EXPECT_EQ(reopened->getItem("COUNTRY"), bytes("nl"));
}

// Rename is the latest of these failures: the temporary file is already complete and only the swap
// is missing.
INSTANTIATE_TEST_SUITE_P(Steps, EncryptedStoreInterruptTest,
                         ::testing::Values(WriteStep::CreateTemp, WriteStep::WriteTemp, WriteStep::SyncTemp,
                                           WriteStep::Rename));

TEST_F(EncryptedStoreTest, LeftoverTemporaryFileDoesNotConfuseTheNextOpen)
{
    writeSample();
    const fs::path temp = root_ / "settings.store.tmp";
    // What a crash mid-write leaves: part of a new file.
    writeRaw(temp, bytes("KWST\x01 half a write"));

    DebugCapture debug;
    auto store = open();
    EXPECT_EQ(store->getItem("PASSWORD"), bytes(kPassword));
    // A partial temporary file says nothing about the store itself, so it is deleted at the open
    // and not kept as a damaged store.
    EXPECT_TRUE(damagedFiles().empty());
    EXPECT_FALSE(fs::exists(temp));
    EXPECT_TRUE(debug.contains("unfinished write"));
    ASSERT_TRUE(store->setItem("COUNTRY", "us"));
    EXPECT_EQ(open()->getItem("COUNTRY"), bytes("us"));
}

TEST_F(EncryptedStoreTest, KeyFileOfWrongSizeKeepsSettingsInMemoryAndTouchesNoFile)
{
    writeSample();
    const auto store0 = readRaw(storeFile());
    std::vector<std::uint8_t> shortKey(31, 0x42);
    writeRaw(keyFile(), shortKey);

    DebugCapture debug;
    auto store = open();
    // Without a usable key the store works from memory: it finds no old values, and setItem()
    // returns false while getItem() still gives the new value.
    EXPECT_FALSE(store->isPersistent());
    EXPECT_TRUE(debug.contains("31 bytes"));
    EXPECT_FALSE(store->getItem("PASSWORD").has_value());
    EXPECT_FALSE(store->setItem("COUNTRY", "pl"));
    EXPECT_EQ(store->getItem("COUNTRY"), bytes("pl"));

    // The bad key file is not replaced by a new key, and the store file is not moved aside.
    // Putting the right key back therefore makes the old settings readable again.
    EXPECT_EQ(readRaw(keyFile()), shortKey);
    EXPECT_EQ(readRaw(storeFile()), store0);
    EXPECT_TRUE(damagedFiles().empty());
    auto all = names();
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (std::vector<std::string>{"settings.key", "settings.store"}));
}

TEST_F(EncryptedStoreTest, KeyFileChecks)
{
    writeSample();
    // Wider permissions are narrowed, and the key still works.
    ::chmod(keyFile().c_str(), 0644);
    {
        // The inner block ends this capture before the link check starts its own.
        DebugCapture debug;
        EXPECT_EQ(open()->getItem("PASSWORD"), bytes(kPassword));
        EXPECT_TRUE(debug.contains("owner-only"));
        EXPECT_EQ(modeOf(keyFile()), 0600u);
    }
    // A key file replaced by a link is refused, not followed.
    fs::rename(keyFile(), root_ / "real.key");
    // The link leads to the valid key, so a refusal can only be due to the link and not to the
    // key's contents.
    fs::create_symlink(root_ / "real.key", keyFile());
    DebugCapture debug;
    auto store = open();
    EXPECT_FALSE(store->isPersistent());
    EXPECT_TRUE(fs::is_symlink(keyFile()));
    EXPECT_TRUE(damagedFiles().empty());
}

TEST_F(EncryptedStoreTest, InMemoryAndDefaultStores)
{
    auto memory = EncryptedStore::inMemory();
    EXPECT_FALSE(memory->isPersistent());
    EXPECT_FALSE(memory->setItem("RATING", std::vector<std::uint8_t>{1}));
    EXPECT_EQ(memory->getItem("RATING"), std::vector<std::uint8_t>{1});

    // openDefault() takes its folder from this process-wide setting, so it has to be set first.
    // The test does not create the folder itself.
    Directories::setStorageDirectory(root_ / "storage");
    {
        auto store = EncryptedStore::openDefault();
        ASSERT_TRUE(store->setItem("COUNTRY", "nl"));
        EXPECT_EQ(store->file(), root_ / "storage" / "settings.store");
    }
    EXPECT_EQ(EncryptedStore::openDefault()->getItem("COUNTRY"), bytes("nl"));
    EXPECT_TRUE(fs::exists(root_ / "storage" / "settings.key"));
}

// Start-up stores the market again every time: the same value must not cost
// a write, yet a value kept only in memory after a failed write still goes
// to disk when it is set again.
TEST_F(EncryptedStoreTest, TheSameValueAgainWritesNothingUnlessTheDiskIsBehind)
{
    writeSample();
    auto store = open();
    int writes = 0;
    // CreateTemp occurs once per write, so counting it alone counts attempted writes, including
    // ones that fail later.
    store->setWriteHook([&writes](WriteStep step) {
        writes += step == WriteStep::CreateTemp ? 1 : 0;
        return true;
    });
    EXPECT_TRUE(store->setItem("PASSWORD", kPassword));
    EXPECT_EQ(writes, 0);
    EXPECT_TRUE(store->setItem("COUNTRY", "pl"));
    EXPECT_TRUE(store->setItem("COUNTRY", "pl"));
    // Of the two equal calls only the first wrote.
    EXPECT_EQ(writes, 1);

    store->setWriteHook([&writes](WriteStep step) {
        writes += step == WriteStep::CreateTemp ? 1 : 0;
        return step != WriteStep::Rename;
    });
    // Memory holds nl after the first failure while the disk holds pl. Comparing with memory alone
    // would skip the second call; instead it tries again, which takes the count from 1 to 3.
    EXPECT_FALSE(store->setItem("COUNTRY", "nl"));
    EXPECT_FALSE(store->setItem("COUNTRY", "nl")) << "the disk still holds pl: try again";
    EXPECT_EQ(writes, 3);
    store->setWriteHook({});
    EXPECT_TRUE(store->setItem("COUNTRY", "nl"));
    EXPECT_EQ(open()->getItem("COUNTRY"), bytes("nl"));
}
