#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/particles/Particle.h"
#include "platform/render/RenderRegistry.h"

namespace sky {

// Particles simulated on the CPU in one contiguous array for the app to draw.
// Randomness comes from the world's seeded visual Random, so a seed replays an effect
// and the effects never shift the game's own random draws.
//
// A cycle lasts `duration`: it emits `rateOverTime` particles a second plus its
// bursts, then starts over when looping or stops emitting when not. isPlaying
// holds from Play until Stop, or until a finished non-looping cycle has no
// particles left; live particles finish their lives after Stop unless cleared.
// The stop action runs once the system has stopped and its last particle died.
//
// Shapes: a sphere (from its volume, outwards), a cone along local +Z (from a
// disc of `radius`, opening by `angle` degrees at the rim), a box (along +Z).
class ParticleSystem : public Component {
public:
    float duration = 5;
    bool looping = true;
    float startDelay = 0;
    FloatRange startLifetime{5};
    FloatRange startSpeed{5};
    FloatRange startSize{1};
    ColorRange startColor;
    float gravityModifier = 0;  // times 9.81 m/s^2 downwards in world space
    float rateOverTime = 10;
    std::vector<ParticleBurst> bursts;
    int maxParticles = 1000;
    ParticleShape shape = ParticleShape::Cone;
    float radius = 1;
    float angle = 25;
    Vec3 boxSize{1};
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    bool playOnAwake = true;  // plays when created and whenever re-enabled
    ParticleStopAction stopAction = ParticleStopAction::None;
    float simulationSpeed = 1;
    bool useUnscaledTime = false;
    // Over each particle's life its colour is tinted towards this and its size scaled to this.
    Color colorOverLifetimeEnd = Color::White();
    float sizeOverLifetimeEnd = 1;
    ParticleBlendMode blendMode = ParticleBlendMode::Alpha;

    void Play();  // from the start, or on from a pause; nothing while already playing
    void Stop(bool clear = false);
    void Pause();
    void Clear();
    void Emit(int count);

    bool isPlaying() const { return playing_ && !paused_; }
    bool isEmitting() const { return playing_ && emitting_ && !paused_; }
    bool isPaused() const { return paused_; }
    bool isStopped() const { return !playing_ && !paused_ && particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    float time() const { return static_cast<float>(time_); }
    const std::vector<Particle>& particles() const { return particles_; }

    // Once the system has stopped and its last particle died (before the stop action).
    Event<> OnSystemStopped;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Inspect(PropertyVisitor& v) override;

private:
    friend class RenderRegistry::List<ParticleSystem>;
    void Simulate(float dt);
    void RunEmission(double dt);
    void EmitBurstsUpTo(double t);
    void EmitOne();

    std::vector<Particle> particles_;
    double time_ = 0;          // into the current cycle
    double lastBurstTime_ = -1;  // bursts after this and up to time_ are due
    double delayLeft_ = 0;
    double rateCarry_ = 0;     // fractional particles owed by the rate
    bool playing_ = false;
    bool emitting_ = false;
    bool paused_ = false;
    bool stopPending_ = false;  // stopped or finished: the stop action waits for the last particle
    int renderSlot_ = -1;
};

}  // namespace sky
