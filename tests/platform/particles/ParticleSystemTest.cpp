/*
 * Drives ParticleSystem in small steps of time, by direct calls or through a FrameClock, and
 * checks how many particles live, where they are and what is drawn. Most expected counts follow
 * from steadyConfig: ten particles a second, each living 2.05 seconds. A system has to be started
 * before it emits, and after stop() the living particles finish on their own. Attaching only ties
 * it to a clock; it listens there while it has work, and dispose() ends it for good.
 */
#include "platform/particles/ParticleSystem.h"

#include "harness/HeadlessHarness.h"
#include "platform/debug/DebugCapture.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/time/FrameClock.h"

#include <gtest/gtest.h>

namespace kwibo::platform {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Births fall on tenths of a second, and deaths 0.05 s off them, so small rounding errors in the
// summed frame times cannot change a count at the moments tested.
ParticleConfig steadyConfig()
{
    ParticleConfig c;
    c.maxParticles = 100;
    c.emissionRate = 10;
    c.lifespan = 2.05; // deaths fall between emissions
    return c;
}

void run(ParticleSystem& system, double seconds)
{
    // Rounded because the quotient may land just under a whole number: 0.05 s should be 3 frames,
    // and plain truncation could make it 2.
    const int frames = static_cast<int>(std::lround(seconds / kFrame));
    for (int i = 0; i < frames; ++i) {
        system.advanceTime(kFrame);
    }
}

TEST(ParticleSystemTest, StartEmitsUntilStopThenParticlesFinish)
{
    ParticleSystem system(steadyConfig(), Texture::fromColor(4, 4, 0xFFFFFFFF), 1);
    run(system, 0.5);
    EXPECT_EQ(system.numParticles(), 0) << "nothing before start";

    system.start();
    struct Step {
        double seconds;
        int expected;
    };
    // The steps add up to 0.05, 0.1, 1, 2 and 3 s after the start. At 3 s the births from 1.0 to
    // 3.0 are still alive, which is 21; the one from 0.9 died at 2.95.
    for (const Step& s : {Step{0.05, 0}, Step{0.05, 1}, Step{0.9, 10}, Step{1.0, 20}, Step{1.0, 21}}) {
        run(system, s.seconds);
        EXPECT_EQ(system.numParticles(), s.expected) << "after another " << s.seconds << " s";
    }
    system.stop();
    EXPECT_FALSE(system.isEmitting());
    run(system, 0.5);
    // At 3.5 s the births from 1.5 to 3.0 remain, 16 of them. A second later those from 2.5 on are
    // left, 6, and at 5.5 s the last one is gone.
    EXPECT_EQ(system.numParticles(), 16) << "no new ones; the oldest die at the end of their lives";
    run(system, 1.0);
    EXPECT_EQ(system.numParticles(), 6);
    run(system, 1.0);
    EXPECT_EQ(system.numParticles(), 0);

    system.start();
    run(system, 0.2);
    EXPECT_EQ(system.numParticles(), 2) << "a stopped system starts again";
}

TEST(ParticleSystemTest, MaxParticlesCapsTheCount)
{
    ParticleConfig c = steadyConfig();
    // Half a second at this rate would make 500 particles, and none dies within it, so the cap
    // alone holds the count at 5.
    c.emissionRate = 1000;
    c.maxParticles = 5;
    ParticleSystem system(c, Texture::fromColor(2, 2, 0xFFFFFFFF), 1);
    system.start();
    run(system, 0.5);
    EXPECT_EQ(system.numParticles(), 5);
}

TEST(ParticleSystemTest, ParticlesLeaveTheEmitterAndMove)
{
    ParticleConfig c = steadyConfig();
    c.speed = 60;
    // Angles are in degrees and y grows downwards, so 90 adds to y and leaves x alone.
    c.angle = 90; // down
    c.gravityX = 0;
    ParticleSystem system(c, Texture::fromColor(2, 2, 0xFFFFFFFF), 1);
    system.setEmitterX(10);
    system.setEmitterY(24);
    system.start();
    run(system, 0.1);
    ASSERT_EQ(system.numParticles(), 1);
    const Particle& p = system.particles()[0];
    EXPECT_NEAR(p.x, 10.0f, 1e-4);
    // The expected place uses the particle's own age, so it holds wherever within a frame the
    // particle was born.
    EXPECT_NEAR(p.y, 24.0 + 60.0 * p.age, 1e-3);
    // Copied before the next step, which changes the particle and adds new ones that could move
    // the storage. That is also why the lines below ask for particles() again instead of using p.
    const float y0 = p.y;
    system.advanceTime(0.5);
    // 60 units a second for half a second is 30. Nothing has died by then, so index 0 is still the
    // same particle.
    EXPECT_NEAR(system.particles()[0].y, y0 + 30.0f, 1e-3);
    EXPECT_NEAR(system.particles()[0].x, 10.0f, 1e-3);
}

TEST(ParticleSystemTest, VariancesStayInRangeAndASeedRepeats)
{
    ParticleConfig c = steadyConfig();
    c.emissionRate = 200;
    c.maxParticles = 200;
    c.lifespan = 5;
    c.emitterXVariance = 5;
    c.emitterYVariance = 3;
    c.startScale = 1;
    c.startScaleVariance = 0.5;
    auto positions = [&c](std::uint32_t seed) {
        ParticleSystem system(c, Texture::fromColor(2, 2, 0xFFFFFFFF), seed);
        system.setEmitterX(10);
        system.setEmitterY(24);
        system.start();
        // One big step: every particle made in it keeps its spawn position.
        system.advanceTime(0.5);
        std::vector<std::pair<float, float>> out;
        // The bounds are the centre plus or minus the variance: 10 ± 5 for x, 24 ± 3 for y and 1 ±
        // 0.5 for the scale, the last with a little room for float rounding.
        for (const Particle& p : system.particles()) {
            EXPECT_GE(p.x, 5.0f);
            EXPECT_LE(p.x, 15.0f);
            EXPECT_GE(p.y, 21.0f);
            EXPECT_LE(p.y, 27.0f);
            EXPECT_GE(p.scale, 0.5f - 1e-3f);
            EXPECT_LE(p.scale, 1.5f + 1e-3f);
            out.emplace_back(p.x, p.y);
        }
        return out;
    };
    const auto a = positions(42);
    // 200 a second for half a second; the cap of 200 and the life of 5 s do not interfere.
    EXPECT_EQ(a.size(), 100u);
    // Equal seeds must give the same positions in the same order, compared exactly.
    EXPECT_EQ(a, positions(42));
    EXPECT_NE(a, positions(43));
}

TEST(ParticleSystemTest, RefusesBadTimeSteps)
{
    ParticleSystem system(steadyConfig(), Texture::fromColor(2, 2, 0xFFFFFFFF), 1);
    system.start();
    // None of these may count as time passed. An infinite step, for one, would owe an endless
    // number of births.
    for (double bad : {-1.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
        system.advanceTime(bad);
    }
    EXPECT_EQ(system.numParticles(), 0);
}

TEST(ParticleSystemTest, RunsOnTheFrameClockUntilDisposed)
{
    FrameClock clock;
    ParticleSystem system(steadyConfig(), Texture::fromColor(2, 2, 0xFFFFFFFF), 1);
    system.attach(clock);
    system.start();
    for (int i = 0; i < 30; ++i) {
        clock.advanceTime(kFrame);
    }
    // 30 frames are half a second, which makes 5 births.
    EXPECT_EQ(system.numParticles(), 5);
    system.dispose();
    EXPECT_FALSE(clock.hasFrameListeners());
    EXPECT_EQ(system.numParticles(), 0);
    // Disposal is final: neither start() nor time from the clock or a direct call brings particles
    // back.
    system.start();
    clock.advanceTime(1.0);
    system.advanceTime(1.0);
    EXPECT_EQ(system.numParticles(), 0);

    // Destroyed while attached: the clock goes on without it.
    {
        ParticleSystem gone(steadyConfig(), Texture::fromColor(2, 2, 0xFFFFFFFF), 1);
        gone.attach(clock);
    }
    clock.advanceTime(kFrame);
    EXPECT_FALSE(clock.hasFrameListeners());
}

// A spent system on a screen that stays (the meter's stars under the
// screens pushed over it) must not keep the loop awake.
TEST(ParticleSystemTest, ListensToTheClockOnlyWhileItHasWork)
{
    FrameClock clock;
    ParticleSystem system(steadyConfig(), Texture::fromColor(2, 2, 0xFFFFFFFF), 1);
    system.attach(clock);
    EXPECT_TRUE(system.attached());
    EXPECT_FALSE(clock.hasFrameListeners()) << "nothing to do before start()";
    system.start();
    EXPECT_TRUE(clock.hasFrameListeners());
    for (int i = 0; i < 30; ++i) {
        clock.advanceTime(kFrame);
    }
    ASSERT_GT(system.numParticles(), 0);
    system.stop();
    clock.advanceTime(kFrame);
    EXPECT_TRUE(system.listening()) << "the particles in the air finish their lives";
    // The bound of 600 frames, 10 s, only keeps a failing test from hanging; a life of 2.05 s is
    // over after about 123.
    for (int i = 0; i < 600 && system.numParticles() > 0; ++i) {
        clock.advanceTime(kFrame);
    }
    EXPECT_EQ(system.numParticles(), 0);
    EXPECT_FALSE(clock.hasFrameListeners());
    // With nothing left to do the system stops listening but still remembers its clock, so start()
    // needs no new attach().
    EXPECT_TRUE(system.attached());

    // Started again: back on the same clock.
    system.start();
    for (int i = 0; i < 30; ++i) {
        clock.advanceTime(kFrame);
    }
    EXPECT_GT(system.numParticles(), 0);
    system.detach();
    EXPECT_FALSE(clock.hasFrameListeners());
    EXPECT_FALSE(system.attached());
}

TEST(ParticleSystemTest, DrawsInItsParentsTransform)
{
    HeadlessHarness::Options options;
    options.pixelWidth = 200;
    options.pixelHeight = 200;
    // At a content scale of 1 a stage unit is one pixel, so the coordinates below can be read
    // directly.
    options.contentScale = 1.0f;
    HeadlessHarness harness(options);
    auto holder = std::make_unique<DisplayObjectContainer>();
    holder->setPosition(50, 60);
    holder->setScale(2.0f);
    ParticleConfig c = steadyConfig();
    auto system = std::make_unique<ParticleSystem>(c, Texture::fromColor(4, 4, 0xFFFFFFFF), 1);
    // Ownership passes to the holder and then to the stage; this plain pointer stays good while
    // the harness keeps the stage.
    ParticleSystem* stars = system.get();
    stars->setEmitterX(10);
    stars->setEmitterY(24);
    stars->attach(harness.frameClock());
    stars->start();
    holder->addChild(std::move(system));
    harness.stage().addChild(std::move(holder));

    harness.advance(0.2);
    harness.renderNow();
    ASSERT_GT(stars->numParticles(), 0);
    // (10, 24) in the holder's space: (50 + 20, 60 + 48) on the stage; 8 x 8 pixels.
    EXPECT_EQ(harness.pixel(70, 108) & 0xFFFFFF, 0xFFFFFFu);
    // The 8 x 8 square centred on (70, 108) spans 66 to 74 across and 104 to 112 down, so this
    // point lies just inside its corner, while (80, 108) below is outside. The mask leaves out the
    // alpha byte.
    EXPECT_EQ(harness.pixel(67, 105) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(harness.pixel(10, 24) & 0xFFFFFF, 0u) << "not in the stage's own space";
    EXPECT_EQ(harness.pixel(80, 108) & 0xFFFFFF, 0u);
}

} // namespace
} // namespace kwibo::platform
