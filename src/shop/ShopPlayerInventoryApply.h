#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "save/GameSaveManager.h"

namespace sky {

// Puts an outfit collected on the shop's preview on the player's outfit root. Every
// category named in the outfit is set exactly (an empty list empties it); categories
// it does not name keep what they wear.
class ShopPlayerInventoryApply : public Component {
public:
    Ref<GameObject> partsParent;

    void ApplyInventoryConfiguration(const OutfitMap& config);
};

}  // namespace sky
