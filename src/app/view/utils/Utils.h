#pragma once

#include "app/model/constants/Constants.h"

#include <concepts>
#include <optional>
#include <string>
#include <string_view>

namespace kwibo::platform {
class EncryptedStore;
} // namespace kwibo::platform

namespace kwibo {

// Anything with a position and a size: display objects, and fakes in tests.
template <typename T>
concept Placeable = requires(T& object)
{
    {
        object.width()
        } -> std::convertible_to<double>;
    {
        object.height()
        } -> std::convertible_to<double>;
    object.setX(0.0f);
    object.setY(0.0f);
};

// Shared helpers: design lengths to stage points, centring on the stage, the
// encrypted settings store and the Android test.
class Utils {
public:
    // A design length of the 320 x 480 layout in stage points: the extra
    // pixels measured against the full screen, cut toward zero.
    static int scaleWidth(int value);
    static int scaleHeight(int value);
    // The same for a screen that is not (yet) the device's: value x
    // (extraPixels / screenPixels + 1), cut toward zero. A screen length
    // that is not positive keeps the design length.
    static int scaleLength(int value, double extraPixels, int screenPixels);
    // Cut toward zero to a whole number; NaN gives 0 and values beyond the
    // int range give its ends.
    static int cutToInt(double value);

    template <Placeable T> static void center(T& object)
    {
        centerX(object);
        object.setY(static_cast<float>(centeredPosition(Constants::stageHeight(), object.height())));
    }

    template <Placeable T> static void centerX(T& object)
    {
        object.setX(static_cast<float>(centeredPosition(Constants::stageWidth(), object.width())));
    }

    // Half the stage minus half the object, each half the whole-number half
    // (rounded down) of the length cut to a whole number.
    static int centeredPosition(int stageLength, double objectLength);

    // Settings in the given store (the runtime's, lent by the context or the
    // root view). Texts are stored as their UTF-8 bytes alone; an absent key
    // reads none. A value the store cannot keep is reported in a debug line
    // and lasts for the session only.
    static void saveEncryptedString(platform::EncryptedStore& store, std::string_view key, std::string_view text);
    static std::optional<std::string> loadEncryptedString(platform::EncryptedStore& store, std::string_view key);
    // One byte, 1 or 0; an absent key reads false.
    static void saveEncryptedBoolean(platform::EncryptedStore& store, std::string_view key, bool value);
    static bool loadEncryptedBoolean(platform::EncryptedStore& store, std::string_view key);

    static bool isAndroid();
};

} // namespace kwibo
