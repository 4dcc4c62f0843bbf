/*
 * Builds, copies and prints the events that TAVOUtils dispatches.
 */
#include "app/nativeExtensions/TAVOUtilsEvent.h"

#include <utility>

namespace kwibo {

TAVOUtilsEvent::TAVOUtilsEvent(std::string type, bool bubbles, bool cancelable)
    : Event(std::move(type), bubbles, cancelable)
{}

std::unique_ptr<platform::Event> TAVOUtilsEvent::clone() const
{
    // The copy constructor is protected, so std::make_unique could not reach it.
    return std::unique_ptr<platform::Event>(new TAVOUtilsEvent(*this));
}

std::string TAVOUtilsEvent::toString() const
{
    return formatToString("TAVOUtilsEvent");
}

} // namespace kwibo
