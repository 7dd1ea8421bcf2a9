/*
 * Chooses the sky material from the camera's horizontal position and sets its exposure from the
 * camera's height. Start validates the references and disables the component if one is missing.
 * Update looks up the zone, swaps the world's skybox on a change, then writes the exposure on each
 * frame.
 */
#include "ambience/SkyboxController.h"

#include "ambience/SkyboxExposureChanger.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"

namespace sky {

void SkyboxController::Start() {
    if (!playerCamera)
        if (Camera* cam = Camera::main()) playerCamera = &cam->transform();
    if (!playerCamera) {
        Log::Error("SkyboxController: Main Camera не найдена");
        SetEnabled(false);
        return;
    }
    for (const SkyboxZone& zone : skyboxZones)
        if (!zone.ground || !zone.skyboxMaterial) {
            Log::Error("SkyboxController: Missing references in zone " + zone.zoneName);
            SetEnabled(false);
            return;
        }
}

// The range check covers -1 as well as an index left over after the zone list shrinks.
const SkyboxController::SkyboxZone* SkyboxController::current() const {
    return currentZone >= 0 && currentZone < static_cast<int>(skyboxZones.size())
               ? &skyboxZones[static_cast<size_t>(currentZone)]
               : nullptr;
}

// Height is ignored. Where widened grounds overlap, the earlier list entry wins, so the order of
// the zones matters.
int SkyboxController::ZoneAt(float x, float z) const {
    for (size_t i = 0; i < skyboxZones.size(); ++i) {
        const GameObject* ground = skyboxZones[i].ground.Get();
        const MeshRenderer* r = ground ? ground->GetComponent<MeshRenderer>() : nullptr;
        if (!r) continue;
        const Bounds b = r->bounds();
        // With a buffer of 50, a ground spanning 0 to 100 in x matches from -50 to 150.
        const Vec3 lo = b.min() - Vec3(zoneBuffer), hi = b.max() + Vec3(zoneBuffer);
        if (x >= lo.x && x <= hi.x && z >= lo.z && z <= hi.z) return static_cast<int>(i);
    }
    return -1;
}

void SkyboxController::Update() {
    const Transform* cam = playerCamera.Get();
    if (!cam) return;
    const Vec3 p = cam->position();
    const int zone = ZoneAt(p.x, p.z);
    // Outside the zones the last one stays in use, so the sky does not vanish between grounds, and
    // its exposure still follows the height.
    if (zone >= 0 && zone != currentZone) {
        currentZone = zone;
        currentSkybox = skyboxZones[static_cast<size_t>(zone)].skyboxMaterial;
        if (RenderSettings* rs = RenderSettings::Of(world())) rs->skybox = currentSkybox;
    }
    const SkyboxZone* z = current();
    if (!z || !z->skyboxMaterial) return;
    z->skyboxMaterial->SetFloat(SkyboxExposureChanger::kExposure,
                                SkyboxExposureChanger::ExposureAt(p.y, z->startHeight, z->endHeight, z->minExposure,
                                                                  z->maxExposure));
}

}  // namespace sky
