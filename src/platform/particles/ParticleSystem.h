#pragma once

#include "platform/display/DisplayObject.h"
#include "platform/display/Texture.h"
#include "platform/particles/Particle.h"
#include "platform/particles/ParticleConfig.h"
#include "platform/signals/Connection.h"

#include <cstdint>
#include <random>
#include <span>
#include <vector>

namespace kwibo::platform {

class FrameClock;

// Particles of one texture sprayed from an emitter point. They live in the
// system's own space, so they follow its parent's transform; each is drawn
// centred on its position at the texture's size times its scale. start()
// emits until stop(); after stop() the particles alive finish their lives.
// Time moves only through advanceTime (attach() hooks it to a frame clock);
// the random numbers come from a seeded generator, so a run repeats exactly.
// An attached system listens to its clock only while it emits or has
// particles alive: a spent one lets an idle loop sleep.
class ParticleSystem : public DisplayObject {
public:
    ParticleSystem(ParticleConfig config, TexturePtr texture, std::uint32_t seed = std::random_device{}());
    ~ParticleSystem() override;

    const ParticleConfig& config() const { return config_; }
    float emitterX() const { return emitterX_; }
    float emitterY() const { return emitterY_; }
    void setEmitterX(float v) { emitterX_ = v; }
    void setEmitterY(float v) { emitterY_ = v; }

    void start();
    void stop();
    bool isEmitting() const { return emitting_; }

    // Ages and moves the particles, drops those at the end of their lives,
    // then makes the ones due in this time. Negative or not finite: ignored.
    void advanceTime(double seconds);
    // advanceTime on every frame of `clock` that has particles to move or
    // make, until detach() or dispose(). The clock must outlive the
    // attachment.
    void attach(FrameClock& clock);
    void detach();
    bool attached() const { return clock_ != nullptr; }
    // Whether it is on the clock's frames now (attached and with work).
    bool listening() const { return frame_.connected(); }

    int numParticles() const { return static_cast<int>(particles_.size()); }
    std::span<const Particle> particles() const { return particles_; }

    void render(RenderSupport& support) override;
    void dispose() override;

protected:
    Rectangle localBounds() const override;

private:
    void spawn(double age);
    // On the clock's frames when attached and there is work.
    void listen();
    double vary(double value, double variance);

    ParticleConfig config_;
    TexturePtr texture_;
    std::mt19937 rng_;
    std::vector<Particle> particles_;
    float emitterX_ = 0.0f;
    float emitterY_ = 0.0f;
    bool emitting_ = false;
    double emissionDebt_ = 0.0; // seconds since the last particle was due
    FrameClock* clock_ = nullptr;
    Connection frame_;
};

} // namespace kwibo::platform
