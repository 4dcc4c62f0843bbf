#include "app/view/utils/Utils.h"

#include "platform/debug/DebugConsole.h"
#include "platform/device/DeviceInfo.h"
#include "platform/store/EncryptedStore.h"
#include "platform/text/UnicodeCase.h"
#include "platform/text/Utf8.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <vector>

namespace kwibo {

namespace {

// The whole-number half, rounded down, of the length cut to a whole number.
std::int64_t half(double length)
{
    // Held in 64 bits because the subtraction below would overflow an int at its minimum.
    const std::int64_t whole = Utils::cutToInt(length);
    // Division truncates toward zero, so negatives are shifted by one first to round down: 3 gives
    // 1, -3 gives -4 / 2 = -2.
    return whole >= 0 ? whole / 2 : (whole - 1) / 2;
}

// Names the key only: values are credentials and personal settings.
void reportUnsaved(std::string_view key)
{
    platform::DebugConsole::line("Utils: the setting " + std::string(key) +
                                 " could not be saved and lasts for this session only");
}

} // namespace

int Utils::cutToInt(double value)
{
    // NaN compares false with everything, so it would pass both range checks and reach the cast,
    // which is undefined for it.
    if (std::isnan(value)) {
        return 0;
    }
    // Casting a double outside the int range is undefined behaviour, hence the clamping before the
    // cast.
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(value);
}

int Utils::scaleLength(int value, double extraPixels, int screenPixels)
{
    // The platform refuses sizes below 1; should one slip through, keep the
    // design length rather than divide by it.
    if (screenPixels <= 0) {
        return value;
    }
    // A value of 50 with 160 extra pixels on a 640 pixel screen gives 50 * 1.25 = 62.5, cut to 62.
    return cutToInt(value * (extraPixels / screenPixels + 1));
}

int Utils::scaleWidth(int value)
{
    return scaleLength(value, Constants::extraScreenWidth(), platform::DeviceInfo::screenWidth());
}

int Utils::scaleHeight(int value)
{
    return scaleLength(value, Constants::extraScreenHeight(), platform::DeviceInfo::screenHeight());
}

int Utils::centeredPosition(int stageLength, double objectLength)
{
    // Halving each length separately matters: stage 320 and object 51 give 160 - 25 = 135, whereas
    // half the difference would be 134. An object larger than the stage gets a negative position.
    return static_cast<int>(half(stageLength) - half(objectLength));
}

void Utils::saveEncryptedString(platform::EncryptedStore& store, std::string_view key, std::string_view text)
{
    if (!store.setItem(key, text)) {
        reportUnsaved(key);
    }
}

std::optional<std::string> Utils::loadEncryptedString(platform::EncryptedStore& store, std::string_view key)
{
    const auto bytes = store.getItem(key);
    if (!bytes) {
        return std::nullopt;
    }
    // Bytes that are not UTF-8 (a damaged value) decode with replacement
    // characters, so callers always get valid text.
    return platform::Utf8::sanitize(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

void Utils::saveEncryptedBoolean(platform::EncryptedStore& store, std::string_view key, bool value)
{
    const std::uint8_t byte = value ? 1 : 0;
    if (!store.setItem(key, std::span<const std::uint8_t>(&byte, 1))) {
        reportUnsaved(key);
    }
}

bool Utils::loadEncryptedBoolean(platform::EncryptedStore& store, std::string_view key)
{
    const auto bytes = store.getItem(key);
    return bytes && !bytes->empty() && bytes->front() != 0;
}

bool Utils::isAndroid()
{
    // Lower-cased so that the search below matches "Android" in any casing, anywhere in the name.
    const std::string manufacturer = platform::UnicodeCase::toLower(platform::DeviceInfo::manufacturer());
    platform::DebugConsole::line(manufacturer);
    return manufacturer.find("android") != std::string::npos;
}

} // namespace kwibo
