/*
 * Builds the object subtrees of shots, bombs, grenades and their effects. The builders share one
 * signature, so they can be stored as templates: projectiles and grenades hold BuildBlast, and the
 * bomb's shadow holds BuildBombMarker, which defers those subtrees until the template is called.
 * In the solid objects the visible pieces are children, while colliders, bodies and behaviours sit
 * on the root. Materials are shared between all instances.
 */
#include "content/HazardTemplates.h"

#include <memory>

#include "hazards/BombShadow.h"
#include "hazards/BulletController.h"
#include "hazards/GrenadeController.h"
#include "platform/core/GameObject.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace sky::content {
namespace {

// An alpha below 1 also turns on transparency; of the colours below, only the marker's 0.55 does
// so.
std::shared_ptr<Material> Shared(const char* name, ShaderKind kind, const Color& c) {
    auto m = Material::Create(kind, name);
    m->SetColor(c);
    if (c.a < 1) m->SetTransparent(true);
    return m;
}

// Like the getters after it, this creates its material on the first call and returns the same one
// from then on. Recolouring it through one object would recolour every object that uses it.
const std::shared_ptr<Material>& SlugGlow() {
    static const auto m = Shared("GunSlug", ShaderKind::Unlit, Color(1, 0.45f, 0.1f, 1));
    return m;
}
const std::shared_ptr<Material>& BombShell() {
    static const auto m = Shared("BombShell", ShaderKind::Lit, Color(0.12f, 0.12f, 0.14f, 1));
    return m;
}
const std::shared_ptr<Material>& BombFuse() {
    static const auto m = Shared("BombFuse", ShaderKind::Unlit, Color(1, 0.2f, 0.15f, 1));
    return m;
}
const std::shared_ptr<Material>& GrenadeShell() {
    static const auto m = Shared("GrenadeShell", ShaderKind::Lit, Color(0.25f, 0.55f, 0.2f, 1));
    return m;
}
const std::shared_ptr<Material>& MarkerShade() {
    static const auto m = Shared("BombMarker", ShaderKind::Unlit, Color(0.05f, 0.0f, 0.0f, 0.55f));
    return m;
}

// The piece hangs under the parent, so placement and scale are local to the template's root. The
// renderer is returned for a last adjustment, such as the slug's turn or the marker's
// receiveShadows.
MeshRenderer* Piece(World& world, GameObject* parent, PrimitiveType type, const char* name, const Vec3& at,
                    const Vec3& size, const std::shared_ptr<Material>& m) {
    auto* r = MeshRenderer::CreatePrimitive(world, type, name, parent);
    r->transform().SetLocalPosition(at);
    r->transform().SetLocalScale(size);
    r->SetSharedMaterial(m);
    r->castShadows = false;
    return r;
}

// A shot needs a body to meet static colliders in the trigger messages; its own flight
// moves it, so the body is kinematic.
void MakeProjectile(GameObject* g, float radius) {
    auto* sphere = g->AddComponent<SphereCollider>();
    sphere->radius = radius;
    sphere->isTrigger = true;
    auto* body = g->AddComponent<Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    auto* bullet = g->AddComponent<BulletController>();
    // The function is stored, not called, so no blast exists until something hits. The 1.5
    // lifetime outlasts the longest blast particle, 0.7, so the effect is not cut off while still
    // fading.
    bullet->hitEffectPrefab = BuildBlast;
    bullet->hitEffectLifetime = 1.5f;
}

}  // namespace

GameObject* BuildGunBullet(World& world, GameObject* parent) {
    World::ConstructionScope scope(world);
    GameObject* g = world.CreateObject("GunBullet", parent);
    // The capsule is longest along its local Y; a quarter turn about X brings that axis onto Z.
    // Only the piece is turned, so the root keeps its own orientation.
    Piece(world, g, PrimitiveType::Capsule, "Slug", Vec3(0), Vec3(0.3f, 0.35f, 0.3f), SlugGlow())
        ->transform()
        .SetLocalRotation(math::Euler(90, 0, 0));
    // Half the slug's 0.3 width, so the trigger matches the visible body.
    MakeProjectile(g, 0.15f);
    // A short glowing streak behind it, so a shot reads at a glance.
    auto* trail = g->AddComponent<ParticleSystem>();
    // Particles start with no speed and stay where they were emitted, because simulation is in
    // world space; the shot's own motion draws them out into a streak. In local space they would
    // travel along with it and form a blob. At 90 a second living at most 0.3 s, about 27 exist at
    // once.
    trail->looping = true;
    trail->duration = 1;
    trail->rateOverTime = 90;
    trail->startLifetime = FloatRange(0.15f, 0.3f);
    trail->startSpeed = FloatRange(0);
    trail->startSize = FloatRange(0.12f, 0.2f);
    trail->startColor = ColorRange(Color(1, 0.8f, 0.3f, 1), Color(1, 0.4f, 0.1f, 1));
    trail->colorOverLifetimeEnd = Color(1, 0.3f, 0.1f, 0);
    trail->sizeOverLifetimeEnd = 0.3f;
    trail->shape = ParticleShape::Sphere;
    trail->radius = 0.05f;
    trail->simulationSpace = ParticleSimulationSpace::World;
    return g;
}

