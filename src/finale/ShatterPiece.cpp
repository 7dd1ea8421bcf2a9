/*
 * Moves a shard each frame by its own velocity and gravity, with no physics body, after colouring
 * it once at the start.
 */
#include "finale/ShatterPiece.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/MeshRenderer.h"

namespace sky {

void ShatterPiece::Start() {
    const ParticleSystem* ps = gameObject().GetComponentInParent<ParticleSystem>();
    MeshRenderer* r = GetComponent<MeshRenderer>();
    if (ps && r) r->instanceColor = ps->startColor.min;
}

void ShatterPiece::Update() {
    const float dt = world().time.dt();
    // Gravity enters the velocity before the move, so the fall begins in the first frame.
    velocity.y += gravity * dt;
    transform().SetPosition(transform().position() + velocity * dt);
    transform().Rotate(spin * dt);
}

}  // namespace sky
