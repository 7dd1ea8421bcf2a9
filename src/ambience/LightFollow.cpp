/*
 * Aims a spotlight at a target and keeps a translucent cone mesh matched to it. Start finds the
 * light, makes or adopts the beam object, builds the cone and subscribes to the target's death
 * event. Update then turns this object a fraction of the way each frame, tints the beam and
 * rebuilds the cone when the light's shape changes. The death handler turns light and beam off and
 * clears the two flags that Update checks first.
 */
#include "ambience/LightFollow.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "bots/BotHealth.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

namespace sky {

// The rim radius is range times the tangent of half the full spot angle: 90 degrees at range 10
// gives 10 * tan(45°) = 10.
std::shared_ptr<Mesh> LightFollow::BuildCone(float spotAngle, float range) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "LightBeamCone";
    const float r = range * std::tan(spotAngle * 0.5f * math::kDeg2Rad);
    std::vector<Vec3> v;
    v.reserve(kConeSegments + 1);
    v.emplace_back(0, 0, 0);
    for (int i = 0; i < kConeSegments; ++i) {
        const float theta = static_cast<float>(i) * 360.0f / kConeSegments * math::kDeg2Rad;
        v.emplace_back(r * std::cos(theta), r * std::sin(theta), range);
    }
    std::vector<uint32_t> t;
    t.reserve(kConeSegments * 3);
    // Wound to face outwards: the beam is seen from outside its cone.
    for (int i = 0; i < kConeSegments; ++i) {
        t.push_back(0);
        // The modulo closes the rim: for i = 23 the next vertex wraps from 25 back to 1.
        t.push_back(static_cast<uint32_t>(1 + (i + 1) % kConeSegments));
        t.push_back(static_cast<uint32_t>(1 + i));
    }
    mesh->SetVertices(std::move(v));
    mesh->SetTriangles(std::move(t));
    mesh->RecalculateNormals();
    return mesh;
}

void LightFollow::Start() {
    if (!spotLight) spotLight = GetComponent<Light>();
    Light* light = spotLight.Get();
    if (!light || light->type != LightType::Spot) Log::Warning("LightFollow требует компонент Spot Light!");
    if (!lightBeamMesh && light) {
        GameObject* beam = world().CreateObject("LightBeam", &light->gameObject());
        // Zero offset and identity rotation put the cone's apex on the light and its axis along
        // the light's +Z.
        beam->transform().SetLocalPosition(Vec3(0));
        beam->transform().SetLocalRotation(Quat(1, 0, 0, 0));
        auto* renderer = beam->AddComponent<MeshRenderer>();
        beamMaterial = Material::Create(ShaderKind::Unlit, "LightBeam");
        beamMaterial->SetColor(beamColor);
        beamMaterial->SetTransparent(true);
        renderer->SetSharedMaterial(beamMaterial);
        renderer->castShadows = false;
        renderer->receiveShadows = false;
        lightBeamMesh = beam;
    } else if (GameObject* beam = lightBeamMesh.Get()) {
        if (auto* renderer = beam->GetComponent<MeshRenderer>()) beamMaterial = renderer->sharedMaterial();
    }
    if (light) {
        // Stored before RebuildCone, which reads these values and not the light.
        lastSpotAngle = light->spotAngle;
        lastRange = light->range;
        RebuildCone();
    }
    if (!targetBotHealth)
        if (Transform* target = targetTransform.Get()) targetBotHealth = target->gameObject().GetComponent<BotHealth>();
    Subscribe(targetBotHealth.Get());
}

void LightFollow::RebuildCone() {
    GameObject* beam = lightBeamMesh.Get();
    MeshRenderer* renderer = beam ? beam->GetComponent<MeshRenderer>() : nullptr;
    if (!renderer) return;
    cone_ = BuildCone(lastSpotAngle, lastRange);
    renderer->mesh = cone_;
    ++coneBuilds;
}

// Drops the earlier subscription first, so at most one health component is listened to; null just
// unsubscribes.
void LightFollow::Subscribe(BotHealth* health) {
    Unsubscribe();
    if (!health) return;
    Ref<LightFollow> self(this);
    // The callback holds a Ref and checks it when the event fires, instead of relying on a raw
    // this.
    deathToken_ = health->OnBotDeath.Subscribe([self] {
        if (LightFollow* l = self.Get()) l->HandleBotDeath();
    });
    subscribed_ = health;
}

void LightFollow::Unsubscribe() {
    // The token belongs to the event it came from, so this uses subscribed_; SetBotTarget has
    // already replaced targetBotHealth by now.
    if (BotHealth* old = subscribed_.Get()) old->OnBotDeath.Unsubscribe(deathToken_);
    subscribed_ = nullptr;
    deathToken_ = {};
}

void LightFollow::OnDestroy() { Unsubscribe(); }

void LightFollow::SetBotTarget(Transform* target) {
    targetTransform = target;
    if (!target) return;
    targetBotHealth = target->gameObject().GetComponent<BotHealth>();
    Subscribe(targetBotHealth.Get());
    botIsAlive = true;
}

void LightFollow::SetRotationSpeed(float speed) { rotationSpeed = std::max(0.1f, speed); }

void LightFollow::HandleBotDeath() {
    botIsAlive = false;
    if (Light* light = spotLight.Get()) light->SetEnabled(false);
    if (GameObject* beam = lightBeamMesh.Get()) beam->SetActive(false);
    followTarget = false;
}

void LightFollow::Update() {
    Light* light = spotLight.Get();
    const Transform* target = targetTransform.Get();
    if (!botIsAlive || !followTarget || !target || !light) return;
    const Vec3 to = target->position() - transform().position();
    // Normalizing a near-zero vector would give no usable direction, so the rotation is left alone
    // when target and light coincide.
    if (glm::length(to) > 0.001f) {
        const Quat look = math::LookRotation(glm::normalize(to));
        // At speed 5 and a 0.02 s frame, t is 0.1: a tenth of the remaining turn. The cap stops
        // slerp from overshooting on long frames.
        const float t = std::min(1.0f, rotationSpeed * world().time.dt());
        transform().SetRotation(glm::slerp(transform().rotation(), look, t));
    }
    if (Material* m = beamMaterial.get()) m->SetColor(Color(light->color.r, light->color.g, light->color.b, beamColor.a));
    // Exact comparison is enough, as the stored values are plain copies of the light's.
    if (light->spotAngle != lastSpotAngle || light->range != lastRange) {
        lastSpotAngle = light->spotAngle;
        lastRange = light->range;
        RebuildCone();
    }
}

}  // namespace sky
