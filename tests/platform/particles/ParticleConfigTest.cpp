/*
 * Checks how ParticleConfig turns JSON into settings. A full object must fill the fields, while a
 * bad value is dropped by itself: its field keeps the default and one debug line is written. Text
 * that is no JSON object and a file that cannot be read both give the defaults with a single line,
 * so a caller gets a usable config in each of these cases.
 */
#include "platform/particles/ParticleConfig.h"

#include "platform/debug/DebugCapture.h"

#include <gtest/gtest.h>

namespace kwibo::platform {
namespace {

TEST(ParticleConfigTest, ReadsEveryKey)
{
    const auto c = ParticleConfig::fromJson(R"({
        "maxParticles": 40, "emissionRate": 25, "lifespan": 1.5, "lifespanVariance": 0.25,
        "angle": 270, "angleVariance": 30, "speed": 120, "speedVariance": 20,
        "gravityX": 1, "gravityY": 98, "emitterXVariance": 4, "emitterYVariance": 2,
        "startScale": 0.5, "startScaleVariance": 0.1, "endScale": 0.2, "endScaleVariance": 0.05,
        "startRotation": 10, "startRotationVariance": 5, "rotationSpeed": 90, "rotationSpeedVariance": 45,
        "startColor": [1, 0.9, 0.2, 1], "startColorVariance": [0, 0.1, 0.1, 0],
        "endColor": [1, 0.5, 0, 0], "endColorVariance": [0, 0, 0, 0.1], "blendMode": "add"})");
    // The comparisons are exact, not approximate. The plain numbers must match double literals
    // such as 0.1, and the colours match float literals such as 0.9f, so changing the type of a
    // field can break these checks.
    EXPECT_EQ(c.maxParticles, 40);
    EXPECT_EQ(c.emissionRate, 25);
    EXPECT_EQ(c.lifespan, 1.5);
    EXPECT_EQ(c.lifespanVariance, 0.25);
    EXPECT_EQ(c.angle, 270);
    EXPECT_EQ(c.angleVariance, 30);
    EXPECT_EQ(c.speed, 120);
    EXPECT_EQ(c.speedVariance, 20);
    EXPECT_EQ(c.gravityX, 1);
    EXPECT_EQ(c.gravityY, 98);
    EXPECT_EQ(c.emitterXVariance, 4);
    EXPECT_EQ(c.emitterYVariance, 2);
    EXPECT_EQ(c.startScale, 0.5);
    EXPECT_EQ(c.startScaleVariance, 0.1);
    EXPECT_EQ(c.endScale, 0.2);
    EXPECT_EQ(c.endScaleVariance, 0.05);
    EXPECT_EQ(c.startRotation, 10);
    EXPECT_EQ(c.startRotationVariance, 5);
    EXPECT_EQ(c.rotationSpeed, 90);
    EXPECT_EQ(c.rotationSpeedVariance, 45);
    EXPECT_EQ(c.startColor, (ParticleConfig::Color{1, 0.9f, 0.2f, 1}));
    EXPECT_EQ(c.startColorVariance, (ParticleConfig::Color{0, 0.1f, 0.1f, 0}));
    EXPECT_EQ(c.endColor, (ParticleConfig::Color{1, 0.5f, 0, 0}));
    EXPECT_EQ(c.endColorVariance, (ParticleConfig::Color{0, 0, 0, 0.1f}));
}

TEST(ParticleConfigTest, BadValuesKeepTheirDefaults)
{
    // The expected values come from a default-built config, so the test stays right when a default
    // changes.
    const ParticleConfig defaults;
    struct Case {
        const char* json;
        int debugLines;
    };
    // The number is how many debug lines the text must cause. Broken JSON, or a top level that is
    // no object, costs one line in all; otherwise it is one per bad value. A missing or unknown
    // key costs none.
    const Case cases[] = {
        {"not json", 1},
        {"[1]", 1},
        {"{}", 0},
        {R"({"unknownKey": 5})", 0},
        {R"({"maxParticles": -1, "emissionRate": "ten", "lifespan": -2})", 3},
        {R"({"maxParticles": 1e12, "speedVariance": -3, "angleVariance": null})", 3},
        {R"({"startColor": [1, 1, 1], "endColor": [1, 2, 0, 0], "startColorVariance": "red"})", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // Made anew for each case, so the count starts from zero.
        DebugCapture capture;
        const auto got = ParticleConfig::fromJson(c.json);
        EXPECT_EQ(static_cast<int>(capture.lines().size()), c.debugLines);
        EXPECT_EQ(got.maxParticles, defaults.maxParticles);
        EXPECT_EQ(got.emissionRate, defaults.emissionRate);
        EXPECT_EQ(got.lifespan, defaults.lifespan);
        EXPECT_EQ(got.speedVariance, defaults.speedVariance);
        EXPECT_EQ(got.angleVariance, defaults.angleVariance);
        EXPECT_EQ(got.startColor, defaults.startColor);
        EXPECT_EQ(got.endColor, defaults.endColor);
        EXPECT_EQ(got.startColorVariance, defaults.startColorVariance);
    }
}

TEST(ParticleConfigTest, MissingFileGivesDefaultsWithALine)
{
    DebugCapture capture;
    const auto c = ParticleConfig::fromFile("/nonexistent/stars.json");
    EXPECT_EQ(c.maxParticles, ParticleConfig{}.maxParticles);
    EXPECT_EQ(capture.lines().size(), 1u);
}

} // namespace
} // namespace kwibo::platform
