/*
 * Checks FormEncoding::encode against a table of field lists and the exact body expected for each,
 * one test per row.
 */
#include "platform/http/FormEncoding.h"

#include <gtest/gtest.h>

namespace kwibo::platform {
namespace {

struct EncodingCase {
    FormFields fields;
    std::string expected;
};

class FormEncodingTest : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(FormEncodingTest, EncodesLikeABrowserForm)
{
    EXPECT_EQ(FormEncoding::encode(GetParam().fields), GetParam().expected);
}

// The escaping works on bytes, not on letters: the one letter after J is two UTF-8 bytes and comes
// out as %C3%B6. The nul row gives std::string a length of 3, because without it the literal would
// end at the zero byte and leave just x.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormEncodingTest,
    ::testing::Values(EncodingCase{{}, ""}, EncodingCase{{{"a", "b"}}, "a=b"},
                      EncodingCase{{{"username", "jan de vries"}}, "username=jan+de+vries"},
                      // The characters that would split or change the body.
                      EncodingCase{{{"password", "a+b=c&d%e"}}, "password=a%2Bb%3Dc%26d%25e"},
                      EncodingCase{{{"message", "J\xC3\xB6rg \xE2\x82\xAC"}}, "message=J%C3%B6rg+%E2%82%AC"},
                      EncodingCase{{{"safe", "AZaz09*-._"}}, "safe=AZaz09*-._"},
                      EncodingCase{{{"other", "~/?#;\n"}}, "other=%7E%2F%3F%23%3B%0A"},
                      // Names are encoded too; order and empty values are kept.
                      EncodingCase{{{"a b", ""}, {"c&d", "1"}, {"a b", "2"}}, "a+b=&c%26d=1&a+b=2"},
                      EncodingCase{{{"nul", std::string("x\0y", 3)}}, "nul=x%00y"}));

} // namespace
} // namespace kwibo::platform
