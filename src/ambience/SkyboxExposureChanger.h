#pragma once
#include <memory>

#include "platform/core/Component.h"

namespace sky {

class Material;

// Brightens one sky material with the camera's height.
class SkyboxExposureChanger : public Component {
public:
    std::shared_ptr<Material> skyboxMaterial;
    float startHeight = 0;     // world height
    float endHeight = 1000;    // world height
    float minExposure = 1;
    float maxExposure = 2;

    static constexpr const char* kExposure = "_Exposure";

    // The exposure for a camera at this height.
    static float ExposureAt(float height, float startHeight, float endHeight, float minExposure, float maxExposure);

    void Update() override;

private:
    bool warned_ = false;
};

}  // namespace sky
