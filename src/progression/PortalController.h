#pragma once
// Seam for portals: not built yet; the game state re-checks every portal found in the
// scene, and the save manager keeps each portal's state under its name.
#include <string>

#include "platform/core/Component.h"

namespace sky {
class PortalController : public Component {
public:
    bool isOpen = false;
    bool hasBeenUsed = false;
    std::string portalName;
    void CheckPortalState() {}
    void ApplyLoadedState(bool isOpenState, bool hasBeenUsedState) {
        isOpen = isOpenState;
        hasBeenUsed = hasBeenUsedState;
    }
};
}  // namespace sky
