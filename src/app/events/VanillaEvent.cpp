/*
 * Carries one optional payload along with an event and can print it for debug lines. The payload
 * is a variant, so the typed getters answer only for the kind they name and give an empty result
 * for the others. Printing goes from the event to its payload and on into nested data through
 * overloads of describe, chosen at compile time by the value's type. A missing value prints as
 * null at each level.
 */
#include "app/events/VanillaEvent.h"

#include <type_traits>
#include <utility>

namespace kwibo {

namespace {

// An absent text prints as null without quotes, so it can be told from an empty one, which prints
// as "". Quotes inside the text are not escaped.
std::string quoted(const std::optional<std::string>& text)
{
    return text ? "\"" + *text + "\"" : std::string("null");
}

std::string flagText(bool value)
{
    return value ? "true" : "false";
}

std::string describe(const ChildVO& child)
{
    return "[ChildVO id=" + std::to_string(child.id) + " firstname=" + quoted(child.firstname) + "]";
}

// Debug lines must never carry a credential: the password shows only
// whether one is set.
std::string describe(const AccountVO& account)
{
    return "[AccountVO id=" + std::to_string(account.id) + " username=" + quoted(account.username) +
           " password=" + (account.password ? "***" : "null") + "]";
}

std::string describe(const VersionCheckVO& versionCheck)
{
    return "[VersionCheckVO forceUpdate=" + flagText(versionCheck.forceUpdate) +
           " message=" + quoted(versionCheck.message) + " url=" + quoted(versionCheck.url) + "]";
}

// Prints only the count, so three children give "[3 ChildVO]". The elements are not touched, which
// keeps long lists short and makes null entries harmless.
template <typename T> std::string describeList(const std::vector<std::shared_ptr<T>>& list, const char* name)
{
    return "[" + std::to_string(list.size()) + " " + name + "]";
}

std::string describe(const WebServiceResultVO::Data& data)
{
    // Lists are picked out by type first because the last branch treats its value as a pointer. A
    // null pointer there prints like no data at all. A new kind of data needs a branch here or a
    // describe overload for what it points to, or this does not compile.
    return std::visit(
        [](const auto& value) -> std::string {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return "null";
            } else if constexpr (std::is_same_v<T, ChildList>) {
                return describeList(value, "ChildVO");
            } else if constexpr (std::is_same_v<T, CategoryList>) {
                return describeList(value, "CategoryVO");
            } else if constexpr (std::is_same_v<T, ResultList>) {
                return describeList(value, "ResultVO");
            } else {
                return value ? describe(*value) : std::string("null");
            }
        },
        data);
}

std::string describe(const ScreenVO::Data& data)
{
    // Text and numbers are held directly and need their own branches; the remaining kinds are
    // pointers and may be null.
    return std::visit(
        [](const auto& value) -> std::string {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return "null";
            } else if constexpr (std::is_same_v<T, std::string>) {
                return "\"" + value + "\"";
            } else if constexpr (std::is_same_v<T, std::int32_t>) {
                return std::to_string(value);
            } else {
                return value ? describe(*value) : std::string("null");
            }
        },
        data);
}

std::string describe(const ScreenVO& screen)
{
    // The nested describe call picks the overload for the screen's data variant, so a screen
    // opened with the number 5 shows data=5.
    return "[ScreenVO id=\"" + screen.id + "\" data=" + describe(screen.data) +
           " navEnabled=" + flagText(screen.navEnabled) + " backEnabled=" + flagText(screen.backEnabled) +
           " firstInStack=" + flagText(screen.firstInStack) + " sideMenuEnabled=" + flagText(screen.sideMenuEnabled) +
           " rewardEnabled=" + flagText(screen.rewardEnabled) + " tipsEnabled=" + flagText(screen.tipsEnabled) + "]";
}

std::string describe(const WebServiceResultVO& result)
{
    return "[WebServiceResultVO status=" + std::to_string(result.status) + " message=" + quoted(result.message) +
           " data=" + describe(result.data) + " childID=" + std::to_string(result.childID) + "]";
}

// Follows the usual event model numbering, where 2 is at the target and 3 is bubbling; 1 belongs
// to the capture phase, which has no case here. Anything else gives 0.
int phaseNumber(platform::EventPhase phase)
{
    switch (phase) {
    case platform::EventPhase::AtTarget:
        return 2;
    case platform::EventPhase::Bubbling:
        return 3;
    case platform::EventPhase::None:
        break;
    }
    return 0;
}

} // namespace

VanillaEvent::VanillaEvent(std::string type, Data data, bool bubbles, bool cancelable)
    : platform::Event(std::move(type), bubbles, cancelable), _data(std::move(data))
{}

std::shared_ptr<ScreenVO> VanillaEvent::screenVO() const
{
    // get_if gives null when another kind is stored, so a wrong guess by the caller yields a null
    // pointer and no exception. A stored null pointer looks the same to the caller.
    const auto* screen = std::get_if<std::shared_ptr<ScreenVO>>(&_data);
    return screen ? *screen : nullptr;
}

std::shared_ptr<WebServiceResultVO> VanillaEvent::result() const
{
    const auto* result = std::get_if<std::shared_ptr<WebServiceResultVO>>(&_data);
    return result ? *result : nullptr;
}

std::optional<bool> VanillaEvent::flag() const
{
    // The optional separates an event that carries false from one that carries no flag.
    const auto* flag = std::get_if<bool>(&_data);
    return flag ? std::optional<bool>(*flag) : std::nullopt;
}

std::unique_ptr<platform::Event> VanillaEvent::clone() const
{
    // The copy shares the pointed-to payload with the original, so a change made to that object
    // through one event is seen through the other.
    return std::unique_ptr<platform::Event>(new VanillaEvent(*this));
}

std::string VanillaEvent::toString() const
{
    // The flag needs its own branch because it is no pointer. An event without data, of type LOGIN
    // and at its target, prints data=null and eventPhase=2.
    const std::string dataText = std::visit(
        [](const auto& value) -> std::string {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return "null";
            } else if constexpr (std::is_same_v<T, bool>) {
                return flagText(value);
            } else {
                return value ? describe(*value) : std::string("null");
            }
        },
        _data);
    return "[VanillaEvent type=\"" + type() + "\" data=" + dataText + " bubbles=" + flagText(bubbles()) +
           " cancelable=" + flagText(cancelable()) + " eventPhase=" + std::to_string(phaseNumber(eventPhase())) + "]";
}

} // namespace kwibo
