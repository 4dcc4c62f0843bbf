/*
 * Gives Screen its constructor and destructor, both with default behaviour.
 */
#include "platform/controls/Screen.h"

namespace kwibo::platform {

Screen::Screen() = default;

Screen::~Screen() = default;

} // namespace kwibo::platform
