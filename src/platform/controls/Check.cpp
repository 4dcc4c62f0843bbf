/*
 * Builds a KitButton whose toggle mode is on from construction.
 */
#include "platform/controls/Check.h"

namespace kwibo::platform {

Check::Check()
{
    setToggle(true);
}

Check::~Check() = default;

} // namespace kwibo::platform
