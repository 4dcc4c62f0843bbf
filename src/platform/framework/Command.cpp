/*
 * Lets a command reach the event that CommandMap::runCommand stored in it, and throws if none was
 * stored.
 */
#include "platform/framework/Command.h"

#include "platform/framework/FrameworkError.h"
#include "platform/framework/TypeName.h"

namespace kwibo::platform {

Event& Command::event() const
{
    if (event_ == nullptr) {
        throw FrameworkError(typeName(typeid(*this)) + ": no event; commands are run by the command map");
    }
    return *event_;
}

} // namespace kwibo::platform