GameObject* BuildBomb(World& world, GameObject* parent) {
    World::ConstructionScope scope(world);
    GameObject* g = world.CreateObject("Bomb", parent);
    Piece(world, g, PrimitiveType::Sphere, "Shell", Vec3(0), Vec3(0.7f), BombShell());
    Piece(world, g, PrimitiveType::Cube, "Fuse", Vec3(0, 0, -0.4f), Vec3(0.12f, 0.12f, 0.2f), BombFuse());
    // Half the shell's scale of 0.7; change the two together.
    MakeProjectile(g, 0.35f);
    auto* shadow = g->AddComponent<BombShadow>();
    shadow->shadowPrefab = BuildBombMarker;
    shadow->shadowScale = 0.5f;
    return g;
}

GameObject* BuildBombMarker(World& world, GameObject* parent) {
    World::ConstructionScope scope(world);
    GameObject* g = world.CreateObject("BombMarker", parent);
    // A quad faces -Z: laid flat by the shadow's turn about X it faces up.
    Piece(world, g, PrimitiveType::Quad, "Disc", Vec3(0), Vec3(3, 3, 1), MarkerShade())->receiveShadows = false;
    return g;
}

GameObject* BuildGrenade(World& world, GameObject* parent) {
    World::ConstructionScope scope(world);
    GameObject* g = world.CreateObject("Grenade", parent);
    g->tag = "Grenade";
    Piece(world, g, PrimitiveType::Sphere, "Shell", Vec3(0), Vec3(0.5f), GrenadeShell());
    // The pin borrows the bomb fuse's material, so a new fuse colour shows here as well.
    Piece(world, g, PrimitiveType::Cube, "Pin", Vec3(0, 0.3f, 0), Vec3(0.12f, 0.14f, 0.12f), BombFuse());
    // Unlike MakeProjectile, this sets neither isTrigger nor isKinematic: the grenade is a solid
    // body that physics moves, with no drag to slow it.
    auto* sphere = g->AddComponent<SphereCollider>();
    sphere->radius = 0.25f;
    auto* body = g->AddComponent<Rigidbody>();
    body->mass = 1;
    body->drag = 0;
    auto* grenade = g->AddComponent<GrenadeController>();
    grenade->explosionEffectPrefab = BuildBlast;
    return g;
}

GameObject* BuildBlast(World& world, GameObject* parent) {
    World::ConstructionScope scope(world);
    GameObject* g = world.CreateObject("Blast", parent);
    auto* ps = g->AddComponent<ParticleSystem>();
    ps->duration = 0.3f;
    ps->looping = false;
    // With a rate of zero the burst is the only source of particles; without it the blast would
    // show nothing.
    ps->rateOverTime = 0;
    ps->bursts = {ParticleBurst{0, 40, 1, 0.01f}};
    ps->startLifetime = FloatRange(0.3f, 0.7f);
    ps->startSpeed = FloatRange(3, 8);
    ps->startSize = FloatRange(0.25f, 0.6f);
    ps->startColor = ColorRange(Color(1, 0.85f, 0.3f, 1), Color(1, 0.35f, 0.1f, 1));
    // Bright sparks turn grey and fade out while growing to 1.8 times their size, which makes the
    // end of the burst read as smoke.
    ps->colorOverLifetimeEnd = Color(0.3f, 0.3f, 0.3f, 0);
    ps->sizeOverLifetimeEnd = 1.8f;
    ps->shape = ParticleShape::Sphere;
    ps->radius = 0.3f;
    ps->simulationSpace = ParticleSimulationSpace::World;
    // Nothing here starts the system by hand, so an instance made from the template has to play by
    // itself.
    ps->playOnAwake = true;
    return g;
}

}  // namespace sky::content
