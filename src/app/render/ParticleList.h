#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/particles/Particle.h"

namespace sky {

class ParticleSystem;
class RenderRegistry;

// One sprite as the particle program reads it (per-instance attributes 0 and 1).
struct ParticleInstance {
    Vec4 positionSize;  // world position, quad width in metres
    Vec4 color;
};
static_assert(sizeof(ParticleInstance) == 32, "particle instances are read with a 32 byte stride");

// A run of ParticleList::instances drawn in one call with one blend.
struct ParticleBatch {
    ParticleBlendMode blend = ParticleBlendMode::Alpha;
    uint32_t first = 0;
    uint32_t count = 0;
};

// Every registered particle system's live particles in world space, in one flat array
// for one camera, without touching the GPU. Alpha-blended sprites come first, farthest
// first so nearer ones cover them; additive ones follow (their sum has no order).
// Systems under a screen-space canvas are left out: their units are the canvas's.
// The arrays keep their capacity, so a steady frame allocates nothing.
class ParticleList {
public:
    void Build(const RenderRegistry& registry, const Vec3& cameraPosition, const Vec3& cameraForward);

    std::vector<ParticleInstance> instances;
    std::vector<ParticleBatch> batches;  // at most one per blend mode, alpha first
    size_t systems = 0;                  // systems that gave at least one sprite

private:
    void Gather(const ParticleSystem& system, const Vec3& cameraPosition, const Vec3& cameraForward);
    std::vector<std::pair<float, uint32_t>> order_;  // view depth, index into staged_
    std::vector<ParticleInstance> staged_;           // this frame's alpha sprites before sorting
    std::vector<ParticleInstance> additive_;
};

}  // namespace sky
