#pragma once
// Seam for the character selection: not built yet. The save manager reads which model is
// shown and applies the stored one.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/SingleInstance.h"

namespace sky {
class StartShopManager : public Component, public SingleInstance<StartShopManager> {
public:
    Ref<GameObject> model1;
    Ref<GameObject> model2;
    Ref<GameObject> startShopUI;
    Event<> OnCharacterSelectionComplete;
    void Awake() override { RegisterInstance(); }
    void InitializeShop() {
        if (startShopUI) startShopUI->SetActive(true);
    }
    void ApplyCharacter(int modelIndex) {
        if (!model1 || !model2 || (modelIndex != 1 && modelIndex != 2)) return;
        model1->SetActive(modelIndex == 1);
        model2->SetActive(modelIndex == 2);
    }
};
}  // namespace sky
