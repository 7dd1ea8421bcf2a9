/*
 * Builds a read-only JSON snapshot of the shop state from the live scene objects and the save
 * manager. The character selection object is the one requirement; a missing save manager or outfit
 * shop just yields an empty outfit or a false flag.
 */
#include "shop/ShopDump.h"

#include "platform/core/World.h"
#include "save/GameSaveManager.h"
#include "save/SaveFormat.h"
#include "shop/PlayerOutfit.h"
#include "shop/ShopManager.h"
#include "shop/StartShopManager.h"

namespace sky {

nlohmann::ordered_json ShopDumpSection(World& world) {
    StartShopManager* shop = world.FindObjectOfType<StartShopManager>(true);
    if (!shop) return nullptr;
    nlohmann::ordered_json s = nlohmann::ordered_json::object();
    const int model = shop->ActiveModel();
    s["selectedModel"] = model;
    // Any value other than 2 is reported under the first model's name.
    s["modelName"] = model == 2 ? StartShopManager::kModel2Name : StartShopManager::kModel1Name;
    nlohmann::ordered_json unlocked = nlohmann::ordered_json::array();
    // Models count from 1 and the array from 0: element 0 is model 1, element 1 is model 2.
    for (int i = 1; i <= 2; ++i) unlocked.push_back(shop->IsModelUnlocked(i));
    s["unlockedModels"] = std::move(unlocked);
    nlohmann::ordered_json outfit = nlohmann::ordered_json::object();
    if (auto* save = GameSaveManager::Instance())
        for (const auto& [category, items] : save->CollectOutfit()) outfit[category] = items;
    s["outfit"] = std::move(outfit);
    s["characterSelectionOpen"] = shop->startShopUI && shop->startShopUI->activeInHierarchy();
    ShopManager* outfitShop = world.FindObjectOfType<ShopManager>(true);
    s["outfitShopOpen"] = outfitShop && outfitShop->IsShopOpen();
    return s;
}

}  // namespace sky
