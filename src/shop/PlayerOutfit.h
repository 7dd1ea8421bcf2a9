#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "save/GameSaveManager.h"

namespace sky {

// The outfit on one outfit root: its direct children are the categories ("Top",
// "Bottom", ...), theirs the items; an item is worn while its object is shown.
// Used for the player and for the shop's preview model.
class PlayerOutfit : public Component {
public:
    // The categories the shop knows, in the order it walks them.
    static constexpr const char* kCategories[] = {"Top",  "Bottom", "Shoes", "Head", "Face",
                                                  "Eyewear", "Hair", "Bag", "Glove", "Headgear"};

    Ref<GameObject> partsParent;

    // For each category, the names of its shown items in hierarchy order.
    OutfitMap CollectOutfit() const;
    // Hides every item of every category, then shows the listed ones.
    void ApplyOutfit(const OutfitMap& outfitConfig);

    // The same two steps on any outfit root, for the components that hold one of their own.
    static OutfitMap Collect(const GameObject& root);
    static void Apply(GameObject& root, const OutfitMap& outfitConfig);
};

}  // namespace sky
