/*
 * Simulates a set of textured particles and draws them as tinted quads. Each advanceTime call ages
 * and moves the living particles, then turns the elapsed time into new ones through emissionDebt_;
 * render and localBounds only read the result. start() and attach() both end in listen(), so they
 * may come in either order, and advanceTime drops the frame connection once emission is off and
 * the last particle is gone.
 */
#include "platform/particles/ParticleSystem.h"

#include "platform/debug/DebugConsole.h"
#include "platform/display/Matrix.h"
#include "platform/display/RenderSupport.h"
#include "platform/time/FrameClock.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kwibo::platform {

namespace {

// Accumulated frame times are a hair short of the exact sum (6 x 1/60 < 0.1).
constexpr double kEpsilon = 1e-9;

float clamp01(double v)
{
    return static_cast<float>(std::clamp(v, 0.0, 1.0));
}

// Velocity changes before position, so the path depends slightly on the step length: from rest
// under a gravity of 100, one step of 0.1 s gives velocity 10 and a move of 1 point.
void move(Particle& p, float seconds, float gravityX, float gravityY)
{
    p.velocityX += gravityX * seconds;
    p.velocityY += gravityY * seconds;
    p.x += p.velocityX * seconds;
    p.y += p.velocityY * seconds;
    // Both end scales are at least 0, so the floor only catches float rounding near the end of a
    // shrinking life.
    p.scale = std::max(0.0f, p.scale + p.scaleDelta * seconds);
    p.rotation += p.rotationDelta * seconds;
    for (std::size_t i = 0; i < 4; ++i) {
        p.color[i] = std::clamp(p.color[i] + p.colorDelta[i] * seconds, 0.0f, 1.0f);
    }
}

} // namespace

ParticleSystem::ParticleSystem(ParticleConfig config, TexturePtr texture, std::uint32_t seed)
    : config_(config), texture_(std::move(texture)), rng_(seed)
{
    setTouchable(false);
    if (!texture_) {
        DebugConsole::line("ParticleSystem: no texture; particles are not drawn");
    }
    // A negative count cast to size_t would become huge and make reserve throw, hence the floor at
    // 0.
    particles_.reserve(static_cast<std::size_t>(std::max(0, config_.maxParticles)));
}

ParticleSystem::~ParticleSystem()
{
    // The frame callback captures this, so it must be gone before the object is.
    frame_.disconnect();
}

void ParticleSystem::start()
{
    if (isDisposed()) {
        return;
    }
    // Starting twice is harmless: listen() does nothing while the connection is live.
    emitting_ = true;
    listen();
}

void ParticleSystem::stop()
{
    emitting_ = false;
    // Dropping the part interval makes the next start() wait a full interval for its first
    // particle. The connection stays, because living particles still need frames.
    emissionDebt_ = 0.0;
}

// Maps a draw to value ± variance: with value 10 and variance 2, a unit of 0.25 gives 10 + 2 *
// (0.5 - 1) = 9. A zero variance takes no number from the generator, so changing which variances
// are zero shifts the whole sequence.
double ParticleSystem::vary(double value, double variance)
{
    if (variance == 0.0) {
        return value;
    }
    // Our own mapping of the generator's output, so that a seed gives the
    // same particles with any standard library.
    const double unit = static_cast<double>(rng_()) / static_cast<double>(std::mt19937::max());
    return value + variance * (unit * 2.0 - 1.0);
}

// Makes a particle that was due `age` seconds ago. The order of the vary() calls fixes which
// random number goes to which property; reordering them changes what a seed produces.
void ParticleSystem::spawn(double age)
{
    const ParticleConfig& c = config_;
    const double life = vary(c.lifespan, c.lifespanVariance);
    const double angle = vary(c.angle, c.angleVariance) * std::numbers::pi / 180.0;
    const double speed = vary(c.speed, c.speedVariance);
    const double offsetX = vary(0.0, c.emitterXVariance);
    const double offsetY = vary(0.0, c.emitterYVariance);
    const double startScale = std::max(0.0, vary(c.startScale, c.startScaleVariance));
    const double endScale = std::max(0.0, vary(c.endScale, c.endScaleVariance));
    const double startRotation = vary(c.startRotation, c.startRotationVariance);
    const double rotationSpeed = vary(c.rotationSpeed, c.rotationSpeedVariance);
    Particle p;
    for (std::size_t i = 0; i < 4; ++i) {
        const float from = clamp01(vary(c.startColor[i], c.startColorVariance[i]));
        const float to = clamp01(vary(c.endColor[i], c.endColorVariance[i]));
        p.color[i] = from;
        p.colorDelta[i] = life > 0.0 ? static_cast<float>((to - from) / life) : 0.0f;
    }
    if (life <= 0.0 || age >= life) {
        return; // dead on arrival; the random draws above keep the sequence aligned
    }
    p.x = emitterX_ + static_cast<float>(offsetX);
    p.y = emitterY_ + static_cast<float>(offsetY);
    p.velocityX = static_cast<float>(std::cos(angle) * speed);
    p.velocityY = static_cast<float>(std::sin(angle) * speed);
    p.scale = static_cast<float>(startScale);
    p.scaleDelta = static_cast<float>((endScale - startScale) / life);
    p.rotation = static_cast<float>(startRotation);
    p.rotationDelta = static_cast<float>(rotationSpeed);
    p.lifespan = life;
    if (age > 0.0) {
        p.age = age;
        // One move over the whole age brings the particle to where it belongs at the end of the
        // step.
        move(p, static_cast<float>(age), static_cast<float>(c.gravityX), static_cast<float>(c.gravityY));
    }
    particles_.push_back(p);
}

