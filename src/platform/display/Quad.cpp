/*
 * Draws a solid rectangle at its local size, leaving position, scale and inherited alpha to the
 * RenderSupport state in force.
 */
#include "platform/display/Quad.h"

#include "platform/display/RenderSupport.h"

namespace kwibo::platform {

Quad::Quad(float width, float height, std::uint32_t color) : SizedDisplayObject(width, height, color) {}

void Quad::render(RenderSupport& support)
{
    support.fillRect(Rectangle{0, 0, localWidth(), localHeight()}, color(), 1.0f);
}

} // namespace kwibo::platform
