/*
 * Defines the text input's defaulted constructor and destructor; KWTheme sets its height.
 */
#include "app/theme/KWTextInput.h"

namespace kwibo {

KWTextInput::KWTextInput() = default;

KWTextInput::~KWTextInput() = default;

} // namespace kwibo
