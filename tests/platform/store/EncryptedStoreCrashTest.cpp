#include "platform/store/EncryptedStore.h"
#include "platform/store/FileKeyProvider.h"

#include "platform/debug/DebugCapture.h"

#include "StoreTestSupport.h"
#include "loopback/TempDirectory.h"
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <random>
#include <sstream>
#include <thread>

using namespace kwibo::platform;
using namespace kwibo::platform::testing;
using kwibo::testing::ChildProcess;
namespace fs = std::filesystem;

namespace {

constexpr const char* kKey = "STATE";
constexpr auto kDeadline = std::chrono::seconds(10);

// The whole value of write number n: its number, then a body whose length and
// bytes change with n, so that a mix of two writes cannot pass for either.
std::string generation(int n)
{
    std::string text = std::to_string(n) + ":";
    const int length = (n * 7919) % 3000;
    for (int i = 0; i < length; ++i) {
        text += static_cast<char>('a' + (n + i) % 26);
    }
    return text;
}

// The write the store holds: 0 when it holds none, -1 for anything that is
// not exactly one write's value.
int generationIn(const EncryptedStore& store)
{
    const auto value = store.getItem(kKey);
    if (!value) {
        return 0;
    }
    const std::string text(value->begin(), value->end());
    const int n = std::atoi(text.c_str());
    return n > 0 && text == generation(n) ? n : -1;
}

// Where the crash rounds keep their folder: tmpfs when the system has one. A
// killed process loses nothing the kernel already has, so the disk's flushes
// only make each write slower: in memory, hundreds of kills fit in a second.
fs::path fastBase()
{
    return fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
}

int envOr(const char* name, int fallback)
{
    const char* value = std::getenv(name);
    return value != nullptr && std::atoi(value) > 0 ? std::atoi(value) : fallback;
}

class EncryptedStoreCrashTest : public TempFolderTest {
protected:
    fs::path storeFile(const fs::path& dir) const { return dir / EncryptedStore::kFileName; }
    fs::path keyFile(const fs::path& dir) const { return dir / EncryptedStore::kKeyFileName; }

    std::unique_ptr<EncryptedStore> open(const fs::path& dir) const
    {
        return std::make_unique<EncryptedStore>(storeFile(dir), std::make_unique<FileKeyProvider>(keyFile(dir)));
    }

    // The child: opens the store as the app does, says "R", then writes the
    // next `count` generations (endlessly when negative), acknowledging each
    // once setItem says it is on disk. With `killBefore`, it kills itself
    // just before that step of its first write.
    std::function<int(int)> writer(const fs::path& dir, int count, std::optional<WriteStep> killBefore = {}) const
    {
        return [this, dir, count, killBefore](int out) {
            DebugCapture quiet;
            auto store = open(dir);
            int n = generationIn(*store);
            if (!store->isPersistent() || n < 0) {
                return 2;
            }
            if (killBefore) {
                store->setWriteHook([step = *killBefore](WriteStep at) {
                    if (at == step) {
                        ::raise(SIGKILL);
                    }
                    return true;
                });
            }
            ChildProcess::send(out, "R\n");
            for (int i = 0; count < 0 || i < count; ++i) {
                ++n;
                if (!store->setItem(kKey, generation(n))) {
                    return 3;
                }
                ChildProcess::send(out, std::to_string(n) + "\n");
            }
            return 0;
        };
    }

    // Opens the store as the app does after a crash: nothing may be reported
    // damaged or moved aside, and the unfinished write is gone. Gives the
    // generation it holds.
    int recover(const fs::path& dir) const
    {
        DebugCapture debug;
        auto store = open(dir);
        EXPECT_TRUE(store->isPersistent());
        EXPECT_FALSE(debug.contains("damaged"));
        for (const auto& entry : fs::directory_iterator(dir)) {
            const std::string name = entry.path().filename().string();
            EXPECT_FALSE(name.starts_with("settings.store.")) << name;
        }
        return generationIn(*store);
    }

