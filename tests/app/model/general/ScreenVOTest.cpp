#include "app/model/general/ScreenVO.h"

#include "app/model/constants/ScreenConstants.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>

namespace kwibo {
namespace {

// No positional form compiles, in parentheses or braces: the flags go by
// name, so a swapped pair cannot slip through.
template <typename... Args>
concept BracedFrom = requires(Args... args)
{
    ScreenVO{args...};
};
static_assert(!std::is_constructible_v<ScreenVO, std::string>);
static_assert(!std::is_constructible_v<ScreenVO, std::string, bool>);
static_assert(!std::is_constructible_v<ScreenVO, std::string, bool, bool, bool>);
static_assert(!std::is_constructible_v<ScreenVO, std::string, std::int32_t>);
static_assert(!std::is_constructible_v<ScreenVO, std::string, ScreenVO::Data, bool, bool, bool, bool, bool, bool>);
static_assert(!BracedFrom<std::string>);
static_assert(!BracedFrom<std::string, ScreenVO::Data, bool, bool>);

template <typename D>
concept NamedData = requires(D data)
{
    ScreenVO{.id = "X", .data = data};
};
static_assert(NamedData<std::int32_t> && NamedData<std::string> && NamedData<std::shared_ptr<ChildVO>>);

TEST(ScreenVOTest, Defaults)
{
    const ScreenVO screen{.id = ScreenConstants::SCREEN_METER};
    EXPECT_EQ(screen.id, "METER");
    EXPECT_TRUE(std::holds_alternative<std::monostate>(screen.data));
    EXPECT_TRUE(screen.backEnabled);
    EXPECT_TRUE(screen.navEnabled);
    EXPECT_FALSE(screen.firstInStack);
    EXPECT_TRUE(screen.sideMenuEnabled);
    EXPECT_TRUE(screen.rewardEnabled);
    EXPECT_TRUE(screen.tipsEnabled);
}

TEST(ScreenVOTest, EachFlagByName)
{
    struct Row {
        int position; // which flag alone is switched from its default
        bool back, nav, first, side, reward, tips;
    };
    const Row rows[] = {
        {0, false, true, false, true, true, true}, {1, true, false, false, true, true, true},
        {2, true, true, true, true, true, true},   {3, true, true, false, false, true, true},
        {4, true, true, false, true, false, true}, {5, true, true, false, true, true, false},
    };
    for (const auto& row : rows) {
        const ScreenVO screen{.id = "X",
                              .data = "Title",
                              .navEnabled = row.nav,
                              .backEnabled = row.back,
                              .firstInStack = row.first,
                              .sideMenuEnabled = row.side,
                              .rewardEnabled = row.reward,
                              .tipsEnabled = row.tips};
        SCOPED_TRACE(row.position);
        EXPECT_EQ(screen.backEnabled, row.back);
        EXPECT_EQ(screen.navEnabled, row.nav);
        EXPECT_EQ(screen.firstInStack, row.first);
        EXPECT_EQ(screen.sideMenuEnabled, row.side);
        EXPECT_EQ(screen.rewardEnabled, row.reward);
        EXPECT_EQ(screen.tipsEnabled, row.tips);
    }
}

TEST(ScreenVOTest, DataKinds)
{
    EXPECT_EQ(std::get<std::string>(ScreenVO{.id = "LOGIN", .data = "Log in"}.data), "Log in");
    EXPECT_EQ(std::get<std::int32_t>(ScreenVO{.id = "METER", .data = 42}.data), 42);
    const auto child = std::make_shared<ChildVO>();
    EXPECT_EQ(std::get<std::shared_ptr<ChildVO>>(ScreenVO{.id = "METER", .data = child}.data), child);
}

} // namespace
} // namespace kwibo
