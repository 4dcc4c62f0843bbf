#pragma once

#include <array>
#include <filesystem>
#include <string_view>

namespace kwibo::platform {

// The settings of a particle emitter, read from JSON (every key optional;
// see fromJson). A variance v means uniform in [value - v, value + v].
// Angles in degrees: 0 = +x, 90 = +y (down), clockwise.
struct ParticleConfig {
    using Color = std::array<float, 4>; // r, g, b, a in 0..1

    int maxParticles = 100;
    double emissionRate = 10.0; // per second
    double lifespan = 1.0;      // seconds
    double lifespanVariance = 0.0;
    double angle = 0.0;
    double angleVariance = 0.0;
    double speed = 0.0; // points per second
    double speedVariance = 0.0;
    double gravityX = 0.0; // points per second squared
    double gravityY = 0.0;
    double emitterXVariance = 0.0; // points
    double emitterYVariance = 0.0;
    double startScale = 1.0;
    double startScaleVariance = 0.0;
    double endScale = 1.0;
    double endScaleVariance = 0.0;
    double startRotation = 0.0; // degrees
    double startRotationVariance = 0.0;
    double rotationSpeed = 0.0; // degrees per second
    double rotationSpeedVariance = 0.0;
    Color startColor = {1, 1, 1, 1};
    Color startColorVariance = {0, 0, 0, 0};
    Color endColor = {1, 1, 1, 1};
    Color endColorVariance = {0, 0, 0, 0};

    // Unknown keys are ignored; a value of the wrong type or out of range
    // keeps its default (one debug line each); text that is not a JSON
    // object gives the defaults (one debug line).
    static ParticleConfig fromJson(std::string_view json);
    // The defaults with a debug line when the file cannot be read.
    static ParticleConfig fromFile(const std::filesystem::path& path);
};

} // namespace kwibo::platform
