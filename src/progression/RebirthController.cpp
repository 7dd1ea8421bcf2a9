/*
 * Trades wins for faster automatic growth of the jump height, or gives the same gain for a watched
 * advertisement. Both ways meet in ApplyRebirthEffects, which raises the count, bonus and price,
 * resets wins and jumps, and saves. The paid way tests the price first; the free way is limited by
 * nextFreeRebirthTime and runs as a routine that waits for the advertisement's callbacks. Texts
 * are refreshed while the info sign is visible, the ready marker also follows the wins event, and
 * a routine ticking once a second shows the countdown.
 */
#include "progression/RebirthController.h"

#include "save/GameSaveManager.h"

#include <cmath>
#include <memory>

#include "audio/AudioManager.h"
#include "bonuses/JumpBonusSpawnManager.h"
#include "core/GameManager.h"
#include "hud/UIManager.h"
#include "monetization/AdsManager.h"
#include "monetization/AnalyticsManager.h"
#include "platform/core/Inspect.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/text/Format.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/PlayerController.h"
#include "player/PlayerInputManager.h"

namespace sky {
namespace {

void GiveControlsBack() {
    if (auto* input = PlayerInputManager::Instance()) {
        input->EnablePlayerControls();
        input->ResetJoystickAndCamera();
    }
}

void ReportAdOutcome(bool watched) {
    if (auto* analytics = AnalyticsManager::Instance()) analytics->LogAdOutcome(ad_placement::kRevRebirth, watched);
}

void SetActive(const Ref<GameObject>& g, bool active) {
    if (GameObject* obj = g.Get()) obj->SetActive(active);
}

void SetText(const Ref<Text>& label, std::string value) {
    if (Text* t = label.Get()) t->text = std::move(value);
}

}  // namespace

// One free-rebirth request: its actions write here, its routine reads it.
struct FreeRebirthRequest {
    // Starts true, so the routine keeps waiting until one of the two callbacks clears it.
    bool processing = true;
    bool completed = false;
};

// ---------------------------------------------------------------- texts

std::string RebirthController::InfoTextFor(int wins, int price, float bonus) {
    // Heights are kept in units of a hundredth of a metre, so a bonus of 50 is shown as 0.5. With
    // 2 wins and a price of 10 the text asks for 8 more.
    std::string metres = text::Shortest(bonus / 100.0f);
    if (wins < price)
        return "You need\n " + std::to_string(price - wins) + " more wins\n to get REBIRTH +" + metres +
               "m/per second\n to grow jump height";
    return "You can REBIRTH\n +" + metres + "m/per second \n to grow jump height";
}

std::string RebirthController::GrowthText(float heightUnitsPerTick) {
    return "+" + text::Shortest(heightUnitsPerTick / 100.0f) + "m/s";
}

std::string RebirthController::CountdownText(double secondsLeft) {
    // Both parts are rounded down and the minutes do not wrap into hours: 125.9 s gives 2 and 5,
    // 3700 s gives 61 and 40. During the last second both are zero although the cooldown is still
    // running.
    auto minutes = static_cast<int64_t>(std::floor(secondsLeft / 60));
    auto seconds = static_cast<int64_t>(std::floor(std::fmod(secondsLeft, 60.0)));
    return text::Padded(minutes) + ":" + text::Padded(seconds);
}

void RebirthController::UpdateInfoText() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // Needed besides the wins event, because a rebirth zeroes the wins without raising one and the
    // button would stay enabled.
    UpdateRebirthReadyState(gm->Wins);
    SetText(infoText, InfoTextFor(gm->Wins, winsForRebirth, rebirthBonus));
    auto growth = static_cast<float>(gm->autoMaxJumpHeightIncrement);
    SetText(currentAutoIncrementText, GrowthText(growth));
    // Previews what ApplyRebirthEffects will do, adding the current bonus to the current growth:
    // 100 and 50 are shown as 1 now and 1.5 next.
    SetText(nextAutoIncrementText, GrowthText(rebirthBonus + growth));
    SetText(currentRebirthCountText, std::to_string(rebirthCount));
    SetText(nextRebirthCountText, std::to_string(rebirthCount + 1));
    SetText(winsForRebirthText, std::to_string(winsForRebirth));
}

void RebirthController::UpdateRebirthReadyState(int currentWins) {
    // The same comparison that ApplyRebirth makes again on the click, since the button may lag
    // behind the wins. Exactly the price is enough.
    bool ready = currentWins >= winsForRebirth;
    if (Button* b = applyButton.Get()) b->interactable = ready;
    if (Image* marker = rebirthReadyImage.Get()) marker->gameObject().SetActive(ready);
}

// ---------------------------------------------------------------- life

// The save manager reads and restores it through the list, not a scene search.
void RebirthController::Awake() { JoinInstanceList(); }

