/*
 * Checks numbers on behalf of setters: a usable value gives true, any other goes through refuse(),
 * which writes a debug line and gives false. The looser checks let their one special value pass
 * and hand the rest to acceptLength(). Nothing is stored here, so a setter must test the result
 * before it assigns.
 */
#include "platform/controls/KitValues.h"

#include "platform/debug/DebugConsole.h"

#include <cmath>
#include <limits>
#include <string>

namespace kwibo::platform {

namespace {

// The constant false lets a check end in "|| refuse(...)", so the line is written only after the
// test before it has failed.
bool refuse(std::string_view owner, std::string_view property, const std::string& value)
{
    DebugConsole::line(std::string(owner) + ": refused " + std::string(property) + " " + value);
    return false;
}

bool isLength(float value)
{
    return std::isfinite(value) && value >= 0.0f;
}

} // namespace

bool KitValues::acceptLength(float value, std::string_view owner, std::string_view property)
{
    return isLength(value) || refuse(owner, property, std::to_string(value));
}

bool KitValues::acceptLengthOrNone(float value, std::string_view owner, std::string_view property)
{
    return std::isnan(value) || acceptLength(value, owner, property);
}

bool KitValues::acceptLimit(float value, std::string_view owner, std::string_view property)
{
    // Negative infinity does not match here and is refused as a length.
    return value == std::numeric_limits<float>::infinity() || acceptLength(value, owner, property);
}

bool KitValues::acceptOffset(float value, std::string_view owner, std::string_view property)
{
    return std::isfinite(value) || refuse(owner, property, std::to_string(value));
}

bool KitValues::acceptInsets(const Insets& insets, std::string_view owner, std::string_view property)
{
    if (isLength(insets.top) && isLength(insets.right) && isLength(insets.bottom) && isLength(insets.left)) {
        return true;
    }
    return refuse(owner, property,
                  std::to_string(insets.top) + " " + std::to_string(insets.right) + " " +
                      std::to_string(insets.bottom) + " " + std::to_string(insets.left));
}

bool KitValues::acceptIndex(int index, int lowest, int count, std::string_view owner, std::string_view property)
{
    // With count 0 and lowest -1, only -1 passes; with lowest 0, nothing does.
    if (index >= lowest && index < count) {
        return true;
    }
    return refuse(owner, property, std::to_string(index) + " of " + std::to_string(count));
}

} // namespace kwibo::platform
