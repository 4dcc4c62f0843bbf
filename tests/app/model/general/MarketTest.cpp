#include "app/model/general/Market.h"

#include "app/AppStateGuard.h"
#include "app/model/constants/StoreKeyConstants.h"
#include "app/nativeExtensions/TAVOUtils.h"
#include "app/view/utils/Utils.h"
#include "platform/device/DeviceInfo.h"
#include "support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kwibo {
namespace {

using platform::DeviceInfo;

// The desktop has no SIM card: the origin country is the default locale's
// region, or "us".
class MarketTest : public testing::RuntimeFixture {
protected:
    // The question the entry class asks the device.
    std::string establish()
    {
        return Market::establish(runtime().store(),
                                 [] { return TAVOUtils::getInstance().getOriginCountryCode(TAVOUtils::COUNTRY_US); });
    }

    // A device utilities instance of each test's own.
    testing::AppStateGuard appState_;
};

TEST_F(MarketTest, StoredMarketWinsAndAnythingElseBecomesUs)
{
    struct Row {
        std::optional<std::string> stored;
        std::string locale;
        std::string market;
    };
    const std::vector<Row> rows = {
        // Nothing stored: the origin country decides.
        {std::nullopt, "pl-PL", "pl"},
        {std::nullopt, "nl-NL", "nl"},
        {std::nullopt, "en-US", "us"},
        {std::nullopt, "en-GB", "us"},
        {std::nullopt, "de-DE", "us"},
        {std::nullopt, "en", "us"},
        // Stored: kept when exactly a market code, the locale never asked.
        {"pl", "nl-NL", "pl"},
        {"nl", "pl-PL", "nl"},
        {"us", "pl-PL", "us"},
        {"NL", "nl-NL", "us"},
        {"de", "pl-PL", "us"},
        {"", "pl-PL", "us"},
        {" nl", "nl-NL", "us"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE((row.stored ? "stored \"" + *row.stored + "\"" : std::string("nothing stored")) + ", locale " +
                     row.locale);
        restart(); // an empty store
        if (row.stored) {
            Utils::saveEncryptedString(runtime().store(), StoreKeyConstants::COUNTRY, *row.stored);
        }
        DeviceInfo::setDefaultLocale(row.locale);
        EXPECT_EQ(establish(), row.market);
        EXPECT_EQ(Utils::loadEncryptedString(runtime().store(), StoreKeyConstants::COUNTRY), row.market)
            << "stored again";
    }
}

TEST_F(MarketTest, TheFirstChoiceStaysOnLaterStarts)
{
    DeviceInfo::setDefaultLocale("pl-PL");
    EXPECT_EQ(establish(), "pl");
    // A later start on a device whose locale changed keeps the stored market.
    DeviceInfo::setDefaultLocale("nl-NL");
    EXPECT_EQ(establish(), "pl");
}

TEST_F(MarketTest, TheDeviceIsAskedOnlyWhileNothingIsStored)
{
    int asked = 0;
    const auto device = [&asked] {
        ++asked;
        return std::string("nl");
    };
    EXPECT_EQ(Market::establish(runtime().store(), device), "nl");
    EXPECT_EQ(Market::establish(runtime().store(), device), "nl");
    EXPECT_EQ(asked, 1);
}

TEST_F(MarketTest, MarketCodesAreExact)
{
    for (const char* code : {"nl", "us", "pl"}) {
        EXPECT_TRUE(Market::isMarket(code)) << code;
    }
    for (const char* code : {"NL", "Us", "pL", "", "de", "nl ", "nll", "u"}) {
        EXPECT_FALSE(Market::isMarket(code)) << code;
    }
}

} // namespace
} // namespace kwibo
