#pragma once
// Seam for the character selection: not built yet.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/SingleInstance.h"

namespace sky {
class StartShopManager : public Component, public SingleInstance<StartShopManager> {
public:
    Ref<GameObject> startShopUI;
    Event<> OnCharacterSelectionComplete;
    void Awake() override { RegisterInstance(); }
    void InitializeShop() {
        if (startShopUI) startShopUI->SetActive(true);
    }
};
}  // namespace sky
