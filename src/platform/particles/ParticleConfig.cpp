/*
 * Builds a particle configuration from JSON text or a file, falling back to defaults instead of
 * failing. Each value is read on its own into a config that already holds the defaults, so an
 * absent key keeps its default silently and a bad one keeps it with a debug line. A file is read
 * as text first and then takes the same path as a string.
 */
#include "platform/particles/ParticleConfig.h"

#include "platform/debug/DebugConsole.h"
#include "platform/files/FileSystem.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace kwibo::platform {

namespace {

constexpr int kMaxParticlesCap = 10000;

void refuse(const std::string& key)
{
    DebugConsole::line("ParticleConfig: bad value for \"" + key + "\"; the default stays");
}

// Writes out only after every check has passed. The bounds are inclusive, and a value outside them
// is refused, not clamped: an emissionRate of 1000000 is taken, 1000001 keeps the default.
void readNumber(const nlohmann::json& doc, const char* key, double& out, double min = -1e9, double max = 1e9)
{
    const auto it = doc.find(key);
    if (it == doc.end()) {
        return;
    }
    if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < min || it->get<double>() > max) {
        refuse(key);
        return;
    }
    out = it->get<double>();
}

void readColor(const nlohmann::json& doc, const char* key, ParticleConfig::Color& out)
{
    const auto it = doc.find(key);
    if (it == doc.end()) {
        return;
    }
    if (!it->is_array() || it->size() != 4) {
        refuse(key);
        return;
    }
    // Filled aside and copied at the end, so a bad last component cannot leave out half changed:
    // [1, 0, 0, 2] changes nothing.
    ParticleConfig::Color c{};
    for (std::size_t i = 0; i < 4; ++i) {
        const auto& v = (*it)[i];
        if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0.0 || v.get<double>() > 1.0) {
            refuse(key);
            return;
        }
        c[i] = v.get<float>();
    }
    out = c;
}

} // namespace

ParticleConfig ParticleConfig::fromJson(std::string_view json)
{
    ParticleConfig c;
    // With exceptions turned off, a syntax error gives a discarded value, which the next check
    // turns into the defaults.
    const auto doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        DebugConsole::line("ParticleConfig: not a JSON object; using the defaults");
        return c;
    }
    // readNumber works on doubles, so the int passes through one. The range check keeps the cast
    // back within int, and the cast drops fractions: 99.9 becomes 99, while 10001 is refused.
    double maxParticles = c.maxParticles;
    readNumber(doc, "maxParticles", maxParticles, 0, kMaxParticlesCap);
    c.maxParticles = static_cast<int>(maxParticles);
    readNumber(doc, "emissionRate", c.emissionRate, 0, 1e6);
    readNumber(doc, "lifespan", c.lifespan, 0);
    readNumber(doc, "lifespanVariance", c.lifespanVariance, 0);
    readNumber(doc, "angle", c.angle);
    readNumber(doc, "angleVariance", c.angleVariance, 0);
    readNumber(doc, "speed", c.speed);
    readNumber(doc, "speedVariance", c.speedVariance, 0);
    readNumber(doc, "gravityX", c.gravityX);
    readNumber(doc, "gravityY", c.gravityY);
    readNumber(doc, "emitterXVariance", c.emitterXVariance, 0);
    readNumber(doc, "emitterYVariance", c.emitterYVariance, 0);
    readNumber(doc, "startScale", c.startScale);
    readNumber(doc, "startScaleVariance", c.startScaleVariance, 0);
    readNumber(doc, "endScale", c.endScale);
    readNumber(doc, "endScaleVariance", c.endScaleVariance, 0);
    readNumber(doc, "startRotation", c.startRotation);
    readNumber(doc, "startRotationVariance", c.startRotationVariance, 0);
    readNumber(doc, "rotationSpeed", c.rotationSpeed);
    readNumber(doc, "rotationSpeedVariance", c.rotationSpeedVariance, 0);
    readColor(doc, "startColor", c.startColor);
    readColor(doc, "startColorVariance", c.startColorVariance);
    readColor(doc, "endColor", c.endColor);
    readColor(doc, "endColorVariance", c.endColorVariance);
    return c;
}

ParticleConfig ParticleConfig::fromFile(const std::filesystem::path& path)
{
    const auto text = FileSystem::readText(path);
    if (!text) {
        DebugConsole::line("ParticleConfig: " + text.error() + "; using the defaults");
        return {};
    }
    return fromJson(text.value());
}

} // namespace kwibo::platform
