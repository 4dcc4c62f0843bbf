/*
 * Defines the dialog button's defaulted constructor and destructor; KWTheme picks its skin.
 */
#include "app/theme/KWButtonDialog.h"

namespace kwibo {

KWButtonDialog::KWButtonDialog() = default;

KWButtonDialog::~KWButtonDialog() = default;

} // namespace kwibo