void RebirthController::Start() {
    SetActive(rebirthUI, false);
    SetActive(rebirthBonusObject, true);
    Ref<RebirthController> self(this);
    // Builds a click handler that looks the station up through a Ref, so a click after it is gone
    // does nothing.
    auto bind = [self](void (RebirthController::*fn)()) {
        return [self, fn] {
            if (RebirthController* r = self.Get()) (r->*fn)();
        };
    };
    if (Button* b = applyButton.Get()) b->onClick.AddListener(bind(&RebirthController::ApplyRebirth));
    if (Button* b = exitButton.Get()) b->onClick.AddListener(bind(&RebirthController::HideRebirthUI));
    if (Button* b = getFreeRebirthButton.Get())
        b->onClick.AddListener(bind(&RebirthController::ShowRewardedAdForRebirth));
    if (Button* b = openRebirthUIButton.Get()) b->onClick.AddListener(bind(&RebirthController::ShowRebirthUI));
    // A cooldown of zero or less means free rebirths are not limited by time: no countdown runs
    // and its label is hidden.
    if (freeRebirthCooldown > 0) {
        StartRoutine(FreeRebirthTimer());
    } else if (Text* timer = freeRebirthTimerText.Get()) {
        timer->gameObject().SetActive(false);
    }
    if (GameManager* gm = GameManager::Instance()) {
        winsToken_ = gm->OnWinsChanged.Subscribe([self](int wins) {
            if (RebirthController* r = self.Get()) r->UpdateRebirthReadyState(wins);
        });
    }
}

void RebirthController::Update() {
    Text* sign = infoText.Get();
    // The texts are rebuilt every frame, but not while the sign or a parent of it is hidden.
    if (sign && sign->gameObject().activeInHierarchy()) UpdateInfoText();
}

void RebirthController::OnDestroy() {
    if (GameManager* gm = GameManager::Instance()) gm->OnWinsChanged.Unsubscribe(winsToken_);
}

void RebirthController::SetSignVisible(bool visible) {
    if (Text* sign = infoText.Get()) sign->gameObject().SetActive(visible);
}

void RebirthController::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    SetSignVisible(true);
    UpdateInfoText();
}

void RebirthController::OnTriggerExit(Collider& other) {
    if (other.gameObject().CompareTag("Player")) SetSignVisible(false);
}

void RebirthController::ShowRebirthUI() {
    SetActive(rebirthUI, true);
    UpdateInfoText();
}

void RebirthController::HideRebirthUI() { SetActive(rebirthUI, false); }

// ---------------------------------------------------------------- rebirth

void RebirthController::ApplyRebirth() {
    GameManager* gm = GameManager::Instance();
    if (!gm || gm->Wins < winsForRebirth) return;
    ApplyRebirthEffects();
    HideRebirthUI();
    // Comes after the effects so that the texts show the raised price, bonus and count.
    UpdateInfoText();
    RespawnJumpBonuses();
}

// Does not check whether a rebirth is due; its callers do. The reset and the price rise apply to a
// free rebirth as well, so wins in hand are lost either way.
void RebirthController::ApplyRebirthEffects() {
    GameManager* gm = GameManager::Instance();
    if (!gm) {
        Log::Error("RebirthController: GameManager не найден!");
        return;
    }
    rebirthCount += 1;
    if (auto* audio = AudioManager::Instance()) audio->PlayCommonSound("RebirthBonus");
    // The bonus is paid out before it grows: with a bonus of 50 and an increment of 10, this
    // rebirth adds 50 and the next one 60. The cast drops a fraction.
    gm->autoMaxJumpHeightIncrement += static_cast<int>(rebirthBonus);
    rebirthBonus += rebirthBonusIncrement;
    // Direct writes: no wins event.
    gm->Wins = 0;
    gm->MaxJumpCount = 1;
    gm->MaxJumpHeight = 100;
    gm->UpdateJumpsLeft(1);
    if (auto* player = PlayerController::Instance()) player->ResetState();
    // With no wins event raised, the display is given the new numbers directly; they must match
    // the values written above.
    if (auto* ui = UIManager::Instance()) {
        ui->UpdateWins(0);
        ui->UpdateMaxJumpCount(1);
        ui->UpdateMaxJumpHeight(100);
        ui->UpdateJumpSettingsTexts(1, 100);
    }
    // The portals are not tested again: an open portal stays open, and its own entry
    // guard keeps a price it can no longer be paid from out of the wins.
    winsForRebirth += winsIncrementStep;
    // Saved at once: a rebirth waiting for the next win would be undone by a relaunch
    // before it (the old save still holds the wins it was bought with).
    if (auto* save = GameSaveManager::Instance()) save->SaveGame();
}

void RebirthController::RespawnJumpBonuses() {
    // Started on the spawner, not on this station, so the spawning does not end if the station is
    // hidden.
    if (auto* spawner = JumpBonusSpawnManager::Instance()) spawner->StartRoutine(spawner->SpawnBonusesOnce());
}

