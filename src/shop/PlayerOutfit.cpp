/*
 * Reads and writes an outfit purely through the active flags of a two-level object tree, matched
 * by name. Collect turns the flags into a category-to-items map and Apply turns such a map back
 * into flags; the member versions add only the null check on partsParent.
 */
#include "shop/PlayerOutfit.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace sky {

OutfitMap PlayerOutfit::Collect(const GameObject& root) {
    OutfitMap outfit;
    for (const GameObject* category : root.children()) {
        std::vector<std::string> shown;
        for (const GameObject* item : category->children())
            if (item->activeSelf()) shown.push_back(item->name);
        // A category with nothing shown is still entered, with an empty list, so the map names the
        // whole set of categories.
        outfit.emplace_back(category->name, std::move(shown));
    }
    return outfit;
}

void PlayerOutfit::Apply(GameObject& root, const OutfitMap& outfitConfig) {
    // Everything is hidden first, so a category the map lacks ends up empty instead of keeping its
    // old items.
    for (GameObject* category : root.children())
        for (GameObject* item : category->children()) item->SetActive(false);
    for (const auto& [categoryName, items] : outfitConfig) {
        GameObject* category = root.FindChild(categoryName);
        if (!category) continue;
        for (GameObject* item : category->children())
            if (std::find(items.begin(), items.end(), item->name) != items.end()) item->SetActive(true);
    }
}

OutfitMap PlayerOutfit::CollectOutfit() const {
    const GameObject* root = partsParent.Get();
    if (!root) {
        Log::Error("PlayerOutfit: partsParent is null!");
        return {};
    }
    return Collect(*root);
}

void PlayerOutfit::ApplyOutfit(const OutfitMap& outfitConfig) {
    GameObject* root = partsParent.Get();
    if (!root) {
        Log::Error("PlayerOutfit: partsParent is null!");
        return;
    }
    Apply(*root, outfitConfig);
}

}  // namespace sky
