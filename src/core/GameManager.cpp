/*
 * Runs the player's progression: jump counts, maximum jump height, wins and the pets' share of
 * height growth. Start chooses between resuming a saved game and opening the first character
 * choice, then launches the routine that raises the jump height at intervals. Update samples the
 * player's height and compares the grounded flag with the previous frame's to open and close jump
 * sessions. The bonus methods change the counters first and then pass the new values to UIManager
 * and PlayerUIManager, so the counters stay right even when a screen manager is absent.
 */
#include "core/GameManager.h"

#include <algorithm>
#include <exception>

#include "core/GameLevelsManager.h"
#include "hud/PlayerUIManager.h"
#include "hud/UIManager.h"
#include "monetization/AnalyticsManager.h"
#include "pets/PetController.h"
#include "platform/core/Inspect.h"
#include "platform/core/Log.h"
#include "platform/storage/Storage.h"
#include "player/CameraController.h"
#include "player/PlayerController.h"
#include "progression/PortalController.h"
#include "save/GameSaveManager.h"
#include "shop/StartShopManager.h"

namespace sky {
namespace {
constexpr const char* kSaveFile = "gamesave.json";
constexpr const char* kCheckpointFile = "simplecheckpoint.json";

// Without a Storage system a file counts as absent, which leads Start to the first-start branch.
bool FileExists(World& world, const char* name) {
    Storage* storage = world.GetSystem<Storage>();
    return storage && storage->Exists(name);
}
}  // namespace

void GameManager::Awake() {
    if (!RegisterInstance()) return;
}

// World y times 100, so a player at y = 2.5 is at 250; without a player the height is 0.
float GameManager::PlayerHeightUnits() const {
    PlayerController* p = playerController.Get();
    return p ? p->transform().position().y * 100.0f : 0.0f;
}

// ---------------------------------------------------------------- start-up

void GameManager::Start() {
    // The full save decides the branch. A checkpoint file alone still counts as a first start: the
    // character choice opens, and the checkpoint position is loaded shortly after.
    if (GameSaveManager::Instance()) {
        double noted = world().time.time;
        if (FileExists(world(), kSaveFile)) {
            Log::Info("GameManager: Сохранение найдено");
            auto* shop = world().FindObjectOfType<StartShopManager>(true);
            if (shop && shop->startShopUI) shop->startShopUI->SetActive(false);
            StartRoutine(LoadCheckpointNextFrame());
            ShowLevelSelection();
            if (auto* analytics = AnalyticsManager::Instance())
                analytics->LogGameReady(static_cast<float>(world().time.time - noted));
        } else {
            OpenCharacterSelectionFirstStart();
            if (FileExists(world(), kCheckpointFile)) StartRoutine(LoadSimpleCheckpointSoon());
        }
    }
    // Everything below needs the player. Leaving here means the growth routine never starts,
    // though a checkpoint routine started above keeps running.
    if (!playerController) {
        Log::Error("GameManager: PlayerController не назначен!");
        return;
    }
    UpdatePetMultiplier();
    autoIncreaseCoroutine = StartRoutine(AutoIncreaseMaxJumpHeight());
    ResetCameraPosition();
}

void GameManager::OpenCharacterSelectionFirstStart() {
    auto* shop = world().FindObjectOfType<StartShopManager>(true);
    if (!shop) return;
    shop->gameObject().SetActive(true);
    // One-shot: the location selection follows the first character choice only.
    auto token = std::make_shared<EventToken>();
    // The callback has to know its own token to unsubscribe, but Subscribe returns it only after
    // the callback is built; the shared pointer lets it be filled in afterwards. Both objects are
    // held as Ref and looked up again when the event fires, since either may be gone by then.
    Ref<GameManager> self(this);
    Ref<StartShopManager> shopRef(shop);
    *token = shop->OnCharacterSelectionComplete.Subscribe([self, shopRef, token] {
        if (GameManager* gm = self.Get()) gm->ShowLevelSelection();
        if (StartShopManager* s = shopRef.Get()) s->OnCharacterSelectionComplete.Unsubscribe(*token);
    });
}

Routine GameManager::LoadCheckpointNextFrame() {
    co_await NextFrame();
    // The start pad's load point applies the full save when the physics first finds
    // the player in it; on a fast display that step may not have come yet, and moving
    // the player to the checkpoint first would take them out of it unloaded.
    for (int steps = 0; steps < 2; ++steps) {
        // Looked up again on each pass, because the manager can disappear while the routine is
        // suspended. After two fixed steps the routine goes on even if the start-up load is still
        // pending.
        GameSaveManager* waiting = GameSaveManager::Instance();
        if (!waiting || !waiting->isAwaitingStartupLoad()) break;
        co_await WaitFixedStep();
    }
    GameSaveManager* save = GameSaveManager::Instance();
    if (!save) {
        Log::Error("GameManager: GameSaveManager.Instance отсутствует");
    } else if (FileExists(world(), kCheckpointFile)) {
        Log::Info("GameManager: Загрузка контрольной точки через GameSaveManager.LoadCheckpointPosition()");
        save->LoadCheckpointPosition();
    } else {
        Log::Warning("GameManager: Файл контрольной точки не найден в GameSaveManager");
    }
}

// Used when there is a checkpoint but no full save. A standard exception from the load is logged
// here, so it does not leave the routine.
Routine GameManager::LoadSimpleCheckpointSoon() {
    co_await WaitSeconds(0.02);
    try {
        if (GameSaveManager* save = GameSaveManager::Instance()) save->LoadCheckpointPosition();
    } catch (const std::exception& e) {
        Log::Error(std::string("GameManager: Критическая ошибка при загрузке simplecheckpoint: ") + e.what());
    }
}

// Endless loop, ended by StopRoutine in OnDestroy or by stopping all routines. The interval is
// read anew on each pass, so a changed value applies from the next wait.
Routine GameManager::AutoIncreaseMaxJumpHeight() {
    for (;;) {
        co_await WaitSeconds(autoIncreaseInterval);
        if (!playerController) continue;
        // Pets may have been equipped or removed since the last pass, so the sum is refreshed
        // before it is used.
        UpdatePetMultiplier();
        // The pets' sum is added to the base step, not multiplied by it: with a base of 10 and
        // pets summing to 15, a pass adds 25 and takes 1000 to 1025.
        float increment = petMultiplier + static_cast<float>(autoMaxJumpHeightIncrement);
        MaxJumpHeight += increment;
        UpdateMaxJumpHeight(MaxJumpHeight);
        if (auto* ui = UIManager::Instance()) ui->ShowHeightIncrement(increment);
    }
}

void GameManager::OnDestroy() {
    if (autoIncreaseCoroutine) StopRoutine(autoIncreaseCoroutine);
}

// ---------------------------------------------------------------- per frame

void GameManager::Update() {
    PlayerController* p = playerController.Get();
    if (!p) return;
    currentHeight_ = PlayerHeightUnits();
    if (auto* pui = PlayerUIManager::Instance()) pui->UpdateCurrentHeight(currentHeight_);
    // Tracking comes before the peak is updated, so on the take-off frame a new session has
    // already replaced the old peak.
    TrackJumpSeries(p->isGrounded);
    if (isJumpSessionActive) jumpSessionMaxHeight = std::max(jumpSessionMaxHeight, currentHeight_);
}

// Acts on changes of the flag, not on its value. Landing closes the session and refills the jumps
// to MaxJumpCount; leaving the ground opens a session. The peak survives landing until the next
// session overwrites it. As previousIsGrounded starts out true, a player who begins in the air
// opens a session on the first tracked frame.
void GameManager::TrackJumpSeries(bool grounded) {
    if (grounded && !previousIsGrounded) {
        isJumpSessionActive = false;
        UpdateJumpsLeft(MaxJumpCount);
    } else if (!grounded && previousIsGrounded) {
        StartJumpSession();
    }
    previousIsGrounded = grounded;
}

// ---------------------------------------------------------------- operations

void GameManager::AddWin() {
    Wins += 1;
    OnWinsChanged.Invoke(Wins);
    if (auto* ui = UIManager::Instance()) {
        ui->UpdateWins(Wins);
        ui->PlayWinBonusEffects();
    }
    ResetMaxJumpHeight();
}

void GameManager::ApplyWinBonus(int additionalWins) {
    Wins += additionalWins;
    OnWinsChanged.Invoke(Wins);
    if (auto* ui = UIManager::Instance()) {
        ui->UpdateWins(Wins);
        ui->PlayWinBonusEffects();
    }
    // Wins is already raised when the portals are checked, and the save comes last so that it
    // follows both.
    PortalController::CheckAllPortals(world());
    if (auto* save = GameSaveManager::Instance()) save->SaveGame();
}

// Raises the maximum and refills the jumps to it. With a maximum of 3 and 1 jump left, a bonus of
// 2 gives 5 of 5, not 3 of 5. showEffects covers both the message and the effects.
void GameManager::ApplyJumpBonus(int additionalJumps, bool showEffects) {
    int n = MaxJumpCount + additionalJumps;
    MaxJumpCount = n;
    JumpsLeft = n;
    UIManager* ui = UIManager::Instance();
    PlayerUIManager* pui = PlayerUIManager::Instance();
    if (ui) {
        ui->UpdateMaxJumpCount(MaxJumpCount);
        ui->UpdateJumpsLeftDuringJump(JumpsLeft, MaxJumpCount);
    } else {
        Log::Error("GameManager: UIManager.Instance не найден.");
    }
    if (pui) pui->UpdateJumpsLeft(JumpsLeft);
    else Log::Error("GameManager: PlayerUIManager.Instance не найден.");
    if (showEffects) {
        if (pui) pui->ShowJumpBonusMessage(additionalJumps);
        if (ui) ui->PlayJumpBonusEffects(additionalJumps);
    }
}

// The bonus message appears even with showEffects false; the flag holds back just the effects,
// unlike in ApplyJumpBonus.
void GameManager::ApplyHeightBonus(float amount, bool showEffects) {
    MaxJumpHeight += amount;
    UpdateMaxJumpHeight(MaxJumpHeight);
    if (auto* pui = PlayerUIManager::Instance()) pui->ShowHeightBonusMessage(amount);
    else Log::Error("GameManager: PlayerUIManager.Instance не найден.");
    if (showEffects)
        if (auto* ui = UIManager::Instance()) ui->PlayHeightBonusEffects(amount);
}

void GameManager::UpdateJumpsLeft(int jumpsLeft) {
    JumpsLeft = jumpsLeft;
    if (auto* pui = PlayerUIManager::Instance()) pui->UpdateJumpsLeft(JumpsLeft);
    else Log::Error("GameManager: PlayerUIManager.Instance не найден.");
}

// Stores the value before looking for the UI, so a missing UIManager costs the label update but
// not the new height.
void GameManager::UpdateMaxJumpHeight(float newMaxJumpHeight) {
    MaxJumpHeight = newMaxJumpHeight;
    if (auto* ui = UIManager::Instance()) ui->UpdateMaxJumpHeight(MaxJumpHeight);
    else Log::Error("GameManager: UIManager.Instance не найден.");
}

void GameManager::UpdateMaxJumpCount(int newMaxJumpCount) {
    MaxJumpCount = newMaxJumpCount;
    if (auto* ui = UIManager::Instance()) ui->UpdateMaxJumpCount(MaxJumpCount);
    else Log::Error("GameManager: UIManager.Instance не найден.");
}

// Changes the displayed texts alone; MaxJumpCount and MaxJumpHeight keep their values.
void GameManager::UpdateJumpSettingsTexts(int maxJumpCount, float maxJumpHeight) {
    if (auto* ui = UIManager::Instance()) ui->UpdateJumpSettingsTexts(maxJumpCount, maxJumpHeight);
    else Log::Error("GameManager: UIManager.Instance is null.");
}

void GameManager::ResetMaxJumpHeight() {
    // The count runs from the height shown before the reset, so it starts first; the
    // new value then leaves the label to it.
    if (auto* ui = UIManager::Instance()) ui->AnimateResetMaxJumpHeight(100, ui->resetHeightDuration);
    UpdateMaxJumpHeight(100);
}

void GameManager::StartJumpSession() {
    isJumpSessionActive = true;
    // The peak starts from the take-off height, not from zero or the last session's peak, so a
    // jump from a roof at 800 begins at 800.
    jumpSessionMaxHeight = PlayerHeightUnits();
}

// Does what a landing does but leaves previousIsGrounded alone. Called in mid-air, it does not
// cause a new session until the player has landed and taken off again.
void GameManager::EndJumpSession() {
    isJumpSessionActive = false;
    UpdateJumpsLeft(MaxJumpCount);
}

// Adds up petMultiplier over the equipped pets below the player's "Pets" child: equipped pets of 5
// and 10 beside an unequipped one of 20 give 15. Without that child the sum is 0; without a player
// the previous value stays.
void GameManager::UpdatePetMultiplier() {
    PlayerController* p = playerController.Get();
    if (!p) return;
    float sum = 0;
    if (GameObject* pets = p->gameObject().FindChild("Pets")) {
        for (auto* pet : pets->GetComponentsInChildren<PetController>(true))
            if (pet->petEquiped) sum += pet->petMultiplier;
    }
    petMultiplier = sum;
}

void GameManager::ShowLevelSelection() {
    if (auto* levels = GameLevelsManager::Instance()) levels->ShowStartScreen();
    else Log::Error("GameManager: GameLevelsManager не найден! Не удалось отобразить экран выбора локации.");
}

void GameManager::ShowStartShop() {
    if (auto* shop = world().FindObjectOfType<StartShopManager>(true)) shop->gameObject().SetActive(true);
    else Log::Error("GameManager: StartShopManager не найден на сцене!");
}

void GameManager::ResetCameraPosition() {
    if (auto* cam = CameraController::Instance()) cam->ResetCameraWithDelay();
}

void GameManager::Inspect(PropertyVisitor& v) {
    v("Wins", Wins);
    v("JumpsLeft", JumpsLeft);
    v("MaxJumpCount", MaxJumpCount);
    v("MaxJumpHeight", MaxJumpHeight);
    // Shows the height sampled by the last Update, not one measured now.
    v("CurrentHeight", currentHeight_);
    v("autoMaxJumpHeightIncrement", autoMaxJumpHeightIncrement);
    v("petMultiplier", petMultiplier);
    v("playerName", playerName);
    v("isJumpSessionActive", isJumpSessionActive);
}

}  // namespace sky
