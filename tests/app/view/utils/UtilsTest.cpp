/*
 * Checks the helpers for scaling lengths, centring objects, saving small settings and recognising
 * the platform. Scaling and centring read the screen from process-wide state, so a test sets a
 * screen first and the fixture's guard restores it afterwards. The settings tests write through
 * the helpers and also look at the raw stored bytes, which pins the storage format as well as the
 * round trip.
 */
#include "app/view/utils/Utils.h"

#include "app/AppStateGuard.h"
#include "app/model/constants/Constants.h"
#include "app/model/constants/StoreKeyConstants.h"
#include "platform/debug/DebugCapture.h"
#include "platform/device/DeviceInfo.h"
#include "platform/store/EncryptedStore.h"
#include "support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace kwibo {
namespace {

using platform::DeviceInfo;
using platform::EncryptedStore;

// Width, height and the extras are in device pixels, the stage size in points. In the rows used
// here the extras are what remains beyond a 320 x 480 layout at the screen's scale: 750 x 1334 at
// scale 2 gives 750 - 640 = 110 and 1334 - 960 = 374. They can be negative, as for 1536 x 2048 at
// 4.5, where 2048 - 2160 = -112.
struct Screen {
    int width;
    int height;
    double extraWidth;
    double extraHeight;
    int stageWidth;
    int stageHeight;
};

// Sets every value that scaling and centring depend on, so that nothing is left over from the
// previous row. It returns void because ASSERT_TRUE needs that; a refused size ends the helper
// before the constants change.
void useScreen(const Screen& screen)
{
    ASSERT_TRUE(DeviceInfo::setScreenSize(screen.width, screen.height));
    Constants::setExtraScreenWidth(screen.extraWidth);
    Constants::setExtraScreenHeight(screen.extraHeight);
    Constants::setStageWidth(screen.stageWidth);
    Constants::setStageHeight(screen.stageHeight);
}

// GoogleTest builds a new fixture object for each test, so the guard below acts once per test, not
// once for the whole group.
class UtilsTest : public kwibo::testing::RuntimeFixture {
protected:
    // Puts back the screen the tests use.
    kwibo::testing::AppStateGuard appState_;
};

TEST_F(UtilsTest, ScalesTheWorkedScreens)
{
    struct Row {
        Screen screen;
        int width100;
        int height100;
        int height50;
    };
    // A length grows by extra / screen size and the fraction is cut. For 640 x 1136, 176 / 1136 is
    // about 0.155, so 100 becomes 115 and 50 becomes 57, not 58.
    const std::vector<Row> rows = {
        {{320, 480, 0, 0, 320, 480}, 100, 100, 50},       {{480, 800, 0, 80, 320, 533}, 100, 110, 55},
        {{640, 960, 0, 0, 320, 480}, 100, 100, 50},       {{640, 1136, 0, 176, 320, 568}, 100, 115, 57},
        {{750, 1334, 110, 374, 375, 667}, 114, 128, 64},  {{768, 1024, 128, 64, 384, 512}, 116, 106, 53},
        {{800, 1280, 0, 80, 320, 512}, 100, 106, 53},     {{1080, 1920, 120, 480, 360, 640}, 111, 125, 62},
        {{1242, 2208, 122, 528, 354, 630}, 109, 123, 61}, {{1536, 2048, 96, -112, 341, 455}, 106, 94, 47},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.screen.width) + " x " + std::to_string(row.screen.height));
        useScreen(row.screen);
        EXPECT_EQ(Utils::scaleWidth(100), row.width100);
        EXPECT_EQ(Utils::scaleHeight(100), row.height100);
        EXPECT_EQ(Utils::scaleHeight(50), row.height50);
    }
}

