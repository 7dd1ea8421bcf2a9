#pragma once
#include <memory>

#include "content/CityLayout.h"
#include "platform/render/Material.h"

namespace sky::content {

// The shared materials of the default city. Per-object tints go through
// MeshRenderer::instanceColor so buildings keep batching together.
struct CityMaterials {
    std::shared_ptr<Material> asphalt, pavement, plaza, grass, markings, roof;
    std::shared_ptr<Material> office, residential, glassTower;
    std::shared_ptr<Material> skin, shirt, trousers, eyes;
    std::shared_ptr<Material> trunk, leaves, startPad, lampGlass;
    std::shared_ptr<Material> sky;

    static CityMaterials Create();
    // One set per process, like assets: templates built at any time share it.
    static const CityMaterials& Shared();
    const std::shared_ptr<Material>& Facade(BuildingStyle style) const;
};

}  // namespace sky::content
