/*
 * Manages the clothes on the shop's preview model. On opening, InitializeShopModel cuts each
 * category down to one item; on purchase, CollectAndApplyInventory reads the preview's shown items
 * and hands them to the target script. Both read the state from the objects' active flags through
 * PlayerOutfit::Collect, while activeItems is a separate record kept only by
 * SetActiveItemInCategory.
 */
#include "shop/ShopPlayerInventory.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "shop/PlayerOutfit.h"
#include "shop/ShopPlayerInventoryApply.h"

namespace sky {
namespace {

// The separator goes in only once there is text before it: "A" and "B" with ", " give "A, B", and
// an empty list gives an empty string.
std::string Joined(const std::vector<std::string>& names, const char* separator) {
    std::string out;
    for (const std::string& n : names) {
        if (!out.empty()) out += separator;
        out += n;
    }
    return out;
}

// The pointer refers into config, so it is valid only while that map lives unchanged. Null means
// the category is not listed, which differs from a listed category with no items.
const std::vector<std::string>* ItemsOf(const OutfitMap& config, const std::string& category) {
    for (const auto& entry : config)
        if (entry.first == category) return &entry.second;
    return nullptr;
}

}  // namespace

OutfitMap ShopPlayerInventory::CollectInventoryConfiguration() {
    GameObject* root = partsParent.Get();
    if (!root) {
        Log::Error("ShopPlayerInventory: partsParent не назначен!");
        return {};
    }
    OutfitMap config = PlayerOutfit::Collect(*root);
    for (const auto& [category, items] : config)
        Log::Info("ShopPlayerInventory: Категория " + category + " содержит " + std::to_string(items.size()) +
                  " активных предметов: " + Joined(items, ", "));
    return config;
}

void ShopPlayerInventory::CollectAndApplyInventory() {
    // Without a partsParent this is an empty map, and it is still passed to the target.
    OutfitMap config = CollectInventoryConfiguration();
    if (ShopPlayerInventoryApply* target = targetApplyScript.Get()) target->ApplyInventoryConfiguration(config);
    else Log::Error("ShopPlayerInventory: targetApplyScript не назначен!");
    std::vector<std::string> categories;
    for (const auto& entry : config) categories.push_back(entry.first);
    Log::Info("ShopPlayerInventory: Собрана конфигурация инвентаря: " + Joined(categories, ", "));
}

void ShopPlayerInventory::InitializeShopModel() {
    Log::Info("ShopPlayerInventory: Инициализация модели магазина");
    GameObject* root = partsParent.Get();
    if (!root) {
        Log::Error("ShopPlayerInventory: partsParent не назначен!");
        return;
    }
    // The snapshot must be taken before Normalise starts hiding things, since the active flags it
    // clears are the only record of what was worn.
    const OutfitMap config = PlayerOutfit::Collect(*root);
    for (GameObject* child : root->children()) Normalise(*child, config);
}

// Depth first below the root: every node keeps at most the first item the outfit
// lists under its name.
void ShopPlayerInventory::Normalise(GameObject& node, const OutfitMap& config) {
    // With A and C listed for this node, all children are hidden and then A alone is shown again.
    // An empty list, or a name not in the config, leaves them all hidden.
    for (GameObject* child : node.children()) child->SetActive(false);
    if (const std::vector<std::string>* items = ItemsOf(config, node.name); items && !items->empty()) {
        if (GameObject* first = node.FindChild(items->front())) {
            first->SetActive(true);
            Log::Info("ShopPlayerInventory: Установлен активный предмет " + first->name + " в категории " + node.name);
        }
    }
    for (GameObject* child : node.children()) Normalise(*child, config);
}

void ShopPlayerInventory::SyncWithPlayerModel() {
    GameObject* root = partsParent.Get();
    if (!root) return;
    const OutfitMap config = PlayerOutfit::Collect(*root);
    for (const auto& [categoryName, items] : config) {
        GameObject* category = root->FindChild(categoryName);
        if (!category) continue;
        for (GameObject* item : category->children()) item->SetActive(false);
        for (const std::string& name : items)
            if (GameObject* item = category->FindChild(name)) item->SetActive(true);
    }
}

// Null covers both a missing root and an unknown category, so callers need a single check.
GameObject* ShopPlayerInventory::GetCategoryTransform(const std::string& category) const {
    GameObject* root = partsParent.Get();
    return root ? root->FindChild(category) : nullptr;
}

// Only the item recorded by an earlier call is hidden; one shown by other means stays on. Passing
// null empties the category's record. Passing the item already recorded hides it and shows it
// again, so it ends up shown.
void ShopPlayerInventory::SetActiveItemInCategory(const std::string& category, GameObject* item) {
    if (GameObject* previous = GetActiveItemInCategory(category)) previous->SetActive(false);
    activeItems[category] = Ref<GameObject>(item);
    if (!item) return;
    item->SetActive(true);
    Log::Info("ShopPlayerInventory: В категории " + category + " активирован предмет " + item->name);
}

// Uses find and not the index operator, which would add an empty entry and could not be called in
// a const method.
GameObject* ShopPlayerInventory::GetActiveItemInCategory(const std::string& category) const {
    auto it = activeItems.find(category);
    return it == activeItems.end() ? nullptr : it->second.Get();
}

}  // namespace sky