TEST_F(UtilsTest, ScalingMeasuresExtraPixelsAgainstTheFullScreen)
{
    useScreen({750, 1334, 110, 374, 375, 667});
    // Less than the stage width: the factor is extra / 750, not extra / 320.
    EXPECT_EQ(Utils::scaleWidth(320), 366);
    // Zero stays zero whatever the factor, and a result too large for an int stops at the maximum
    // instead of wrapping.
    EXPECT_EQ(Utils::scaleWidth(0), 0);
    // Cut toward zero on both sides of 0.
    EXPECT_EQ(Utils::scaleHeight(-100), -128);
    EXPECT_EQ(Utils::scaleWidth(std::numeric_limits<int>::max()), std::numeric_limits<int>::max());

    // The tablet's negative extra height shrinks lengths.
    useScreen({1536, 2048, 96, -112, 341, 455});
    // The factor is 1 - 112 / 2048, about 0.945: 100 gives 94.5, cut to 94, and 480 gives 453.75,
    // cut to 453.
    EXPECT_EQ(Utils::scaleHeight(100), 94);
    EXPECT_EQ(Utils::scaleHeight(480), 453);
}

// Offers just the size getters and position setters that centring calls, so no display object is
// needed. The positions start at -1, which no row expects, so a coordinate left unset shows up.
struct FakeObject {
    double w = 0;
    double h = 0;
    double x = -1;
    double y = -1;
    double width() const { return w; }
    double height() const { return h; }
    void setX(double value) { x = value; }
    void setY(double value) { y = value; }
};

TEST_F(UtilsTest, CentresOnTheStageWithWholeHalves)
{
    useScreen({750, 1334, 110, 374, 375, 667});
    struct Row {
        double width;
        double height;
        double x;
        double y;
    };
    // Stage and object are halved separately as whole numbers: 375 / 2 = 187 and 101.7 is cut to
    // 101, then halved to 50, giving 137. Halving the difference instead would give 136 for that
    // row. A size that is not a number counts as 0.
    const std::vector<Row> rows = {
        {100, 50, 137, 308},                    // 187 - 50, 333 - 25
        {101.7, 51.9, 137, 308},                // fractions cut before halving
        {375, 667, 0, 0},                       // the stage itself
        {400, 700, -13, -17},                   // larger than the stage
        {0, 0, 187, 333},                       // an empty object
        {std::nan(""), std::nan(""), 187, 333}, // no crash on a broken size
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.width) + " x " + std::to_string(row.height));
        FakeObject object{row.width, row.height};
        Utils::center(object);
        EXPECT_EQ(object.x, row.x);
        EXPECT_EQ(object.y, row.y);

        // Starts from known coordinates: x must be replaced while y keeps its 9.
        FakeObject onlyX{row.width, row.height, 5, 9};
        Utils::centerX(onlyX);
        EXPECT_EQ(onlyX.x, row.x);
        EXPECT_EQ(onlyX.y, 9);
    }
}

TEST_F(UtilsTest, TextsRoundTripAsTheirUtf8Bytes)
{
    // The explicit length of 10 keeps the text beyond the embedded zero, where a plain literal
    // would end. The empty text must come back as a stored empty value, not as an absent one.
    const std::vector<std::string> texts = {"Zażółć gęślą jaźń", "ŁÓDŹ", "", "plain", std::string("nul\0inside", 10)};
    for (const auto& text : texts) {
        Utils::saveEncryptedString(runtime().store(), StoreKeyConstants::USERNAME, text);
        EXPECT_EQ(Utils::loadEncryptedString(runtime().store(), StoreKeyConstants::USERNAME), text);
        const auto bytes = runtime().store().getItem(StoreKeyConstants::USERNAME);
        ASSERT_TRUE(bytes.has_value());
        EXPECT_EQ(std::string(bytes->begin(), bytes->end()), text) << "no length or terminator around the bytes";
    }
}

TEST_F(UtilsTest, AbsentAndDamagedTexts)
{
    // Must run before the write below, while the key has no entry; absence is reported as no value
    // rather than an empty text.
    EXPECT_EQ(Utils::loadEncryptedString(runtime().store(), StoreKeyConstants::COUNTRY), std::nullopt);
    // 0xFF can't occur in UTF-8. It is read back as the replacement character U+FFFD, the bytes EF
    // BF BD, and its neighbours survive.
    const std::vector<std::uint8_t> notUtf8 = {'n', 0xFF, 'l'};
    static_cast<void>(runtime().store().setItem(StoreKeyConstants::COUNTRY, notUtf8));
    EXPECT_EQ(Utils::loadEncryptedString(runtime().store(), StoreKeyConstants::COUNTRY), "n\xEF\xBF\xBDl");
}

