#pragma once
#include <memory>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/WorldSystem.h"
#include "platform/render/Material.h"

namespace sky {

class World;
class Light;

enum class FogMode { Linear, Exponential, ExponentialSquared };

// The scene's sky, ambient light and fog. A scene builder sets them; they return
// to their defaults when the scene unloads.
class RenderSettings : public WorldSystem {
public:
    // Of World::Current(); null when no world or no render systems.
    static RenderSettings* Current();
    static RenderSettings* Of(const World& world);

    RenderSettings() { Reset(); }

    // A ShaderKind::Sky material: "_Tint" (zenith), "_GroundColor", "_Exposure". The horizon
    // takes the camera's background colour. Null: the camera's background colour alone.
    std::shared_ptr<Material> skybox;
    Color ambientLight;        // light from above
    Color ambientGroundColor;  // light from below
    float ambientIntensity = 1.0f;
    bool fog = false;
    Color fogColor;
    FogMode fogMode = FogMode::Linear;
    float fogStartDistance = 0;
    float fogEndDistance = 300;
    float fogDensity = 0.01f;
    // The light the sky's sun disc follows; empty: the brightest directional light.
    Ref<Light> sun;

    void Reset();
    void OnSceneUnloading() override { Reset(); }
};

}  // namespace sky
