#pragma once

#include <array>

namespace kwibo::platform {

// One live particle, in its system's own points.
struct Particle {
    float x = 0.0f;
    float y = 0.0f;
    float velocityX = 0.0f;
    float velocityY = 0.0f;
    float scale = 1.0f;
    float scaleDelta = 0.0f; // per second
    float rotation = 0.0f;   // degrees
    float rotationDelta = 0.0f;
    std::array<float, 4> color = {1, 1, 1, 1};
    std::array<float, 4> colorDelta = {0, 0, 0, 0};
    double age = 0.0; // seconds, double so that long lives end on time
    double lifespan = 0.0;
};

} // namespace kwibo::platform
