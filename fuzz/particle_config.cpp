// An emitter's settings read from JSON, then a few frames of the particle
// system they drive.
#include "FuzzCheck.h"

#include "platform/debug/DebugConsole.h"
#include "platform/display/Texture.h"
#include "platform/particles/ParticleConfig.h"
#include "platform/particles/ParticleSystem.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

using namespace kwibo::platform;
namespace fuzz = kwibo::fuzz;

namespace {

// Reads a config from arbitrary JSON, checks that its values landed in usable ranges, then runs a
// small particle system on it. The ranges are checked first because the system is built straight
// from that config. This helper tests one colour, channel by channel.
bool unit(const ParticleConfig::Color& c)
{
    for (const float v : c) {
        // Written as a negated range so that NaN, which fails every comparison, is rejected too.
        if (!(v >= 0.0f && v <= 1.0f)) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    DebugConsole::setQuiet(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const ParticleConfig config = ParticleConfig::fromJson(std::string_view(reinterpret_cast<const char*>(data), size));
    fuzz::require(config.maxParticles >= 0 && config.maxParticles <= 10000, "maxParticles out of range");
    fuzz::require(config.emissionRate >= 0 && config.lifespan >= 0 && config.lifespanVariance >= 0,
                  "a negative rate or lifespan");
    fuzz::require(std::isfinite(config.speed) && std::isfinite(config.gravityY) && std::isfinite(config.endScale),
                  "a value that is not finite");
    fuzz::require(unit(config.startColor) && unit(config.endColor) && unit(config.startColorVariance) &&
                      unit(config.endColorVariance),
                  "a colour outside 0..1");

    ParticleSystem system(config, Texture::fromColor(4, 4, 0xFFFFFFFF), 1);
    system.start();
    // Three steps of 0.25 advance the system by 0.75 in total, and the particle cap must hold
    // after each step, not just at the end.
    for (int frame = 0; frame < 3; ++frame) {
        system.advanceTime(0.25);
        fuzz::require(system.numParticles() <= config.maxParticles, "more particles than the maximum");
    }
    system.stop();
    // One huge step after stop() drives the time arithmetic far beyond a normal frame; bounds() is
    // then called only to see that it still returns.
    system.advanceTime(1e9);
    (void)system.bounds();
    return 0;
}
