/*
 * Defines the button's defaulted constructor and destructor; KWTheme does the styling.
 */
#include "app/theme/KWButton.h"

namespace kwibo {

KWButton::KWButton() = default;

KWButton::~KWButton() = default;

} // namespace kwibo
