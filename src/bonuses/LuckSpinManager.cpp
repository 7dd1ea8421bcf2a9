/*
 * Runs the luck wheel from click to cooldown. A click on the spin button starts the advertisement
 * routine, whose success callback starts the controller's spin; Update then watches the wheel's
 * tween and, once it ends, reads the angle, grants the reward and starts the cooldown routine,
 * which finally brings the button back. The flags isAdPending, isSpinning and isCooldown cover the
 * successive stages and hold off further clicks. Opening and closing the panel is a separate path
 * that remembers and restores the HUD, and it does not interrupt a spin.
 */
#include "bonuses/LuckSpinManager.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "bonuses/LuckSpinController.h"
#include "core/GameManager.h"
#include "monetization/AdsManager.h"
#include "monetization/AnalyticsManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspect.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/text/Format.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/PlayerInputManager.h"

namespace sky {
namespace {

void SetVisible(GameObject* g, bool visible) {
    if (g) g->SetActive(visible);
}

// The joystick and camera input is reset in both directions, on enabling as well as on disabling.
// Without an input manager nothing happens.
void SetControls(bool on) {
    PlayerInputManager* input = PlayerInputManager::Instance();
    if (!input) return;
    if (on) input->EnablePlayerControls();
    else input->DisablePlayerControls();
    input->ResetJoystickAndCamera();
}

std::string TwoDigits(long long v) { return (v < 10 ? "0" : "") + std::to_string(v); }

}  // namespace

// 299.2 s is shown as "05:00" and 3600 s as "01:00:00"; negative input gives "00:00". Taking off
// 1e-9 before rounding up keeps a value that floating-point error left a hair above a whole second
// from showing one second too many.
std::string LuckSpinManager::FormatTime(double seconds) {
    const long long s = std::max(0LL, static_cast<long long>(std::ceil(seconds - 1e-9)));
    if (s < 3600) return TwoDigits(s % 3600 / 60) + ":" + TwoDigits(s % 60);
    return TwoDigits(s / 3600) + ":" + TwoDigits(s % 3600 / 60) + ":" + TwoDigits(s % 60);
}

// Half a sector is added so that each sector is centred on its resting angle. With 8 rewards, 350
// degrees becomes 372.5, wraps to 12.5 and gives index 0. The index grows with the angle while the
// controller subtracts its sector's angle: its sector 2 rests at 270 and reads here as index 6, so
// sectorRewards must be ordered by angle, not copied from the controller's order.
int LuckSpinManager::SectorIndexAt(float angleDeg) const {
    if (anglePerSector <= 0) return -1;
    float z = std::fmod(angleDeg, 360.0f);
    // fmod keeps the sign of its input, so a negative angle is lifted into 0..360 before the
    // division.
    if (z < 0) z += 360.0f;
    const float shifted = std::fmod(z + anglePerSector * 0.5f, 360.0f);
    return static_cast<int>(std::floor(shifted / anglePerSector));
}

// The stored end time counts only while isCooldown is set; the clamp covers the moment after the
// end has passed and before the routine clears the flag.
double LuckSpinManager::CooldownSecondsLeft() const {
    return isCooldown ? std::max(0.0, cooldownEndTime - world().time.time) : 0.0;
}

bool LuckSpinManager::IsPanelOpen() const {
    GameObject* panel = spinCanvas.Get();
    return panel && panel->activeSelf();
}

// ---------------------------------------------------------------- start

void LuckSpinManager::Bind(const Ref<Button>& button, const char* name, void (LuckSpinManager::*action)(),
                           EventToken& token) {
    Button* b = button.Get();
    if (!b) {
        Log::Error(std::string("LuckSpinManager: ") + name + " не назначена");
        return;
    }
    Ref<LuckSpinManager> self(this);
    // The listener holds a Ref and looks the manager up on each click, so a click after the
    // manager is gone does nothing. The token is what OnDestroy needs to take the listener off
    // again.
    token = b->onClick.AddListener([self, action] {
        if (LuckSpinManager* m = self.Get()) (m->*action)();
    });
}

void LuckSpinManager::Start() {
    gameObject().SetActive(true);
    // Without the controller Start ends here, before any button is bound.
    luckSpinController = GetComponent<LuckSpinController>();
    if (!luckSpinController) {
        Log::Error("LuckSpinManager: LuckSpinController не найден на " + gameObject().name);
        return;
    }
    // Taken from the number of rewards, since this angle is used to look up a reward. It matches
    // the controller's own angle only while both lists have the same length, hence the check that
    // follows.
    anglePerSector = sectorRewards.empty() ? 0.0f : 360.0f / static_cast<float>(sectorRewards.size());
    if (sectorRewards.size() != luckSpinController->sectors.size())
        Log::Error("LuckSpinManager: секторов " + std::to_string(luckSpinController->sectors.size()) + ", а наград " +
                   std::to_string(sectorRewards.size()) + "; колесо может выдать не ту награду");
    Bind(mainMenuSpinButton, "mainMenuSpinButton", &LuckSpinManager::OnMainMenuSpinButtonClicked, openToken_);
    Bind(luckSpinExitButton, "luckSpinExitButton", &LuckSpinManager::OnLuckSpinExitButtonClicked, exitToken_);
    Bind(spinButton, "spinButton", &LuckSpinManager::OnSpinButtonClicked, spinToken_);
    // Direct children of the HUD are listed once, here; a child added later is neither hidden nor
    // restored by the panel.
    gameCanvasElements.clear();
    if (GameObject* hud = gameCanvas.Get())
        for (GameObject* child : hud->children()) gameCanvasElements.emplace_back(child);
    if (!spinCanvas) Log::Error("LuckSpinManager: spinCanvas не назначен");
    SetVisible(spinCanvas.Get(), false);
    SetVisible(timerUI.Get(), false);
    if (Text* t = cooldownText.Get()) t->gameObject().SetActive(false);
    if (Text* t = externalCooldownText.Get()) t->gameObject().SetActive(false);
    if (!isCooldown) SetSpinWarningVisibility(true);
}

void LuckSpinManager::OnDestroy() {
    if (Button* b = mainMenuSpinButton.Get()) b->onClick.RemoveListener(openToken_);
    if (Button* b = luckSpinExitButton.Get()) b->onClick.RemoveListener(exitToken_);
    if (Button* b = spinButton.Get()) b->onClick.RemoveListener(spinToken_);
}

// ---------------------------------------------------------------- panel

void LuckSpinManager::OpenLuckSpinUI() {
    Log::Info("LuckSpinManager: Открытие колеса удачи");
    if (auto* ads = AdsManager::Instance()) ads->HideStickyBanner();
    GameObject* panel = spinCanvas.Get();
    if (!panel) {
        Log::Error("LuckSpinManager: spinCanvas не назначен");
        return;
    }
    panel->SetActive(true);
    // What the HUD shows is remembered before the controls go off: on a phone that hides
    // the stick and the jump button, and remembered so they would stay hidden after closing.
    if (gameCanvas) {
        // Rebuilt on each opening, so closing restores what the HUD showed just before this one
        // and not an earlier state.
        gameCanvasElementsActiveState.clear();
        for (const Ref<GameObject>& e : gameCanvasElements)
            if (GameObject* g = e.Get()) gameCanvasElementsActiveState.emplace_back(e, g->activeSelf());
    }
    SetControls(false);
    if (!gameCanvas) return;
    for (const auto& remembered : gameCanvasElementsActiveState) {
        const Ref<GameObject>& e = remembered.first;
        GameObject* g = e.Get();
        if (!g) continue;
        // Elements to keep are left as they are after the controls went off, but their remembered
        // state is still put back on closing.
        const bool keep = std::find(elementsToKeepActive.begin(), elementsToKeepActive.end(), e) != elementsToKeepActive.end();
        if (!keep) g->SetActive(false);
    }
}

void LuckSpinManager::OnLuckSpinExitButtonClicked() {
    if (auto* ads = AdsManager::Instance()) ads->ShowStickyBanner();
    // Controls come back before the remembered HUD states are applied, so those states have the
    // last word on what is visible.
    SetControls(true);
    if (GameObject* panel = spinCanvas.Get()) panel->SetActive(false);
    else Log::Error("LuckSpinManager: spinCanvas не назначен");
    for (auto& [element, wasVisible] : gameCanvasElementsActiveState)
        if (GameObject* g = element.Get()) g->SetActive(wasVisible);
    // A request to show the navigation is used up here: the flag is cleared once the object has
    // been activated, so the next closing does not show it again.
    if (tutorialNavigationAttemptedToActivate && tutorialNavigation) {
        tutorialNavigation->SetActive(true);
        tutorialNavigationAttemptedToActivate = false;
    }
}

// ---------------------------------------------------------------- spin

void LuckSpinManager::OnSpinButtonClicked() {
    // One request at a time: a second click while the advertisement is asked for or
    // the wheel turns would pay twice for one spin.
    if (isCooldown || isAdPending || isSpinning) return;
    StartRoutine(ShowAdRoutine());
}

// Asks for the advertisement, then waits until the game controls are released. The spin itself
// starts from the success callback, not from the end of this routine, so the wheel may already be
// turning while the routine still waits.
Routine LuckSpinManager::ShowAdRoutine() {
    AdsManager* ads = AdsManager::Instance();
    if (!ads) {
        Log::Error("LuckSpinManager: AdsManager не найден!");
        co_return;
    }
    if (auto* analytics = AnalyticsManager::Instance()) analytics->LogAdRequested(ad_placement::kRevSpin);
    // Set after the check for the ads manager, so that the early exit leaves no request pending,
    // and before the show starts, so that a quick answer finds it set and clears it.
    isAdPending = true;
    // Both callbacks share this flag through the heap, so the first answer wins: a repeated
    // success cannot start a second spin, and a failure after a success is not logged as an
    // outcome.
    auto handled = std::make_shared<bool>(false);
    Ref<LuckSpinManager> self(this);
    auto onComplete = [handled, self] {
        if (*handled) return;
        *handled = true;
        if (auto* analytics = AnalyticsManager::Instance()) analytics->LogAdOutcome(ad_placement::kRevSpin, true);
        if (LuckSpinManager* m = self.Get()) {
            m->isAdPending = false;
            m->StartSpin();
        }
    };
    auto onFail = [handled, self] {
        // Comes before the handled check, so a failure clears the pending state whichever answer
        // came first.
        if (LuckSpinManager* m = self.Get()) m->isAdPending = false;
        if (*handled) return;
        *handled = true;
        Log::Error("LuckSpinManager: Ошибка показа рекламы (failed)");
        if (auto* analytics = AnalyticsManager::Instance()) analytics->LogAdOutcome(ad_placement::kRevSpin, false);
    };
    // Built before the co_await: temporaries inside a co_await expression are not safe
    // with our compiler.
    Routine show = ads->ShowRewardedAd(std::move(onComplete), std::move(onFail));
    co_await std::move(show);
    // The advertisement hands the controls back when it closes; the panel, still open
    // on top of the game, takes them again.
    Ref<AdsManager> adsRef(ads);
    // The wait also ends when the ads manager is gone, as nothing would then clear its suspended
    // state.
    auto closed = WaitUntil([adsRef] { return !adsRef || !adsRef->areGameControlsSuspended; });
    co_await closed;
    // The exit button may have closed the panel during the wait; the player then keeps the
    // controls.
    if (IsPanelOpen()) SetControls(false);
}

// The button stays visible but dead while the wheel turns; it is hidden when the spin completes
// and made interactable again by ShowSpinButton.
void LuckSpinManager::StartSpin() {
    if (LuckSpinController* c = luckSpinController.Get()) c->Spin();
    if (Button* b = spinButton.Get()) b->interactable = false;
}

// Detects the end of a spin as the change from a tweening wheel to a still one. The rewind to 0
// counts as part of the spin, and any other tween on this transform would also end in a reward and
// a cooldown.
void LuckSpinManager::Update() {
    RectTransform* w = wheel.Get();
    if (!w) return;
    const bool turning = Tween::IsTweening(&w->transform());
    if (turning) {
        isSpinning = true;
    } else if (isSpinning) {
        isSpinning = false;
        OnSpinComplete();
    }
}

void LuckSpinManager::OnSpinComplete() {
    RectTransform* w = wheel.Get();
    if (!w) return;
    // The reward follows from where the wheel really stands, not from the sector the controller
    // drew, so it agrees with what the player sees.
    const int index = SectorIndexAt(w->transform().localEulerAngles().z);
    lastSectorIndex = index;
    if (index >= 0 && index < static_cast<int>(sectorRewards.size())) {
        const SectorReward& r = sectorRewards[static_cast<size_t>(index)];
        const std::string value = r.rewardType == RewardType::Height ? text::Shortest(r.floatValue)
                                                                     : std::to_string(r.intValue);
        Log::Info("LuckSpinManager: Выпал сектор " + std::to_string(index) + " (" + r.sectorName + "): " + value);
        if (auto* analytics = AnalyticsManager::Instance()) analytics->LogWheelSpin(r.sectorName, value);
    }
    // An index outside the rewards, such as -1 when there are none, grants nothing here, yet the
    // cooldown still starts.
    ApplyReward(index);
    HideSpinButton();
    StartCooldown();
}

void LuckSpinManager::ApplyReward(int sectorIndex) {
    if (sectorIndex < 0 || sectorIndex >= static_cast<int>(sectorRewards.size())) return;
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    const SectorReward& r = sectorRewards[static_cast<size_t>(sectorIndex)];
    // Wins and jumps are taken from intValue and height from floatValue; the other field of the
    // entry is ignored.
    switch (r.rewardType) {
        case RewardType::Wins: gm->ApplyWinBonus(r.intValue); break;
        case RewardType::Jumps: gm->ApplyJumpBonus(r.intValue); break;
        case RewardType::Height: gm->ApplyHeightBonus(r.floatValue); break;
    }
}

// ---------------------------------------------------------------- cooldown

void LuckSpinManager::SetCooldownTexts(const std::string& text) {
    if (Text* t = cooldownText.Get()) t->text = text;
    if (Text* t = externalCooldownText.Get()) {
        t->text = text;
        // Each update also activates the HUD text, while the panel's text is activated by
        // StartCooldown; CooldownRoutine hides both at the end.
        t->gameObject().SetActive(true);
    }
}

void LuckSpinManager::StartCooldown() {
    isCooldown = true;
    ShowTimer();
    if (Text* t = cooldownText.Get()) t->gameObject().SetActive(true);
    SetCooldownTexts(FormatTime(cooldownDuration));
    HideSpinButton();
    // An absolute end time, so the countdown does not drift with the frame rate. It must be set
    // before the routine starts, because the routine's loop compares against it at once.
    cooldownEndTime = world().time.time + cooldownDuration;
    StartRoutine(CooldownRoutine());
}

// Refreshes both texts once a frame. isCooldown is cleared before the button returns, so a click
// on the visible button is not turned away by the check in OnSpinButtonClicked.
Routine LuckSpinManager::CooldownRoutine() {
    while (world().time.time < cooldownEndTime) {
        SetCooldownTexts(FormatTime(cooldownEndTime - world().time.time));
        co_await NextFrame();
    }
    isCooldown = false;
    ShowSpinButton();
    HideTimer();
    if (Text* t = cooldownText.Get()) t->gameObject().SetActive(false);
    if (Text* t = externalCooldownText.Get()) t->gameObject().SetActive(false);
}

void LuckSpinManager::ShowSpinButton() {
    if (Button* b = spinButton.Get()) {
        // Undoes both ways the button was switched off: hidden by HideSpinButton and made
        // non-interactable by StartSpin.
        b->gameObject().SetActive(true);
        b->interactable = true;
    }
    SetSpinWarningVisibility(true);
}

void LuckSpinManager::HideSpinButton() {
    if (Button* b = spinButton.Get()) b->gameObject().SetActive(false);
    // The badge follows the button, so it goes out together with the chance to spin.
    SetSpinWarningVisibility(false);
}

void LuckSpinManager::ShowTimer() { SetVisible(timerUI.Get(), true); }
void LuckSpinManager::HideTimer() { SetVisible(timerUI.Get(), false); }

void LuckSpinManager::SetSpinWarningVisibility(bool isVisible) {
    if (Image* badge = warningImage.Get()) badge->gameObject().SetActive(isVisible);
}

void LuckSpinManager::Inspect(PropertyVisitor& v) {
    v("isSpinning", isSpinning);
    v("isCooldown", isCooldown);
    v("isAdPending", isAdPending);
    v("lastSectorIndex", lastSectorIndex);
    v("cooldownLeft", CooldownSecondsLeft());
}

}  // namespace sky
