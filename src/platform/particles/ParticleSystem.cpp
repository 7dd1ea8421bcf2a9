/*
 * Spawns, moves and retires particles in one array that is drawn elsewhere. Play arms the emission
 * clock, and from then on Update carries the work: it moves and expires live particles, emits new
 * ones along the cycle, then looks for the end of the effect. Because moving comes before
 * emitting, particles born from the clock stay at their spawn point until the next Update. Rate,
 * bursts and outside callers spawn through Emit, which holds the maxParticles cap. Stopping takes
 * two steps: a flag is raised first, and the stop event and action follow in Update once the array
 * is empty.
 */
#include "platform/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Inspect.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace sky {
namespace {

constexpr float kGravity = 9.81f;
constexpr float kTwoPi = 6.2831853f;
constexpr int kReserveCap = 4096;  // beyond this the array grows as needed

float Draw(Random& r, const FloatRange& range) { return r.Range(range.min, range.max); }

Color Blend(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color Tint(const Color& c, const Color& k) { return {c.r * k.r, c.g * k.g, c.b * k.b, c.a * k.a}; }

}  // namespace

void ParticleSystem::Play() {
    if (paused_) {
        paused_ = false;
        return;
    }
    if (playing_) return;
    // RunEmission needs a positive duration: with zero, a looping system would take steps of zero
    // length and never use up dt. The negated test catches NaN too.
    if (!(duration > 0)) {
        Log::Warning("ParticleSystem: длительность должна быть больше нуля, взята 1 (" + gameObject().name + ")");
        duration = 1;
    }
    // Must come before the reserve, where a negative number cast to size_t would become enormous.
    if (maxParticles < 0) {
        Log::Warning("ParticleSystem: отрицательное maxParticles, взят 0 (" + gameObject().name + ")");
        maxParticles = 0;
    }
    particles_.reserve(static_cast<size_t>(std::min(maxParticles, kReserveCap)));
    playing_ = true;
    emitting_ = true;
    stopPending_ = false;
    time_ = 0;
    lastBurstTime_ = -1;
    rateCarry_ = 0;
    delayLeft_ = std::max(0.0f, startDelay);
}

void ParticleSystem::Stop(bool clear) {
    paused_ = false;
    // Only a running system owes a stop event, so a second Stop raises none. Update delivers it,
    // even when the particles are cleared here.
    if (playing_) stopPending_ = true;
    playing_ = false;
    emitting_ = false;
    if (clear) Clear();
}

void ParticleSystem::Pause() {
    if (playing_ || !particles_.empty()) paused_ = true;
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
    if (count <= 0) return;
    // Particles over the cap are dropped, not owed: RunEmission has already taken them off its
    // carry.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    // The draws below come from a shared sequence, so changing their order or number changes what
    // a seed replays.
    Random& rnd = world().visualRandom;
    Vec3 pos(0), dir(0, 0, 1);
    switch (shape) {
    case ParticleShape::Sphere: {
        float z = rnd.Range(-1.0f, 1.0f);
        float phi = rnd.Range(0.0f, kTwoPi);
        float ring = std::sqrt(std::max(0.0f, 1 - z * z));
        dir = Vec3(ring * std::cos(phi), ring * std::sin(phi), z);
        // The cube root spreads points evenly through the volume: a draw of 0.125 lands at half
        // the radius. Without it they would crowd the centre.
        pos = dir * (radius * std::cbrt(rnd.Value()));
        break;
    }
    case ParticleShape::Cone: {
        float rn = std::sqrt(rnd.Value());  // uniform over the disc
        float theta = rnd.Range(0.0f, kTwoPi);
        Vec3 radial(std::cos(theta), std::sin(theta), 0);
        pos = radial * (rn * radius);
        // The tilt grows with distance from the axis: at 25 degrees the rim leans 25, while half
        // way out tan is 0.233, about 13 degrees. The clamp keeps tan finite.
        float spread = std::tan(std::clamp(angle, 0.0f, 89.0f) * math::kDeg2Rad) * rn;
        dir = glm::normalize(Vec3(radial.x * spread, radial.y * spread, 1));
        break;
    }
    case ParticleShape::Box:
        pos = Vec3(rnd.Range(-0.5f, 0.5f), rnd.Range(-0.5f, 0.5f), rnd.Range(-0.5f, 0.5f)) * boxSize;
        break;
    }
    Particle p;
    p.startLifetime = Draw(rnd, startLifetime);
    p.remainingLifetime = p.startLifetime;
    float speed = Draw(rnd, startSpeed);
    p.startSize = p.size = Draw(rnd, startSize);
    p.startColor = p.color = Blend(startColor.min, startColor.max, rnd.Value());
    if (simulationSpace == ParticleSimulationSpace::World) {
        const Transform& t = transform();
        p.position = t.TransformPoint(pos);
        p.velocity = t.TransformDirection(dir) * speed;
    } else {
        p.position = pos;
        p.velocity = dir * speed;
    }
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (particles_.empty()) return;  // most systems stand idle most of the time: no gravity to turn local
    Vec3 g(0, -kGravity * gravityModifier, 0);
    // Local particles turn with the object, so world-down gravity is turned into its space to keep
    // them falling down.
    if (simulationSpace == ParticleSimulationSpace::Local && gravityModifier != 0)
        g = transform().InverseTransformDirection(g);
    const Vec3 dv = g * dt;
    const bool tint = colorOverLifetimeEnd != Color::White();
    const bool grow = sizeOverLifetimeEnd != 1;
    size_t n = particles_.size();
    for (size_t i = 0; i < n;) {
        Particle& p = particles_[i];
        p.remainingLifetime -= dt;
        if (p.remainingLifetime <= 0) {
            // The last particle moves into this slot and i stays put, so it still gets its own
            // step in this pass.
            p = particles_[n - 1];  // order does not matter to the renderer
            particles_.pop_back();
            --n;
            continue;
        }
        p.velocity += dv;
        p.position += p.velocity * dt;
        if (tint || grow) {
            // Age runs from 0 at birth to 1 at death: with 2 of 5 seconds left it is 0.6, and an
            // end size of 0 gives 0.4 of the start size. Working from the start values keeps the
            // change from compounding.
            float age = p.startLifetime > 0 ? 1 - p.remainingLifetime / p.startLifetime : 1.0f;
            if (tint) p.color = Tint(p.startColor, Blend(Color::White(), colorOverLifetimeEnd, age));
            if (grow) p.size = p.startSize * (1 + (sizeOverLifetimeEnd - 1) * age);
        }
        ++i;
    }
}

void ParticleSystem::EmitBurstsUpTo(double t) {
    for (const ParticleBurst& b : bursts) {
        for (int k = 0; k < std::max(1, b.cycles); ++k) {
            double at = static_cast<double>(b.time) + static_cast<double>(k) * std::max(0.0f, b.interval);
            // The window excludes its start, so a burst fired at the last step is not repeated.
            if (at > lastBurstTime_ && at <= t + 1e-9) Emit(b.count);
        }
    }
    lastBurstTime_ = t;
}

void ParticleSystem::RunEmission(double dt) {
    if (delayLeft_ > 0) {
        delayLeft_ -= dt;
        if (delayLeft_ > 1e-9) return;
        // The overshoot is spent on emission: 0.01 of delay against a dt of 0.016 leaves 0.006.
        dt = -delayLeft_;
        delayLeft_ = 0;
    }
    const double rate = std::max(0.0f, rateOverTime);
    while (emitting_) {
        // A step stops at the cycle's end, so a long dt is split: at 4.9 of 5 seconds, 0.3 becomes
        // 0.1 here and 0.2 in the next cycle.
        double step = std::min(dt, static_cast<double>(duration) - time_);
        time_ += step;
        dt -= step;
        rateCarry_ += rate * step;
        // At 10 a second and steps of 0.016 the carry grows by 0.16, so the seventh step reaches
        // 1.12, emits one and keeps 0.12. The small epsilon absorbs rounding just below a whole
        // number.
        int due = static_cast<int>(std::floor(rateCarry_ + 1e-9));
        rateCarry_ -= due;
        Emit(due);
        EmitBurstsUpTo(time_);
        if (time_ + 1e-9 < duration) break;
        if (looping) {
            time_ = 0;  // next cycle: its bursts are due again
            lastBurstTime_ = -1;
            if (dt <= 1e-9) break;
        } else {
            time_ = duration;
            emitting_ = false;
        }
    }
}

void ParticleSystem::Update() {
    if (paused_) return;
    const double dt =
        (useUnscaledTime ? world().time.unscaledDeltaTime : world().time.deltaTime) * std::max(0.0f, simulationSpeed);
    Simulate(static_cast<float>(dt));
    if (playing_ && emitting_ && dt > 0) RunEmission(dt);
    if (playing_ && !emitting_ && particles_.empty()) {
        playing_ = false;  // a finished cycle with nothing left alive
        stopPending_ = true;
    }
    if (stopPending_ && particles_.empty()) {
        // Lowered before the event so that one stop is reported once.
        stopPending_ = false;
        OnSystemStopped.Invoke();
        if (stopAction == ParticleStopAction::Destroy) world().Destroy(&gameObject());
        else if (stopAction == ParticleStopAction::Disable) gameObject().SetActive(false);
    }
}

void ParticleSystem::Start() {
    if (playOnAwake && !playing_) Play();
}

void ParticleSystem::OnEnable() {
    if (auto* r = RenderRegistry::Of(world())) r->particles.Add(this);
    // On the first enable Start does the playing; this covers later ones.
    if (isStarted() && playOnAwake && !playing_) Play();
}

void ParticleSystem::OnDisable() {
    if (auto* r = RenderRegistry::Of(world())) r->particles.Remove(this);
    Stop(true);
    stopPending_ = false;  // switched off, not finished: no stop action
}

void ParticleSystem::Inspect(PropertyVisitor& v) {
    v("isPlaying", isPlaying());
    v("isEmitting", isEmitting());
    v("particleCount", particleCount());
    v("time", time());
}

}  // namespace sky
