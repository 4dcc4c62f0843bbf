/*
 * Runs MainView::readLaunchLink over a table of links and compares the child id it returns, so
 * each parsing rule is pinned by an example.
 */
#include "app/view/main/MainView.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace kwibo {
namespace {

struct Case {
    const char* link;
    // Empty means the text holds no usable link; 0 means a link was read but gave no usable id.
    std::optional<std::int32_t> childID;
};

class LaunchLinkCases : public ::testing::TestWithParam<Case> {};

TEST_P(LaunchLinkCases, ReadsTheChildIdOrIgnoresTheLink)
{
    EXPECT_EQ(MainView::readLaunchLink(GetParam().link), GetParam().childID) << GetParam().link;
}

// Fractions are cut towards zero (-3.7 gives -3) and large numbers wrap at 32 bits: 4294967297 is
// 2^32 + 1, so 1. With two links in the text the first one counts.
INSTANTIATE_TEST_SUITE_P(
    Links, LaunchLinkCases,
    ::testing::Values(Case{"kwibo://{\"child_id\":7}", 7}, Case{"kwibo://%7B%22child_id%22%3A12%7D", 12},
                      Case{"kwibo://%u007B\"child_id\":5%u007D", 5}, Case{"kwibo://{\"child_id\":\"42\"}", 42},
                      Case{"kwibo://{\"child_id\":\" 42 \"}", 42}, Case{"kwibo://{\"child_id\":9.9}", 9},
                      Case{"kwibo://{\"child_id\":-3.7}", -3}, Case{"kwibo://{\"child_id\":4294967297}", 1},
                      Case{"kwibo://{\"child_id\":\"abc\"}", 0}, Case{"kwibo://{\"child_id\":\"0x10\"}", 0},
                      Case{"kwibo://{\"child_id\":\"Infinity\"}", 0}, Case{"kwibo://{\"child_id\":\"1e3\"}", 1000},
                      Case{"kwibo://{\"child_id\":true}", 0}, Case{"kwibo://{\"other\":1}", 0},
                      Case{"kwibo://[1,2]", 0}, Case{"kwibo://null", std::nullopt},
                      Case{"kwibo://{broken", std::nullopt}, Case{"https://example.org/{\"child_id\":7}", std::nullopt},
                      Case{"", std::nullopt}, Case{"xx kwibo://{\"child_id\":8}kwibo://{\"child_id\":9}", 8}));

} // namespace
} // namespace kwibo
