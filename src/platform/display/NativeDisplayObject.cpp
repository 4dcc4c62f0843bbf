/*
 * Stores the properties of a native object and asks its layer for a redraw when one really
 * changes. An object without a layer just keeps the new value.
 */
#include "platform/display/NativeDisplayObject.h"

#include "platform/display/NativeDisplayLayer.h"

#include <algorithm>
#include <cmath>

namespace kwibo::platform {

void NativeDisplayObject::setAlpha(float v)
{
    // Infinities pass this check and are clamped to 0 or 1, while set() drops them for the other
    // properties.
    if (std::isnan(v)) {
        return;
    }
    set(alpha_, std::clamp(v, 0.0f, 1.0f));
}

void NativeDisplayObject::setVisible(bool v)
{
    if (v != visible_) {
        visible_ = v;
        changed();
    }
}

void NativeDisplayObject::set(float& field, float v)
{
    if (!std::isfinite(v) || field == v) {
        return;
    }
    field = v;
    changed();
}

void NativeDisplayObject::changed()
{
    if (layer_ != nullptr) {
        layer_->requestRedraw();
    }
}

} // namespace kwibo::platform
