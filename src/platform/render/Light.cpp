/*
 * Keeps a light in its world's registry while it is enabled, and takes its direction from the
 * object's forward axis.
 */
#include "platform/render/Light.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace sky {

Vec3 Light::direction() const { return transform().forward(); }

void Light::OnEnable() {
    if (auto* r = RenderRegistry::Of(world())) r->lights.Add(this);
}

void Light::OnDisable() {
    if (auto* r = RenderRegistry::Of(world())) r->lights.Remove(this);
}

}  // namespace sky