TEST_F(UtilsTest, BooleansAreOneByteAndAbsentReadsFalse)
{
    // Read before the first save, so this is the default for a missing entry and not a stored
    // false.
    EXPECT_FALSE(Utils::loadEncryptedBoolean(runtime().store(), StoreKeyConstants::RATING));

    Utils::saveEncryptedBoolean(runtime().store(), StoreKeyConstants::RATING, false);
    EXPECT_FALSE(Utils::loadEncryptedBoolean(runtime().store(), StoreKeyConstants::RATING));
    // Compares the whole entry, so a saved false must be present as one zero byte and differs from
    // an absent key.
    EXPECT_EQ(runtime().store().getItem(StoreKeyConstants::RATING), std::vector<std::uint8_t>{0});

    Utils::saveEncryptedBoolean(runtime().store(), StoreKeyConstants::RATING, true);
    EXPECT_TRUE(Utils::loadEncryptedBoolean(runtime().store(), StoreKeyConstants::RATING));
    EXPECT_EQ(runtime().store().getItem(StoreKeyConstants::RATING), std::vector<std::uint8_t>{1});

    struct Row {
        std::vector<std::uint8_t> bytes;
        bool expected;
    };
    // Only the first byte counts; any non-zero byte is true.
    const std::vector<Row> rows = {{{}, false}, {{2}, true}, {{0, 1}, false}, {{0xFF, 0}, true}};
    // These entries are written directly, as the helper itself only produces 0 or 1. An entry with
    // no bytes reads as false.
    for (const auto& row : rows) {
        static_cast<void>(runtime().store().setItem(StoreKeyConstants::FIRST_RUN_METER, row.bytes));
        EXPECT_EQ(Utils::loadEncryptedBoolean(runtime().store(), StoreKeyConstants::FIRST_RUN_METER), row.expected);
    }
}

TEST_F(UtilsTest, AnUnsavedSettingSaysSoWithoutItsValue)
{
    // The fixture's store keeps values in memory only: no save reaches a disk.
    ASSERT_FALSE(runtime().store().isPersistent());
    platform::DebugCapture capture;
    Utils::saveEncryptedString(runtime().store(), StoreKeyConstants::PASSWORD, "s3cret-Value");
    Utils::saveEncryptedBoolean(runtime().store(), StoreKeyConstants::RATING, true);
    // Matching the complete lines in order proves that each save reports once and names only the
    // key, so the value can't slip into the log.
    EXPECT_EQ(capture.lines(), (std::vector<std::string>{
                                   "Utils: the setting PASSWORD could not be saved and lasts for this session only",
                                   "Utils: the setting RATING could not be saved and lasts for this session only"}));
    // The session still sees both values.
    EXPECT_EQ(Utils::loadEncryptedString(runtime().store(), StoreKeyConstants::PASSWORD), "s3cret-Value");
    EXPECT_TRUE(Utils::loadEncryptedBoolean(runtime().store(), StoreKeyConstants::RATING));
}

TEST_F(UtilsTest, IsAndroidLooksForTheWordInAnyCase)
{
    struct Row {
        std::string manufacturer;
        bool android;
    };
    const std::vector<Row> rows = {
        {"Android Linux", true},  {"ANDROID", true}, {"samsung android", true}, {"iOS", false},
        {"Linux Desktop", false}, {"", false},       {"Andro id", false},
    };
    for (const auto& row : rows) {
        DeviceInfo::setManufacturer(row.manufacturer);
        // Created anew for each row and after the manufacturer is set, so it holds just what the
        // check itself logs.
        platform::DebugCapture capture;
        EXPECT_EQ(Utils::isAndroid(), row.android) << row.manufacturer;
        // The check logs one line even for an empty manufacturer. The count is asserted first
        // because the line is indexed below.
        ASSERT_EQ(capture.lines().size(), 1u);
        // Lowers ASCII letters by hand, so the expected log line doesn't depend on the locale or
        // on the code being tested.
        std::string lower;
        for (char c : row.manufacturer) {
            lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        }
        EXPECT_EQ(capture.lines()[0], lower);
    }
}

} // namespace
} // namespace kwibo
