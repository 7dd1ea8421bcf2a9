#pragma once
// Seam for portals: not built yet; the game state re-checks every portal found in the scene.
#include "platform/core/Component.h"

namespace sky {
class PortalController : public Component {
public:
    void CheckPortalState() {}
};
}  // namespace sky
