#pragma once
#include "platform/core/Math.h"

namespace sky {

// One live particle, as the renderer draws it. Positions and velocities are in
// the system's local space or in world space, as its simulationSpace says.
struct Particle {
    Vec3 position{0};
    Vec3 velocity{0};
    float size = 1;
    float startSize = 1;
    Color color;
    Color startColor;
    float remainingLifetime = 0;
    float startLifetime = 0;
};

// A value drawn uniformly between min and max (both included); one value is a constant.
struct FloatRange {
    float min = 0;
    float max = 0;
    constexpr FloatRange() = default;
    constexpr FloatRange(float v) : min(v), max(v) {}  // NOLINT: a constant reads as a range
    constexpr FloatRange(float lo, float hi) : min(lo), max(hi) {}
};

// A colour blended at random between two colours.
struct ColorRange {
    Color min = Color::White();
    Color max = Color::White();
    constexpr ColorRange() = default;
    constexpr ColorRange(const Color& c) : min(c), max(c) {}  // NOLINT: one colour reads as a range
    constexpr ColorRange(const Color& a, const Color& b) : min(a), max(b) {}
};

// `count` particles at `time` seconds into each cycle, repeated `cycles` times `interval` apart.
struct ParticleBurst {
    float time = 0;
    int count = 10;
    int cycles = 1;
    float interval = 0.01f;
};

enum class ParticleShape { Sphere, Cone, Box };
enum class ParticleSimulationSpace { Local, World };
enum class ParticleStopAction { None, Disable, Destroy };
// How the app blends a system's sprites over the scene: by their alpha, or adding light.
enum class ParticleBlendMode { Alpha, Additive };

}  // namespace sky