void ParticleSystem::advanceTime(double seconds)
{
    if (!std::isfinite(seconds) || seconds < 0.0 || isDisposed()) {
        return;
    }
    const bool hadParticles = !particles_.empty();
    const auto dt = static_cast<float>(seconds);
    const auto gx = static_cast<float>(config_.gravityX);
    const auto gy = static_cast<float>(config_.gravityY);
    // Old particles go before new ones are made: spawn() has already aged the new ones, and this
    // pass would age them again.
    std::erase_if(particles_, [&](Particle& p) {
        p.age += seconds;
        if (p.age + kEpsilon >= p.lifespan) {
            return true;
        }
        move(p, dt, gx, gy);
        return false;
    });
    if (emitting_ && config_.emissionRate > 0.0) {
        const double interval = 1.0 / config_.emissionRate;
        emissionDebt_ += seconds;
        // With a rate of 10 the interval is 0.1 s; a step of 0.25 s from zero debt makes particles
        // aged 0.15 and 0.05 and carries 0.05 over.
        while (emissionDebt_ + kEpsilon >= interval) {
            emissionDebt_ -= interval;
            // A full system still pays the interval, so missed particles are skipped rather than
            // released in a burst later. The epsilon can leave the debt a hair below zero, hence
            // the floor on the age.
            if (static_cast<int>(particles_.size()) < config_.maxParticles) {
                // Made when it was due inside this step, so it has aged since.
                spawn(std::max(0.0, emissionDebt_));
            }
        }
    }
    // hadParticles covers the step in which the last particle dies, since its picture must still
    // be cleared.
    if (hadParticles || !particles_.empty()) {
        setRequiresRedraw();
    }
    if (!emitting_ && particles_.empty()) {
        // Spent: back on the clock with the next start().
        frame_.disconnect();
    }
}

void ParticleSystem::attach(FrameClock& clock)
{
    // Without this, listen() would find the old connection live and stay on the previous clock.
    frame_.disconnect();
    clock_ = isDisposed() ? nullptr : &clock;
    listen();
}

void ParticleSystem::detach()
{
    frame_.disconnect();
    clock_ = nullptr;
}

void ParticleSystem::listen()
{
    // The connected() check prevents a second callback, which would advance time twice per frame.
    if (clock_ != nullptr && !frame_.connected() && (emitting_ || !particles_.empty())) {
        frame_ = clock_->onFrame().add(*this, [this](double seconds) { advanceTime(seconds); });
    }
}

void ParticleSystem::render(RenderSupport& support)
{
    if (!texture_ || texture_->disposed() || particles_.empty()) {
        return;
    }
    const float w = texture_->width();
    const float h = texture_->height();
    const Rectangle whole{0.0f, 0.0f, w, h};
    for (const Particle& p : particles_) {
        const Matrix local = Matrix::forObject(p.x, p.y, p.scale, p.scale, p.rotation, w / 2.0f, h / 2.0f);
        const auto channel = [&p](std::size_t i) {
            return static_cast<std::uint32_t>(std::lround(p.color[i] * 255.0f));
        };
        // Packs the colour as 0xRRGGBB, with alpha passed separately: red 1, green 0.5 and blue 0
        // give 0xFF8000.
        const std::uint32_t rgb = (channel(0) << 16) | (channel(1) << 8) | channel(2);
        support.drawQuad(texture_.get(), local.then(support.matrix()), whole, whole, rgb, p.color[3]);
    }
}

Rectangle ParticleSystem::localBounds() const
{
    if (!texture_ || particles_.empty()) {
        return {};
    }
    // Half the diagonal covers any rotation.
    const float radius = std::hypot(texture_->width(), texture_->height()) / 2.0f;
    Rectangle out;
    bool first = true;
    for (const Particle& p : particles_) {
        const float r = radius * p.scale;
        const Rectangle box{p.x - r, p.y - r, 2 * r, 2 * r};
        // The first box replaces the default rectangle, which would otherwise take part in the
        // union.
        out = first ? box : out.united(box);
        first = false;
    }
    return out;
}

void ParticleSystem::dispose()
{
    frame_.disconnect();
    clock_ = nullptr;
    emitting_ = false;
    particles_.clear();
    texture_.reset();
    DisplayObject::dispose();
}

} // namespace kwibo::platform