// ---------------------------------------------------------------- free rebirth

double RebirthController::FreeRebirthSecondsLeft() const {
    if (freeRebirthCooldown <= 0) return 0;
    // Limited to zero once the moment has passed: a next time of 100 at a clock of 130 gives 0,
    // not -30.
    double left = nextFreeRebirthTime - world().time.time;
    return left > 0 ? left : 0;
}

void RebirthController::ShowRewardedAdForRebirth() {
    // The button alone is not enough: the timer refreshes it once a second, so it can stay
    // clickable for a moment after a new cooldown has begun.
    if (freeRebirthCooldown > 0 && world().time.time < nextFreeRebirthTime) return;
    if (!AdsManager::Instance()) {
        Log::Error("RebirthController: AdsManager не найден!");
        return;
    }
    StartRoutine(ShowRewardedAdRoutine());
}

Routine RebirthController::ShowRewardedAdRoutine() {
    AdsManager* ads = AdsManager::Instance();
    if (!ads) {
        Log::Error("RebirthController: AdsManager не найден!");
        co_return;
    }
    HideRebirthUI();
    // Each callback has to give the controls back, because the routine itself does not. The panel
    // closed above comes back on a failure but stays closed after a watched advertisement.
    if (auto* input = PlayerInputManager::Instance()) input->DisablePlayerControls();
    Log::Info("RebirthController: Начало показа rewarded рекламы (start)");
    if (auto* analytics = AnalyticsManager::Instance()) analytics->LogAdRequested(ad_placement::kRevRebirth);
    // Shared between the routine and both callbacks, so a callback that arrives after the routine
    // has ended still writes to a living object.
    auto request = std::make_shared<FreeRebirthRequest>();
    adProcessing_ = true;
    // Copied so that the failure callback can reopen the panel without going through the station.
    Ref<GameObject> panel = rebirthUI;
    auto onComplete = [request] {
        Log::Info("RebirthController: Успешный просмотр rewarded рекламы (watched)");
        ReportAdOutcome(true);
        request->completed = true;
        request->processing = false;
        GiveControlsBack();
    };
    // A failure reported after a completion takes the reward back.
    auto onFail = [request, panel] {
        Log::Error("RebirthController: Ошибка показа rewarded рекламы (failed)");
        ReportAdOutcome(false);
        request->completed = false;
        request->processing = false;
        GiveControlsBack();
        SetActive(panel, true);
    };
    // Built before the co_await: temporaries inside a co_await expression are not safe
    // with our compiler.
    Routine show = ads->ShowRewardedAd(std::move(onComplete), std::move(onFail));
    co_await std::move(show);
    // The end of the show routine is not taken as an answer; the result is read only after a
    // callback has cleared processing.
    auto answered = WaitWhile([request] { return request->processing; });
    co_await answered;
    adProcessing_ = false;
    // Read once, after the wait, so whichever callback wrote last before this point decides about
    // the reward.
    if (request->completed) ApplyFreeRebirth();
}

void RebirthController::ApplyFreeRebirth() {
    ApplyRebirthEffects();
    UpdateInfoText();
    // The cooldown runs from the moment the reward is applied, not from the click: at a clock of
    // 500 with a cooldown of 300, the next one opens at 800.
    if (freeRebirthCooldown > 0) nextFreeRebirthTime = world().time.time + freeRebirthCooldown;
    RespawnJumpBonuses();
}

void RebirthController::UpdateFreeRebirthTimer() {
    Text* timer = freeRebirthTimerText.Get();
    if (!timer || freeRebirthCooldown <= 0) return;
    double left = nextFreeRebirthTime - world().time.time;
    // Exactly zero counts as ready, which agrees with the test in ShowRewardedAdForRebirth.
    bool cooling = left > 0;
    timer->text = cooling ? CountdownText(left) : "";
    if (Button* b = getFreeRebirthButton.Get()) b->interactable = !cooling;
}

Routine RebirthController::FreeRebirthTimer() {
    for (;;) {
        // Runs before the first wait, so the label and button are right from the start. Because of
        // the one-second step, the button may open up to about a second late.
        UpdateFreeRebirthTimer();
        co_await WaitSeconds(1);
    }
}

void RebirthController::Inspect(PropertyVisitor& v) {
    v("rebirthCount", rebirthCount);
    v("winsForRebirth", winsForRebirth);
    v("winsIncrementStep", winsIncrementStep);
    v("rebirthBonus", rebirthBonus);
    v("rebirthBonusIncrement", rebirthBonusIncrement);
    v("freeRebirthCooldown", freeRebirthCooldown);
    v("freeRebirthSecondsLeft", FreeRebirthSecondsLeft());
    v("isFreeRebirthProcessing", adProcessing_);
}

}  // namespace sky