    // The last generation a child acknowledged, or `from` when none.
    static int lastAcknowledged(const std::string& output, int from)
    {
        std::istringstream lines(output);
        std::string line;
        int last = from;
        while (std::getline(lines, line)) {
            if (!line.empty() && line != "R") {
                last = std::atoi(line.c_str());
            }
        }
        return last;
    }
};

TEST_F(EncryptedStoreCrashTest, KilledBeforeEachStepOfAWriteKeepsTheOldOrTheNewContents)
{
    const WriteStep steps[] = {WriteStep::CreateTemp, WriteStep::WriteTemp, WriteStep::SyncTemp, WriteStep::Rename,
                               WriteStep::SyncFolder};
    for (const int before : {0, 3}) {
        for (const WriteStep step : steps) {
            const int index = static_cast<int>(step);
            SCOPED_TRACE("step " + std::to_string(index) + " over generation " + std::to_string(before));
            const fs::path dir = root_ / (std::to_string(before) + "-" + std::to_string(index));
            fs::create_directory(dir);
            if (before > 0) {
                DebugCapture quiet;
                auto store = open(dir);
                for (int n = 1; n <= before; ++n) {
                    ASSERT_TRUE(store->setItem(kKey, generation(n)));
                }
            }

            ChildProcess child(writer(dir, 1, step));
            const auto exit = child.finish(kDeadline);
            ASSERT_EQ(exit.signal, SIGKILL) << "the child did not reach the step (exit code " << exit.code << ")";
            EXPECT_EQ(exit.output, "R\n");

            // Until the rename the old file stands; after it, the new one.
            const int expected = step == WriteStep::SyncFolder ? before + 1 : before;
            EXPECT_EQ(recover(dir), expected);
            EXPECT_EQ(fs::exists(storeFile(dir)), expected > 0);

            // And the store goes on from there.
            ASSERT_TRUE(open(dir)->setItem(kKey, generation(expected + 1)));
            EXPECT_EQ(recover(dir), expected + 1);
        }
    }
}

// A few hundred kills by default; KWIBO_CRASH_ROUNDS=100000 (and another
// KWIBO_CRASH_SEED) for a long run by hand.
TEST_F(EncryptedStoreCrashTest, KilledAtRandomMomentsItReadsBackTheLastOrTheNextWriteWhole)
{
    const unsigned seed = static_cast<unsigned>(envOr("KWIBO_CRASH_SEED", 20240611));
    const int rounds = envOr("KWIBO_CRASH_ROUNDS", 300);
    RecordProperty("seed", static_cast<int>(seed));
    SCOPED_TRACE("seed " + std::to_string(seed));

    const kwibo::loopback::TempDirectory folder{fastBase()};
    ASSERT_FALSE(folder.path().empty());
    // Kill times spread over the first few writes of each child.
    const fs::path scratch = folder.path() / "scratch";
    fs::create_directory(scratch);
    double writeUs = 0;
    {
        DebugCapture quiet;
        auto store = open(scratch);
        const auto start = std::chrono::steady_clock::now();
        for (int n = 1; n <= 10; ++n) {
            ASSERT_TRUE(store->setItem(kKey, generation(n)));
        }
        writeUs = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / 10;
    }
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> delayUs(0.0, 3.0 * writeUs);
    std::bernoulli_distribution whileOpening(0.1);

    const fs::path dir = folder.path() / "store";
    fs::create_directory(dir);
    int state = 0;
    int inFlight = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ChildProcess child(writer(dir, -1));
        ASSERT_TRUE(child.started());
        if (!whileOpening(random)) {
            std::string seen;
            const auto until = std::chrono::steady_clock::now() + kDeadline;
            while (seen.find("R\n") == std::string::npos && std::chrono::steady_clock::now() < until) {
                seen += child.readSome(std::chrono::milliseconds(100));
            }
            ASSERT_NE(seen.find("R\n"), std::string::npos) << "the child never opened the store";
        }
        std::this_thread::sleep_for(std::chrono::duration<double, std::micro>(delayUs(random)));
        child.kill();
        const auto exit = child.finish(kDeadline);
        ASSERT_EQ(exit.signal, SIGKILL) << "the child stopped by itself (exit code " << exit.code << ")";

        const int acknowledged = lastAcknowledged(exit.output, state);
        const int found = recover(dir);
        // What setItem confirmed is there, or the write it was in the middle of.
        ASSERT_TRUE(found == acknowledged || found == acknowledged + 1)
            << "found " << found << " after write " << acknowledged << " was confirmed";
        inFlight += found == acknowledged + 1 ? 1 : 0;
        state = found;
    }
    RecordProperty("writeMicroseconds", static_cast<int>(writeUs));
    RecordProperty("writes", state);
    RecordProperty("caughtAfterTheRename", inFlight);
    EXPECT_GT(state, 0);
}

} // namespace
