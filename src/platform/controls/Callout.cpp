/*
 * Takes a new stage padding once KitValues accepts it; a refused one leaves the current padding as
 * it was.
 */
#include "platform/controls/Callout.h"

#include "platform/controls/KitValues.h"

namespace kwibo::platform {

bool Callout::setStagePadding(const Insets& padding)
{
    if (!KitValues::acceptInsets(padding, "Callout", "stage padding")) {
        return false;
    }
    stagePadding_ = padding;
    return true;
}

} // namespace kwibo::platform
