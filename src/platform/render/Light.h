#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/RenderRegistry.h"

namespace sky {

enum class LightType { Directional, Spot, Point };

// A light source. Directional and spot lights shine along the object's forward (+Z).
class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color = Color::White();
    float intensity = 1.0f;
    float range = 10.0f;      // spot and point: metres to where the light has faded out
    float spotAngle = 30.0f;  // spot: full cone angle, degrees
    bool castShadows = false;

    Vec3 direction() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderRegistry::List<Light>;
    int renderSlot_ = -1;
};

}  // namespace sky
