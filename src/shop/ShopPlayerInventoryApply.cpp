/*
 * Switches the children of each named category under the player's outfit root on or off by looking
 * their names up in that category's list; with no root set it logs an error and changes nothing.
 */
#include "shop/ShopPlayerInventoryApply.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace sky {

void ShopPlayerInventoryApply::ApplyInventoryConfiguration(const OutfitMap& config) {
    GameObject* root = partsParent.Get();
    if (!root) {
        Log::Error("ShopPlayerInventoryApply: partsParent не назначен!");
        return;
    }
    for (const auto& [categoryName, items] : config) {
        GameObject* category = root->FindChild(categoryName);
        if (!category) continue;
        for (GameObject* item : category->children()) {
            // Items are matched by name, so children sharing a listed name are put on together.
            const bool worn = std::find(items.begin(), items.end(), item->name) != items.end();
            item->SetActive(worn);
            if (worn) Log::Info("ShopPlayerInventoryApply: Предмет " + item->name + " установлен в " + categoryName);
        }
    }
    Log::Info("ShopPlayerInventoryApply: Конфигурация инвентаря применена к модели.");
}

}  // namespace sky
