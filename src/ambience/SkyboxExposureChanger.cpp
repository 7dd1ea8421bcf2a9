/*
 * Sets one material's exposure from the main camera's height on each update, using a formula that
 * SkyboxController shares.
 */
#include "ambience/SkyboxExposureChanger.h"

#include "ambience/SkyHeight.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/core/Transform.h"

namespace sky {

float SkyboxExposureChanger::ExposureAt(float height, float start, float end, float minE, float maxE) {
    // Exposures 1 to 2 over heights 0 to 1000 give 1.25 at height 250.
    return minE + (maxE - minE) * SkyHeightFraction(height, start, end);
}

void SkyboxExposureChanger::Update() {
    Material* m = skyboxMaterial.get();
    if (!m) {
        if (!warned_) Log::Warning("Skybox Material не назначен.");
        // Limits the warning to one per component instead of one per frame.
        warned_ = true;
        return;
    }
    const Camera* cam = Camera::main();
    if (!cam) return;
    m->SetFloat(kExposure, ExposureAt(cam->transform().position().y, startHeight, endHeight, minExposure, maxExposure));
}

}  // namespace sky
