#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"

namespace sky {

class Button;
class PlayerOutfit;
class ShopPlayerInventory;
class ShopPlayerNameChanger;

// The outfit shop: opens over the HUD with a preview copy of the player's outfit,
// one item per category, and hands the dressed outfit (and the edited name) to the
// player after a rewarded advertisement. A purchase is saved at once; closing
// without one leaves the player as they were.
class ShopManager : public Component {
public:
    Ref<GameObject> shopCanvas;
    Ref<GameObject> gameCanvas;
    Ref<Button> shopButton;
    Ref<Button> exitShopButton;
    Ref<Button> buyButton;
    Ref<ShopPlayerInventory> shopPlayerInventory;
    Ref<ShopPlayerNameChanger> shopPlayerNameChanger;
    Ref<PlayerOutfit> playerOutfit;
    Ref<PlayerOutfit> shopPlayerOutfit;
    Ref<GameObject> cameraPlayerView;

    bool IsShopOpen() const;
    // ---- run-time state
    bool isPurchasing() const { return purchasing_; }

    void OpenShop();
    void CloseShop();
    void OnBuyButtonClick();
    void SyncPlayerOutfit();
    void OnShopOpen();
    void ResetCategoryState(const std::string& category);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Inspect(PropertyVisitor& v) override;

private:
    Routine PurchaseRoutine();
    void OnPurchaseWatched();
    void OnPurchaseFailed();
    void SetControls(bool enabled);

    EventToken openClick_, exitClick_, buyClick_;
    bool purchasing_ = false;
};

}  // namespace sky
