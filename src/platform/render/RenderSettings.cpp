/*
 * Finds the settings of a given or the current world and restores their defaults. The constructor
 * and OnSceneUnloading() both rely on Reset(), so a new field left out of it would carry over into
 * the next scene.
 */
#include "platform/render/RenderSettings.h"

#include "platform/core/World.h"

namespace sky {

RenderSettings* RenderSettings::Current() {
    World* w = World::Current();
    return w ? Of(*w) : nullptr;
}

RenderSettings* RenderSettings::Of(const World& world) { return world.GetSystem<RenderSettings>(); }

void RenderSettings::Reset() {
    skybox = nullptr;
    ambientLight = Color(0.5f, 0.55f, 0.62f);
    ambientGroundColor = Color(0.3f, 0.3f, 0.3f);
    ambientIntensity = 1.0f;
    fog = false;
    fogColor = Color(0.5f, 0.5f, 0.5f);
    fogMode = FogMode::Linear;
    fogStartDistance = 0;
    fogEndDistance = 300;
    fogDensity = 0.01f;
    sun.Reset();
}

}  // namespace sky
