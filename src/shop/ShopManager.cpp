/*
 * Runs the outfit shop from opening to purchase. OpenShop copies the player's outfit to the
 * preview, swaps the canvases and turns the player controls off; CloseShop swaps back. Buying
 * starts a rewarded advertisement, whose two callbacks share one flag so that a single outcome is
 * taken. Success passes the preview's outfit and name on, saves and closes; failure leaves the
 * shop open for another try.
 */
#include "shop/ShopManager.h"

#include <memory>

#include "monetization/AdsManager.h"
#include "monetization/AnalyticsManager.h"
#include "platform/core/Inspect.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/ui/Button.h"
#include "player/PlayerInputManager.h"
#include "save/GameSaveManager.h"
#include "shop/PlayerOutfit.h"
#include "shop/ShopPlayerInventory.h"
#include "shop/ShopPlayerNameChanger.h"

namespace sky {
namespace {

// A world without a Device system counts as offline. The result is used only as a field of the
// analytics events.
bool Reachable(World& world) {
    Device* device = world.GetSystem<Device>();
    return device && device->IsReachable();
}

}  // namespace

void ShopManager::Awake() {
    // A missing reference is only logged here; the methods below check the ones they use and skip
    // that part.
    if (!shopCanvas || !gameCanvas || !shopButton || !exitShopButton || !buyButton || !shopPlayerInventory ||
        !shopPlayerNameChanger || !playerOutfit || !shopPlayerOutfit || !cameraPlayerView)
        Log::Error("ShopManager: Не все ссылки назначены в инспекторе!");
}

void ShopManager::Start() {
    // The game begins with the shop closed whatever state the scene was stored in. Both canvases
    // are needed, so that neither is switched without the other.
    if (shopCanvas && gameCanvas) {
        shopCanvas->SetActive(false);
        gameCanvas->SetActive(true);
    }
    Ref<ShopManager> self(this);
    if (Button* b = shopButton.Get()) openClick_ = b->onClick.AddListener([self] {
        if (ShopManager* m = self.Get()) m->OpenShop();
    });
    if (Button* b = exitShopButton.Get()) exitClick_ = b->onClick.AddListener([self] {
        if (ShopManager* m = self.Get()) m->CloseShop();
    });
    if (Button* b = buyButton.Get()) buyClick_ = b->onClick.AddListener([self] {
        if (ShopManager* m = self.Get()) m->OnBuyButtonClick();
    });
}

void ShopManager::OnDestroy() {
    if (Button* b = shopButton.Get()) b->onClick.RemoveListener(openClick_);
    if (Button* b = exitShopButton.Get()) b->onClick.RemoveListener(exitClick_);
    if (Button* b = buyButton.Get()) b->onClick.RemoveListener(buyClick_);
}

bool ShopManager::IsShopOpen() const {
    GameObject* canvas = shopCanvas.Get();
    return canvas && canvas->activeSelf();
}

void ShopManager::SetControls(bool enabled) {
    PlayerInputManager* input = PlayerInputManager::Instance();
    if (!input) return;
    if (enabled) input->EnablePlayerControls();
    else input->DisablePlayerControls();
    input->ResetJoystickAndCamera();
}

// ---------------------------------------------------------------- open and close

void ShopManager::OpenShop() {
    // Checked before anything changes, so a failed open leaves the banner, the canvases and the
    // controls as they were.
    if (!shopCanvas || !gameCanvas) {
        Log::Warning("ShopManager: ShopCanvas или GameCanvas не назначены.");
        return;
    }
    if (AdsManager* ads = AdsManager::Instance()) ads->HideStickyBanner();
    // Has to come before OnShopOpen, which tidies whatever the preview is wearing: synced later,
    // it would bring back the extra items just removed.
    SyncPlayerOutfit();
    if (GameObject* view = cameraPlayerView.Get()) view->SetActive(true);
    shopCanvas->SetActive(true);
    gameCanvas->SetActive(false);
    OnShopOpen();
    SetControls(false);
}

// The preview keeps its current clothes here. Choices that were not bought disappear at the next
// OpenShop, when the player's outfit is copied over them.
void ShopManager::CloseShop() {
    if (!shopCanvas || !gameCanvas) {
        Log::Warning("ShopManager: ShopCanvas или GameCanvas не назначены.");
        return;
    }
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowStickyBanner();
    if (GameObject* view = cameraPlayerView.Get()) view->SetActive(false);
    shopCanvas->SetActive(false);
    gameCanvas->SetActive(true);
    SetControls(true);
}

void ShopManager::SyncPlayerOutfit() {
    PlayerOutfit* from = playerOutfit.Get();
    PlayerOutfit* to = shopPlayerOutfit.Get();
    if (!from || !to) {
        Log::Warning("ShopManager: Не удалось синхронизировать внешний вид - отсутствуют ссылки на PlayerOutfit");
        return;
    }
    // ApplyOutfit hides everything before showing the listed items, so nothing from an earlier
    // visit stays on the preview.
    to->ApplyOutfit(from->CollectOutfit());
}

void ShopManager::OnShopOpen() {
    // The model is reduced to one item per category first; the ResetCategoryState pass after it
    // then catches any known category that still shows several.
    if (ShopPlayerInventory* inventory = shopPlayerInventory.Get()) inventory->InitializeShopModel();
    if (ShopPlayerNameChanger* names = shopPlayerNameChanger.Get()) names->UpdatePlayerName();
    for (const char* category : PlayerOutfit::kCategories) ResetCategoryState(category);
}

// Leaves at most one item shown in the category. An unknown category, or a missing inventory, is
// skipped silently.
void ShopManager::ResetCategoryState(const std::string& category) {
    ShopPlayerInventory* inventory = shopPlayerInventory.Get();
    GameObject* items = inventory ? inventory->GetCategoryTransform(category) : nullptr;
    if (!items) return;
    GameObject* keep = nullptr;
    int shown = 0;
    for (GameObject* item : items->children())
        if (item->activeSelf()) {
            // Overwritten on every hit, so the last shown item in hierarchy order is kept. With A,
            // C and D shown, keep ends as D, A and C are hidden, and the log reports 2.
            keep = item;
            ++shown;
        }
    if (shown < 2) return;
    for (GameObject* item : items->children())
        if (item != keep) item->SetActive(false);
    Log::Info("ResetCategoryState: В категории " + category + " было деактивировано " + std::to_string(shown - 1) +
              " лишних предметов");
}

// ---------------------------------------------------------------- purchase

void ShopManager::OnBuyButtonClick() {
    // While an advertisement is pending, further presses are dropped, so one purchase cannot start
    // a second request or log a second start event.
    if (!AdsManager::Instance() || purchasing_) return;
    Log::Info("Shop: Начало показа rewarded рекламы (start)");
    if (AnalyticsManager* analytics = AnalyticsManager::Instance())
        analytics->LogVideoAdsStarted("rewarded", ad_placement::kRevSaveSkinShop.placement, ad_placement::kResultStart,
                                      Reachable(world()));
    StartRoutine(PurchaseRoutine());
}

Routine ShopManager::PurchaseRoutine() {
    AdsManager* ads = AdsManager::Instance();
    if (!ads) co_return;
    // Set only once an ads manager is known to exist. From here just the two outcome handlers
    // clear it, so a request has to end in one of them before the buy button works again.
    purchasing_ = true;
    // The failure action may run twice for one request; only the first answer counts.
    auto handled = std::make_shared<bool>(false);
    Ref<ShopManager> self(this);
    // Both callbacks copy the same shared pointer, so they see one flag: if success arrives first,
    // a later failure call returns at once, and the other way round. The flag outlives this
    // routine as long as a callback is held.
    auto onComplete = [handled, self] {
        if (*handled) return;
        *handled = true;
        if (ShopManager* m = self.Get()) m->OnPurchaseWatched();
    };
    auto onFail = [handled, self] {
        if (*handled) return;
        *handled = true;
        if (ShopManager* m = self.Get()) m->OnPurchaseFailed();
    };
    Routine show = ads->ShowRewardedAd(std::move(onComplete), std::move(onFail));
    co_await std::move(show);
}

// The outfit and the name have to reach the player before SaveGame, or the save would be made
// without what was just bought. Closing comes last, after the preview has been read.
void ShopManager::OnPurchaseWatched() {
    purchasing_ = false;
    Log::Info("Shop: Успешный просмотр rewarded рекламы (watched)");
    if (AnalyticsManager* analytics = AnalyticsManager::Instance())
        analytics->LogVideoAdsSuccess("rewarded", ad_placement::kRevSaveSkinShop.placement, ad_placement::kResultWatched,
                                      Reachable(world()));
    if (ShopPlayerInventory* inventory = shopPlayerInventory.Get()) inventory->CollectAndApplyInventory();
    if (ShopPlayerNameChanger* names = shopPlayerNameChanger.Get()) names->ApplyNameChange();
    // Paid for with an advertisement: written now, not at some later save.
    if (GameSaveManager* save = GameSaveManager::Instance()) save->SaveGame();
    CloseShop();
}

// Nothing is applied or saved, and the preview keeps the chosen clothes, so the player can press
// buy again or leave.
void ShopManager::OnPurchaseFailed() {
    purchasing_ = false;
    Log::Error("Shop: Ошибка показа rewarded рекламы (failed)");
    if (AnalyticsManager* analytics = AnalyticsManager::Instance())
        analytics->LogVideoAdsSuccess("rewarded", ad_placement::kRevSaveSkinShop.placement, ad_placement::kResultFailed,
                                      Reachable(world()));
}

void ShopManager::Inspect(PropertyVisitor& v) {
    v("isShopOpen", IsShopOpen());
    v("isPurchasing", purchasing_);
}

}  // namespace sky
