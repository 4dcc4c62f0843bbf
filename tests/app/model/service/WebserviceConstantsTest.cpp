#include "app/model/service/WebserviceConstants.h"

#include "platform/store/EncryptedStore.h"
#include "support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace kwibo;

namespace {

class WebserviceConstantsTest : public kwibo::testing::RuntimeFixture {
protected:
    HarnessOptions harnessOptions() const override { return HarnessOptions().webApi(apiUrl_); }

    // Left unset, it lets the stored market choose the API host.
    std::optional<std::string> apiUrl_;
};

TEST_F(WebserviceConstantsTest, StoredMarketSelectsHostsAndEveryOtherMarketGetsUs)
{
    struct Case {
        std::optional<std::string> market;
        const char* api = nullptr;
        const char* avatar = nullptr;
    };
    const Case cases[] = {
        {"nl", WebserviceConstants::KWIBO_API_URL_NL, WebserviceConstants::KWIBO_API_AVATAR_URL_NL},
        {"us", WebserviceConstants::KWIBO_API_URL_US, WebserviceConstants::KWIBO_API_AVATAR_URL_US},
        {"pl", WebserviceConstants::KWIBO_API_URL_PL, WebserviceConstants::KWIBO_API_AVATAR_URL_PL},
        {"de", WebserviceConstants::KWIBO_API_URL_US, WebserviceConstants::KWIBO_API_AVATAR_URL_US},
        {"NL", WebserviceConstants::KWIBO_API_URL_US, WebserviceConstants::KWIBO_API_AVATAR_URL_US},
        {"", WebserviceConstants::KWIBO_API_URL_US, WebserviceConstants::KWIBO_API_AVATAR_URL_US},
    };
    EXPECT_EQ(WebserviceConstants::getAPIURL(runtime().store(), runtime().apiUrlOverride()),
              WebserviceConstants::KWIBO_API_URL_US)
        << "no stored market";
    EXPECT_EQ(WebserviceConstants::getAvatarURL(runtime().store()), WebserviceConstants::KWIBO_API_AVATAR_URL_US);
    for (const auto& c : cases) {
        SCOPED_TRACE(*c.market);
        static_cast<void>(runtime().store().setItem("COUNTRY", *c.market));
        EXPECT_EQ(WebserviceConstants::getAPIURL(runtime().store(), runtime().apiUrlOverride()), c.api);
        EXPECT_EQ(WebserviceConstants::getAvatarURL(runtime().store()), c.avatar);
    }
}

TEST_F(WebserviceConstantsTest, HostsAreDistinctAndWellFormed)
{
    for (const char* api : {WebserviceConstants::KWIBO_API_URL_NL, WebserviceConstants::KWIBO_API_URL_US,
                            WebserviceConstants::KWIBO_API_URL_PL}) {
        const std::string url = api;
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        EXPECT_EQ(url.rfind("https://", 0), 0u) << url;
        EXPECT_EQ(url.back(), '/') << url;
    }
    for (const char* avatar :
         {WebserviceConstants::KWIBO_API_AVATAR_URL_NL, WebserviceConstants::KWIBO_API_AVATAR_URL_US,
          WebserviceConstants::KWIBO_API_AVATAR_URL_PL}) {
        const std::string url = avatar;
        // Children's pictures travel over TLS like the API.
        EXPECT_EQ(url.rfind("https://", 0), 0u) << url;
        EXPECT_TRUE(url.ends_with("/avatar/{0}/{1}")) << url;
    }
    // Compares the characters and not the pointers; with equal hosts the market table could not
    // tell a right choice from the fallback.
    EXPECT_STRNE(WebserviceConstants::KWIBO_API_URL_NL, WebserviceConstants::KWIBO_API_URL_US);
    EXPECT_STRNE(WebserviceConstants::KWIBO_API_URL_PL, WebserviceConstants::KWIBO_API_URL_US);
}

TEST_F(WebserviceConstantsTest, TheRuntimesApiUrlRedirectsEveryMarket)
{
    apiUrl_ = "https://127.0.0.1:1/";
    restart();
    static_cast<void>(runtime().store().setItem("COUNTRY", "nl"));
    EXPECT_EQ(WebserviceConstants::getAPIURL(runtime().store(), runtime().apiUrlOverride()), "https://127.0.0.1:1/");
    EXPECT_EQ(WebserviceConstants::getAvatarURL(runtime().store()), WebserviceConstants::KWIBO_API_AVATAR_URL_NL)
        << "the avatar host follows the market still";
    apiUrl_.reset();
    restart();
    static_cast<void>(runtime().store().setItem("COUNTRY", "nl"));
    EXPECT_EQ(WebserviceConstants::getAPIURL(runtime().store(), runtime().apiUrlOverride()),
              WebserviceConstants::KWIBO_API_URL_NL);
}

} // namespace
