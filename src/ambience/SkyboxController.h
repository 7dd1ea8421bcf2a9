#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace sky {

class Material;
class Transform;

// Picks the sky by the ground area the camera is over and brightens it with height.
class SkyboxController : public Component {
public:
    struct SkyboxZone {
        std::string zoneName;
        Ref<GameObject> ground;  // its renderer's bounds define the zone
        std::shared_ptr<Material> skyboxMaterial;
        float minExposure = 1;
        float maxExposure = 2;
        float startHeight = 0;    // world height
        float endHeight = 1000;   // world height
    };

    std::vector<SkyboxZone> skyboxZones;
    float zoneBuffer = 50;  // units added around every ground
    Ref<Transform> playerCamera;  // the main camera's, found before the first frame when unset

    // ---- run-time state
    std::shared_ptr<Material> currentSkybox;
    int currentZone = -1;  // index into skyboxZones, -1 for none

    // The first zone whose widened ground contains x and z; -1 for none.
    int ZoneAt(float x, float z) const;
    const SkyboxZone* current() const;

    void Start() override;
    void Update() override;
};

}  // namespace sky
