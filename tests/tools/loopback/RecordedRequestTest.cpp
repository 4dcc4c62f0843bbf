/*
 * Pins down how a recorded request is searched for a cookie in its headers and for a field in its
 * form body. Both lookups return an optional, so a value that is present but empty stays distinct
 * from a missing one.
 */
#include "loopback/RecordedRequest.h"

#include <gtest/gtest.h>

namespace kwibo::loopback {
namespace {

TEST(RecordedRequestTest, CookieIsReadFromEveryCookieHeader)
{
    // Header names match in either case but cookie names do not, the space after a semicolon is
    // optional, and a name without "=" counts as missing.
    const struct {
        std::vector<std::pair<std::string, std::string>> headers;
        std::optional<std::string> expected;
    } cases[] = {
        {{{"Cookie", "kwibo_live=abc"}}, "abc"},
        {{{"cookie", "a=1; kwibo_live=abc; b=2"}}, "abc"},
        {{{"Cookie", "a=1;kwibo_live=abc"}}, "abc"},
        {{{"Cookie", "a=1"}, {"Cookie", "kwibo_live=second"}}, "second"},
        {{{"Cookie", "kwibo_live="}}, ""},
        {{{"Cookie", "xkwibo_live=abc; kwibo_live_old=1"}}, std::nullopt},
        {{{"Cookie", "KWIBO_LIVE=abc"}}, std::nullopt},
        {{{"Cookie", "kwibo_live"}}, std::nullopt},
        {{{"X-Cookie", "kwibo_live=abc"}}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const auto& c : cases) {
        RecordedRequest request;
        request.headers = c.headers;
        EXPECT_EQ(request.cookie("kwibo_live"), c.expected)
            << (c.headers.empty() ? std::string("no headers") : c.headers.back().second);
    }
}

TEST(RecordedRequestTest, FormFieldIsTheFirstOfItsName)
{
    RecordedRequest request;
    // The plus sign decodes to a space and %21 to "!"; unlike a cookie, a bare name counts as
    // present with an empty value.
    request.body = "themeId=a&message=Well+done%21&themeId=b&empty=&bare";
    EXPECT_EQ(request.formField("themeId"), "a");
    EXPECT_EQ(request.formField("message"), "Well done!");
    EXPECT_EQ(request.formField("empty"), "");
    EXPECT_EQ(request.formField("bare"), "");
    EXPECT_EQ(request.formField("reward"), std::nullopt);
    EXPECT_EQ(request.formField("Message"), std::nullopt);
}

} // namespace
} // namespace kwibo::loopback
