/*
 * Checks that a Result holds a value or a reason, and hands its value over by move.
 */
#include "platform/result/Result.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace kwibo::platform {
namespace {

TEST(ResultTest, HoldsEitherAValueOrAReason)
{
    const auto ok = Result<int>::success(0);
    EXPECT_TRUE(ok);
    EXPECT_EQ(ok.value(), 0) << "a zero value is still a success";
    EXPECT_EQ(ok.error(), "");
    // The fallback depends on success, not on the value: 0 stays 0.
    EXPECT_EQ(ok.valueOr(7), 0);

    const auto failed = Result<int>::failure("no disk");
    EXPECT_FALSE(failed);
    EXPECT_EQ(failed.error(), "no disk");
    EXPECT_EQ(failed.valueOr(7), 7);
}

TEST(ResultTest, HandsAMoveOnlyValueOver)
{
    auto made = Result<std::unique_ptr<std::string>>::success(std::make_unique<std::string>("kept"));
    ASSERT_TRUE(made);
    // Calling value() on an rvalue moves the pointer out; a unique_ptr cannot be copied.
    std::unique_ptr<std::string> taken = std::move(made).value();
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(*taken, "kept");

    auto none = Result<std::string>::failure("gone");
    EXPECT_EQ(std::move(none).toOptional(), std::nullopt);
}

} // namespace
} // namespace kwibo::platform
