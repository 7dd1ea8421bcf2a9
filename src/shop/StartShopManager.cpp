/*
 * Runs the character choice as a cycle of opening, unlocking and applying. InitializeShop takes
 * away the game canvas and the player's controls and shows the shop; ApplyCharacter gives them
 * back, saves and reports completion. A button click leads either to ApplyCharacter or, for a
 * locked model, through PurchaseRoutine to one of the two reward handlers, which reopen the shop.
 * The lock state is not cached here: it is read from the checkpoint whenever it is needed, so an
 * unlock must be written before the buttons are refreshed. purchasing_ spans the time from the
 * request to its answer.
 */
#include "shop/StartShopManager.h"

#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "core/GameLevelsManager.h"
#include "hud/UIManager.h"
#include "monetization/AdsManager.h"
#include "monetization/AnalyticsManager.h"
#include "platform/core/Inspect.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "player/PlayerAnimator.h"
#include "player/PlayerController.h"
#include "player/PlayerInputManager.h"
#include "save/GameSaveManager.h"

namespace sky {
namespace {

// An unset reference is skipped, so callers can pass optional scene objects without testing them
// first.
void SetShown(const Ref<GameObject>& g, bool shown) {
    if (GameObject* o = g.Get()) o->SetActive(shown);
}

// The id sent to analytics beside the display name: 2 gives "Model2".
std::string ModelId(int modelIndex) { return "Model" + std::to_string(modelIndex); }

}  // namespace

void StartShopManager::Awake() { RegisterInstance(); }

void StartShopManager::Start() {
    GameSaveManager* save = GameSaveManager::Instance();
    // With a save present the shop stays closed here, and opening it is left to a later call of
    // InitializeShop or InitializeCharacterSelection.
    if (save && save->HasSaveFile()) {
        Log::Info("[StartShopManager] Найдено сохранение, отложенная инициализация");
        return;
    }
    Log::Info("[StartShopManager] Первый запуск, инициализируем магазин");
    InitializeShop();
}

void StartShopManager::OnDestroy() {
    // Gives back the controls and canvas that InitializeShop took, in case the shop is destroyed
    // while open. During a scene unload these objects are left alone.
    if (!world().isUnloadingScene()) {
        if (PlayerInputManager* input = PlayerInputManager::Instance()) input->EnablePlayerControls();
        SetShown(gameCanvas, true);
    }
    ReleaseInstance();
}

// ---------------------------------------------------------------- opening

void StartShopManager::InitializeShop() {
    if (AdsManager* ads = AdsManager::Instance()) ads->HideStickyBanner();
    SetShown(gameCanvas, false);
    if (PlayerInputManager* input = PlayerInputManager::Instance()) input->DisablePlayerControls();
    SetPreviewCameras(false, false);
    // Clicks and labels are set up before the shop is shown, so it appears with the current lock
    // state.
    BindButtons();
    UpdateModelButtonsUI();
    SetShown(startShopUI, true);
}

void StartShopManager::InitializeCharacterSelection() {
    Log::Info("[StartShopManager] Вызван InitializeCharacterSelection");
    // Taken before the start screen is hidden, so the state is recorded as the player left it.
    // ApplyCharacter asks for it back through RestoreLevelSelectionIfNeeded.
    if (UIManager* ui = UIManager::Instance()) ui->SaveLevelSelectionState();
    if (GameLevelsManager* levels = GameLevelsManager::Instance(); levels && levels->startScreenCanvas) {
        levels->HideStartScreen();
        Log::Info("[StartShopManager] StartScreen скрыт вручную");
    }
    InitializeShop();
}

void StartShopManager::BindButtons() {
    Ref<StartShopManager> self(this);
    // Replaced, not added: opening the selection again must not click twice.
    if (Button* b = applyModel1Button.Get()) {
        b->onClick.RemoveListener(model1Click_);
        model1Click_ = b->onClick.AddListener([self] {
            if (StartShopManager* s = self.Get()) s->OnModelButtonClicked(1);
        });
    }
    if (Button* b = applyModel2Button.Get()) {
        b->onClick.RemoveListener(model2Click_);
        model2Click_ = b->onClick.AddListener([self] {
            if (StartShopManager* s = self.Get()) s->OnModelButtonClicked(2);
        });
    }
}

void StartShopManager::OnModelButtonClicked(int modelIndex) {
    // The lock is checked at click time, so one button serves both purposes: the first click on a
    // locked model asks for the advertisement, and a click after the unlock applies the model.
    if (IsModelUnlocked(modelIndex)) ApplyCharacter(modelIndex);
    else PurchaseModelWithReward(modelIndex);
}

// ---------------------------------------------------------------- unlocks

bool StartShopManager::IsModelUnlocked(int modelIndex) {
    // Answered before the save is consulted, so model 1 can be chosen with no save manager or
    // checkpoint.
    if (modelIndex == 1) return true;
    GameSaveManager* save = GameSaveManager::Instance();
    if (!save || !save->HasCheckpointFile()) return false;
    try {
        std::optional<SimpleCheckpointData> record = save->GetCurrentCheckpoint();
        // A checkpoint without an unlock list counts as locked, not as an error.
        if (!record || !record->unlockedCharacterModels) return false;
        const auto& models = *record->unlockedCharacterModels;
        // Model numbers start at 1 and the list at 0. With {true, false}, model 2 passes the size
        // test and reads models[1], so it is locked; model 3 fails the size test before anything
        // is indexed.
        return modelIndex >= 1 && static_cast<size_t>(modelIndex) <= models.size() && models[modelIndex - 1];
    } catch (const std::exception& e) {
        Log::Error(std::string("[StartShopManager] Ошибка при проверке разблокировки модели: ") + e.what());
        return false;
    }
}

void StartShopManager::PurchaseModelWithReward(int modelIndex) {
    Log::Info("[StartShopManager] Покупка модели " + std::to_string(modelIndex) + " за просмотр рекламы");
    // With no ads manager there is no advertisement to wait for, so the unlock is written at once
    // and the shop stays on screen.
    if (!AdsManager::Instance()) {
        Log::Error("[StartShopManager] AdsManager не найден!");
        UnlockModel(modelIndex);
        UpdateModelButtonsUI();
        return;
    }
    if (purchasing_) return;  // one advertisement per unlock
    // Hidden while the advertisement runs; OnRewardGranted and OnRewardFailed both show it again.
    SetShown(startShopUI, false);
    StartRoutine(PurchaseRoutine(modelIndex));
}

Routine StartShopManager::PurchaseRoutine(int modelIndex) {
    AdsManager* ads = AdsManager::Instance();
    if (!ads) co_return;
    // Blocks further requests until one of the reward handlers clears it.
    purchasing_ = true;
    // The failure action may run twice for one request; only the first answer counts.
    auto handled = std::make_shared<bool>(false);
    Ref<StartShopManager> self(this);
    // Both actions hold the same flag through the shared_ptr, so it outlives the routine's own
    // frame. If the failure action comes first, a later completion finds it true and returns.
    auto onComplete = [handled, self, modelIndex] {
        if (*handled) return;
        *handled = true;
        // The manager may be destroyed while the advertisement is on screen, so it is looked up
        // again before the result is delivered.
        if (StartShopManager* s = self.Get()) s->OnRewardGranted(modelIndex);
    };
    auto onFail = [handled, self, modelIndex] {
        if (*handled) return;
        *handled = true;
        if (StartShopManager* s = self.Get()) s->OnRewardFailed(modelIndex);
    };
    Routine show = ads->ShowRewardedAd(std::move(onComplete), std::move(onFail));
    co_await std::move(show);
}

void StartShopManager::OnRewardGranted(int modelIndex) {
    purchasing_ = false;
    // The order matters: UpdateModelButtonsUI reads the checkpoint again, so the unlock has to be
    // written first, and the shop is shown once its buttons are up to date.
    UnlockModel(modelIndex);
    UpdateModelButtonsUI();
    SetShown(startShopUI, true);
    Log::Info("[StartShopManager] Модель " + std::to_string(modelIndex) +
              " успешно разблокирована после просмотра рекламы");
}

// Nothing is written, so the buttons keep their state and the player can try again.
void StartShopManager::OnRewardFailed(int modelIndex) {
    purchasing_ = false;
    SetShown(startShopUI, true);
    Log::Info("[StartShopManager] Не удалось разблокировать модель " + std::to_string(modelIndex) +
              " - ошибка просмотра рекламы");
}

bool StartShopManager::UnlockModel(int modelIndex) {
    // Model 1 has no lock to store, so false here does not mean that a write failed.
    if (modelIndex == 1) return false;
    GameSaveManager* save = GameSaveManager::Instance();
    if (!save) return false;
    try {
        // A checkpoint that cannot be read is set aside by the save manager; the unlock the
        // player paid for is then written into a fresh one instead of being dropped.
        std::optional<SimpleCheckpointData> stored = save->HasCheckpointFile() ? save->GetCurrentCheckpoint() : std::nullopt;
        // The stored record is read, changed in its unlock list and written back whole, so its
        // other fields keep their values.
        if (stored) {
            std::vector<bool> models = stored->unlockedCharacterModels.value_or(std::vector<bool>{});
            // A list too short to cover both models is replaced by the default. Unlocking model 2
            // from an empty list gives {true, false}, then {true, true}.
            if (models.size() < 2) models = {true, false};
            // Tested before the list is indexed; a number outside it returns without touching the
            // file.
            if (modelIndex < 1 || static_cast<size_t>(modelIndex) > models.size()) return false;
            models[modelIndex - 1] = true;
            stored->unlockedCharacterModels = std::move(models);
            if (!save->WriteCheckpointRecord(*stored)) {
                Log::Error("[StartShopManager] Ошибка при разблокировке модели: не удалось записать " +
                           std::string(GameSaveManager::kCheckpointFileName));
                return false;
            }
            Log::Info("[StartShopManager] Модель " + std::to_string(modelIndex) + " разблокирована и сохранена");
            if (AnalyticsManager* analytics = AnalyticsManager::Instance())
                analytics->LogCharacterPurchased(ModelId(modelIndex), modelIndex == 2 ? kModel2Name : kModel1Name);
            return true;
        }
        // Reached when there is no checkpoint or it gave no record. The new one starts at the
        // player's position, or at the origin when no player is set, on map 0. Model 1 stays
        // selected because unlocking a model does not apply it.
        SimpleCheckpointData fresh;
        Vec3 at = player ? player->transform().position() : Vec3(0);
        fresh.playerPosition = PositionData{at.x, at.y, at.z};
        std::vector<bool> models{true, false};
        if (modelIndex >= 1 && static_cast<size_t>(modelIndex) <= models.size()) models[modelIndex - 1] = true;
        fresh.unlockedCharacterModels = std::move(models);
        fresh.selectedCharacterModel = 1;
        fresh.currentActiveMapIndex = 0;
        if (!save->WriteCheckpointRecord(fresh)) {
            Log::Error("[StartShopManager] Ошибка при разблокировке модели: не удалось записать " +
                       std::string(GameSaveManager::kCheckpointFileName));
            return false;
        }
        Log::Info("[StartShopManager] Создано новое сохранение с разблокированной моделью " +
                  std::to_string(modelIndex));
        return true;
    } catch (const std::exception& e) {
        // Exceptions thrown while reading or writing end here as false, so they do not reach the
        // reward handler.
        Log::Error(std::string("[StartShopManager] Ошибка при разблокировке модели: ") + e.what());
        return false;
    }
}

void StartShopManager::UpdateModelButtonsUI() {
    // Read once so that model 2's label and reward icon cannot disagree: exactly one of the two is
    // switched on.
    const bool unlocked2 = IsModelUnlocked(2);
    if (Text* t = model1ButtonText.Get()) t->gameObject().SetActive(true);
    SetShown(model1RewardIcon, false);
    if (Text* t = model2ButtonText.Get()) t->gameObject().SetActive(unlocked2);
    SetShown(model2RewardIcon, !unlocked2);
    Log::Info(std::string("[StartShopManager] Обновлен UI кнопок. Модель 2 разблокирована: ") +
              (unlocked2 ? "True" : "False"));
}

// ---------------------------------------------------------------- applying

int StartShopManager::ActiveModel() const {
    // Looks at model 2's own active flag and not at model 1, so a missing model 2 gives 1.
    GameObject* second = model2.Get();
    return second && second->activeSelf() ? 2 : 1;
}

// Switches the model first and then closes the shop. The closing steps also run when a model
// reference is missing, so the player still gets the canvas and controls back.
void StartShopManager::ApplyCharacter(int modelIndex) {
    SetPreviewCameras(false, false);
    GameObject* first = model1.Get();
    GameObject* second = model2.Get();
    if (first && second) {
        if (modelIndex == 2) {
            first->SetActive(false);
            second->SetActive(true);
            Log::Info("Активирована модель 2");
        } else if (modelIndex == 1) {
            first->SetActive(true);
            second->SetActive(false);
            Log::Info("Активирована модель 1");
        }
        if (AnalyticsManager* analytics = AnalyticsManager::Instance())
            analytics->LogCharacterSelected(ModelId(modelIndex), modelIndex == 1 ? kModel1Name : kModel2Name);
        // Done after the models are switched, so the animator is refreshed against the new active
        // model.
        if (PlayerController* pc = PlayerController::Instance()) {
            pc->UpdateActiveAnimator();
            if (PlayerAnimator* animator = pc->playerAnimator.Get()) animator->OnCharacterChanged();
        } else {
            Log::Error("Не найден экземпляр PlayerController для обновления аниматора");
        }
    } else {
        Log::Error("[StartShopManager] Модели персонажей не назначены!");
    }
    // From here the steps of InitializeShop are undone: canvas, controls, banner, shop screen.
    SetShown(gameCanvas, true);
    if (PlayerInputManager* input = PlayerInputManager::Instance()) input->EnablePlayerControls();
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowStickyBanner();
    SetShown(startShopUI, false);
    // Saved after the switch, when ActiveModel() already gives the new choice.
    if (GameSaveManager* save = GameSaveManager::Instance()) save->SaveGame();
    if (UIManager* ui = UIManager::Instance()) {
        Log::Info("[StartShopManager] Восстанавливаем UI через UIManager");
        ui->RestoreLevelSelectionIfNeeded();
    }
    // Raised last, so listeners find the shop hidden and the controls restored, and may move on to
    // another screen.
    OnCharacterSelectionComplete.Invoke();
}

void StartShopManager::ApplyCharacterByName(const std::string& modelName) {
    // A case-sensitive substring test, so a decorated name such as "Nova(Clone)" still selects
    // model 2. A name containing both display names selects model 1.
    if (modelName.find(kModel1Name) != std::string::npos) ApplyCharacter(1);
    else if (modelName.find(kModel2Name) != std::string::npos) ApplyCharacter(2);
    else {
        Log::Warning("Неизвестное имя модели: " + modelName + ". Применение модели 1 по умолчанию.");
        ApplyCharacter(1);
    }
}

// Takes both states at once so that switching to one view turns the other off; (false, false)
// leaves the previews.
void StartShopManager::SetPreviewCameras(bool model1View, bool model2View) {
    SetShown(cameraModel1View, model1View);
    SetShown(cameraModel2View, model2View);
}

void StartShopManager::ShowModel1View() { SetPreviewCameras(true, false); }
void StartShopManager::ShowModel2View() { SetPreviewCameras(false, true); }

void StartShopManager::Inspect(PropertyVisitor& v) {
    v("activeModel", ActiveModel());
    v("isPurchasing", purchasing_);
    v("isOpen", startShopUI && startShopUI->activeSelf());
}

}  // namespace sky
