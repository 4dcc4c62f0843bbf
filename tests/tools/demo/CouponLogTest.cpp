/*
 * Exercises the coupon log against real files in temporary folders, against a device that refuses
 * writes, and with no file. The tests compare two views of the same records: the lines on disk and
 * the coupons the log keeps in memory.
 */
#include "demo/CouponLog.h"

#include "loopback/TempDirectory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <thread>

namespace kwibo::demo {
namespace {

// A file that cannot be opened gives an empty list, so callers check the count before indexing.
std::vector<std::string> lines(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) {
        out.push_back(line);
    }
    return out;
}

// Leaves receivedAt alone, so a time found later was filled in by the log.
CouponLog::Coupon coupon(int child, std::string message)
{
    CouponLog::Coupon c;
    c.childID = child;
    c.firstname = "Noah";
    c.themeID = "b";
    c.message = std::move(message);
    c.rewardText = "Pancakes on Sunday ";
    return c;
}

TEST(CouponLogTest, AppendsOneJsonLinePerCouponAfterWhatTheFileHeld)
{
    loopback::TempDirectory folder;
    const auto file = folder / "coupons.jsonl";
    // The temporary stream closes at the end of this statement, so the line is on disk before the
    // log opens the file.
    std::ofstream(file) << "{\"earlier\":true}\n";
    CouponLog log(file);
    // The line break and quotes must be escaped, or this coupon would spread over two lines and
    // the count of 3 would fail.
    ASSERT_TRUE(log.record(coupon(31822, "Line one\nline \"two\"")));
    ASSERT_TRUE(log.record(coupon(31822, "")));

    // Read while the log is still open, so record() must have flushed by the time it returns.
    const auto written = lines(file);
    ASSERT_EQ(written.size(), 3u);
    EXPECT_EQ(written[0], "{\"earlier\":true}");
    const auto first = nlohmann::json::parse(written[1]);
    EXPECT_EQ(first["message"], "Line one\nline \"two\"");
    EXPECT_EQ(first["childID"], 31822);
    EXPECT_EQ(first["firstname"], "Noah");
    EXPECT_EQ(first["themeID"], "b");
    EXPECT_EQ(first["rewardText"], "Pancakes on Sunday ");
    EXPECT_TRUE(
        std::regex_match(first["receivedAt"].get<std::string>(), std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)")));
    // Two, not three: the line already in the file is not loaded as a coupon.
    EXPECT_EQ(log.coupons().size(), 2u);
    EXPECT_EQ(log.allAsJson().size(), 2u);
    EXPECT_EQ(log.allAsJson()[1]["message"], "");
}

TEST(CouponLogTest, LinesFromManyThreadsNeverMix)
{
    loopback::TempDirectory folder;
    const auto file = folder / "coupons.jsonl";
    {
        CouponLog log(file);
        std::vector<std::thread> threads;
        threads.reserve(4);
        for (int t = 0; t < 4; ++t) {
            threads.emplace_back([&log, t] {
                for (int i = 0; i < 50; ++i) {
                    // Lengths from 100 to 149 make the lines uneven. The result is not checked
                    // here; a lost coupon shows in the totals of 4 x 50 = 200.
                    log.record(coupon(t, std::string(100 + i, 'x')));
                }
            });
        }
        for (auto& thread : threads) {
            thread.join();
        }
        EXPECT_EQ(log.coupons().size(), 200u);
    }
    const auto written = lines(file);
    ASSERT_EQ(written.size(), 200u);
    for (const auto& line : written) {
        EXPECT_TRUE(nlohmann::json::accept(line)) << line;
    }
}

TEST(CouponLogTest, AFileThatCannotBeOpenedIsRefusedAtOnce)
{
    loopback::TempDirectory folder;
    // First a missing parent folder, then a path that is itself a folder.
    EXPECT_THROW(CouponLog(folder / "no" / "such" / "folder.jsonl"), std::runtime_error);
    EXPECT_THROW(CouponLog(folder.path()), std::runtime_error);
}

TEST(CouponLogTest, AFailedWriteIsReportedAndTheCouponNotKept)
{
    // A device that is always full: opening works, every write fails.
    CouponLog log("/dev/full");
    // Buffered output meets the error only when flushed, so record() has to push the line out
    // before it answers.
    EXPECT_FALSE(log.record(coupon(1, "hi")));
    EXPECT_TRUE(log.coupons().empty());
}

TEST(CouponLogTest, InMemoryWithoutAFile)
{
    CouponLog log;
    EXPECT_TRUE(log.record(coupon(1, "hi")));
    ASSERT_EQ(log.coupons().size(), 1u);
    // The time is stamped without a file too.
    EXPECT_FALSE(log.coupons()[0].receivedAt.empty());
}

} // namespace
} // namespace kwibo::demo
