#pragma once
#include <string>
#include <unordered_map>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "save/GameSaveManager.h"

namespace sky {

class ShopPlayerInventoryApply;

// The outfit of the shop's preview model: collects it, trims it to one item per
// category when the shop opens, and hands it to the player.
class ShopPlayerInventory : public Component {
public:
    Ref<GameObject> partsParent;                      // the preview's outfit root
    Ref<ShopPlayerInventoryApply> targetApplyScript;  // the player's

    // ---- run-time state
    std::unordered_map<std::string, Ref<GameObject>> activeItems;

    OutfitMap CollectInventoryConfiguration();
    void CollectAndApplyInventory();
    void InitializeShopModel();
    void SyncWithPlayerModel();
    GameObject* GetCategoryTransform(const std::string& category) const;
    void SetActiveItemInCategory(const std::string& category, GameObject* item);
    GameObject* GetActiveItemInCategory(const std::string& category) const;

private:
    void Normalise(GameObject& node, const OutfitMap& config);
};

}  // namespace sky
