/*
 * Enters and leaves the world's label list on enable and disable; in a world without a registry
 * both do nothing.
 */
#include "platform/render/TextLabel3D.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace sky {

void TextLabel3D::OnEnable() {
    if (auto* r = RenderRegistry::Of(world())) r->labels.Add(this);
}

void TextLabel3D::OnDisable() {
    if (auto* r = RenderRegistry::Of(world())) r->labels.Remove(this);
}

}  // namespace sky
