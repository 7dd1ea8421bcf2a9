#pragma once
#include "platform/core/Math.h"
#include "platform/core/World.h"

namespace sky {

// One effect of an obstacle's shatter: a particle system template started at the
// obstacle's centre, tinted in the obstacle's colour.
struct DestructionParticleEffect {
    Template particlePrefab;  // a ParticleSystem at its root; records without one are skipped
    float delay = 0;          // seconds of scaled time before it starts
    Vec3 offset{0};           // world units from the obstacle's centre
    bool useRandomOffset = false;
    float randomOffsetRange = 0.5f;  // world units per axis, either way
};

}  // namespace sky
