/*
 * Defines the navigation button's defaulted constructor and destructor; KWTheme adds its icon.
 */
#include "app/theme/KWButtonNavigation.h"

namespace kwibo {

KWButtonNavigation::KWButtonNavigation() = default;

KWButtonNavigation::~KWButtonNavigation() = default;

} // namespace kwibo
