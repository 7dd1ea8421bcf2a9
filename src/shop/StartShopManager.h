#pragma once
// Seam for the character selection: not built yet.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"

namespace sky {
class StartShopManager : public Component {
public:
    Ref<GameObject> startShopUI;
    Event<> OnCharacterSelectionComplete;
};
}  // namespace sky
