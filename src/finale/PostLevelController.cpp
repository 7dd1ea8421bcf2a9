/*
 * Drives the fall from enabling to finish. OnEnable resets the run, finds the player and starts
 * the height budget; obstacles then call HandleObstacleCollision, which slows time and starts
 * PowerSelection, and that routine applies the power and gives time back. isSlowingTime is the
 * shared lock: while it is set, obstacles start no new encounter and their slow motions stay away
 * from the clock. Update ends the run through FinishPostLevel, whose deactivation of the object
 * leads to OnDisable, where routines stop and the time scale is restored.
 */
#include "finale/PostLevelController.h"

#include <algorithm>

#include "core/GameManager.h"
#include "finale/PostLevelInit.h"
#include "finale/PostLevelObstaclesController.h"
#include "finale/PostLevelObstaclesDestroy.h"
#include "finale/PostLevelPowerAdjust.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspect.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "player/CameraController.h"
#include "player/PlayerAnimator.h"
#include "player/PlayerController.h"
#include "player/PlayerInputManager.h"
#include "tutorial/TutorialManager.h"

namespace sky {

float PostLevelController::BaselineTimeScale() const {
    // 0 means that no scale has been recorded yet.
    return originalTimeScale > 0 ? originalTimeScale : static_cast<float>(world().time.timeScale);
}

void PostLevelController::SetTime(float scale, double fixedStep) {
    world().time.timeScale = scale;
    world().time.fixedDeltaTime = fixedStep;
}

// ---------------------------------------------------------------- set-up

void PostLevelController::OnEnable() {
    isSlowingTime = false;
    isProcessingObstacle = false;
    lastProcessingState = false;
    isFinished = false;
    canCheckHeight = false;
    isObjectFound = false;
    // Recorded on the first enabling only. Later ones keep the value, since the scale found then
    // could belong to a slow motion still running.
    if (originalTimeScale == 0) originalTimeScale = static_cast<float>(world().time.timeScale);
    processedObstacleIDs.clear();
    // This map is shared by the obstacles, so one call here clears the marks of a previous run for
    // all of them.
    PostLevelObstaclesDestroy::processingObjects.clear();
    FindPlayer();
    FindPanelChildren();
    ShowPanel(false);
    if (PlayerAnimator* anim = playerAnimator.Get()) {
        anim->SetHitting(false);
        anim->SetFalling(true);
    }
    // The finish test waits, so a player who is still low when the finale is enabled does not end
    // it at once.
    if (useHeightFinish) StartRoutine(EnableHeightCheckLater());
    // Cleared first because InitializeHeightBudget sets it only when it finds both the player and
    // the GameManager; if it stays false, Start tries once more.
    budgetInitialized_ = false;
    InitializeHeightBudget();
}

void PostLevelController::Start() {
    // The finale zone restores normal time in the step that enables this object, so the
    // scale seen now is the one to come back to.
    originalTimeScale = static_cast<float>(world().time.timeScale);
    FindPlayer();
    if (!playerTransform) Log::Error("PostLevelController: Не найден объект Player!");
    FindPanelChildren();
    ShowPanel(false);
    // Enabling has set the budget up already: a second routine would spend it twice as fast.
    if (!budgetInitialized_) InitializeHeightBudget();
}

void PostLevelController::FindPlayer() {
    PlayerController* player = playerController.Get();
    GameObject* playerObject = player ? &player->gameObject() : world().FindWithTag("Player");
    if (!playerObject) {
        // Both references are cleared together, so the null checks elsewhere see no player and no
        // animator from an earlier search.
        playerTransform = nullptr;
        playerAnimator = nullptr;
        return;
    }
    if (!player) player = playerObject->GetComponent<PlayerController>();
    playerTransform = &playerObject->transform();
    PlayerAnimator* anim = player ? player->playerAnimator.Get() : nullptr;
    // The controller's own animator comes first; the search through the children is the fallback.
    playerAnimator = anim ? anim : playerObject->GetComponentInChildren<PlayerAnimator>(true);
}

void PostLevelController::FindPanelChildren() {
    GameObject* panel = powerAdjustUI.Get();
    if (!panel) return;
    sliderObject = panel->FindChild("PostLevelSlider");
    buttonObject = panel->FindChild("PostLevelButton");
    colorZoneObject = panel->FindChild("PostLevelSliderColorZone");
}

void PostLevelController::ShowPanel(bool show) {
    if (GameObject* panel = powerAdjustUI.Get()) panel->SetActive(show);
    // The children are switched one by one as well, because FinishPostLevel can turn them off on
    // their own; activating the panel alone would then leave them hidden.
    for (const Ref<GameObject>& child : {sliderObject, buttonObject, colorZoneObject})
        if (GameObject* g = child.Get()) g->SetActive(show);
}

Routine PostLevelController::EnableHeightCheckLater() {
    // This wait runs on scaled time, so an encounter in the meantime stretches it.
    co_await WaitSeconds(heightCheckDelay);
    canCheckHeight = true;
}

// ---------------------------------------------------------------- height budget

void PostLevelController::InitializeHeightBudget() {
    GameManager* gm = GameManager::Instance();
    Transform* player = playerTransform.Get();
    if (!player || !gm) return;
    budgetInitialized_ = true;
    const float y = player->position().y;
    startHeight = totalFallDistance = y;
    // The spendable distance is the height above the threshold. With a MaxJumpHeight of 500, a
    // start at 110 and a threshold of 10, it is 100 units and the rate is 5 per unit. At or below
    // the threshold there is nothing to divide by, so the height is reset at once.
    if (y - resetHeightThreshold > 0) {
        isHeightDecrementActive = true;
        heightDecrementPerMeter = gm->MaxJumpHeight / (y - resetHeightThreshold);
        // Two budget routines running together would charge the same metres twice.
        StopRoutine(budget_);
        budget_ = StartRoutine(HeightBudget());
    } else {
        gm->ResetMaxJumpHeight();
        hasResetHeight = true;
    }
}

Routine PostLevelController::HeightBudget() {
    float last = startHeight;
    while (true) {
        GameManager* gm = GameManager::Instance();
        Transform* player = playerTransform.Get();
        // Without a player or manager the routine ends for good; it takes a new
        // InitializeHeightBudget to start it again. This is also the way out on the pass after the
        // reset below has cleared the active flag.
        if (!isHeightDecrementActive || !player || !gm) co_return;
        const float y = player->position().y;
        if (y <= resetHeightThreshold && !hasResetHeight) {
            gm->ResetMaxJumpHeight();
            isHeightDecrementActive = false;
            hasResetHeight = true;
        } else if (y > resetHeightThreshold) {
            // Rising never gives height back.
            if (last - y > 0) gm->UpdateMaxJumpHeight(std::max(100.0f, gm->MaxJumpHeight - (last - y) * heightDecrementPerMeter));
            // The mark follows the player upwards too, so metres climbed and fallen again are
            // charged again. At a rate of 5, a drop from 60 to 56 costs 20, and the result is held
            // at 100 or more.
            last = y;
        }
        co_await WaitSeconds(heightDecrementInterval);
    }
}

// ---------------------------------------------------------------- encounters

void PostLevelController::ResetPlayerVelocity() {
    if (PlayerController* p = PlayerController::Instance()) p->ResetVerticalVelocity();
}

void PostLevelController::HandleObstacleCollision(PostLevelObstaclesController* obstacle) {
    currentObstacle = obstacle;
    ResetPlayerVelocity();
    if (PlayerAnimator* anim = playerAnimator.Get()) {
        anim->SetInAir(true);
        anim->SetFalling(true);
    }
    // Set before the clock changes: from here on other obstacles leave the encounter alone and a
    // slow motion in progress sees that it is superseded.
    isSlowingTime = true;
    // The scale to return to stays the finale's own: an obstacle's slow motion may be
    // running now, and coming back to its slow scale would leave the game slowed.
    if (originalTimeScale <= 0) originalTimeScale = static_cast<float>(world().time.timeScale);
    // The step shrinks with the scale: 0.01 * 0.02 = 0.0002 s. With the step left at 0.02, physics
    // would move only once in two real seconds.
    SetTime(timeSlowdownFactor, timeSlowdownFactor * kNormalFixedStep);
    if (auto* camera = CameraController::Instance()) camera->ActivateTemporaryZoom();
    StartRoutine(PowerSelection());
}

void PostLevelController::EndEncounterTime() {
    isSlowingTime = false;
    // Uses the recorded baseline, since the current scale is the encounter's own slow one.
    SetTime(BaselineTimeScale(), kNormalFixedStep);
    if (auto* camera = CameraController::Instance()) camera->ReturnFromTemporaryZoom();
}

Routine PostLevelController::PowerSelection() {
    // A local reference, because FinishPostLevel may clear currentObstacle while this routine
    // waits.
    Ref<PostLevelObstaclesController> obstacle = currentObstacle;
    PostLevelPowerAdjust* adjust = powerAdjust.Get();
    // The slider's object must already be active here, before the panel is shown. Otherwise no
    // power can be picked and the encounter ends at once, so time does not stay slowed.
    if (!adjust || !adjust->gameObject().activeInHierarchy()) {
        EndEncounterTime();
        co_return;
    }
    ShowPanel(true);
    // The slider is reset before the loop below polls isOscillating. The loop counts frames, which
    // keep coming however slow the game time is.
    adjust->ResetSlider();
    while (powerAdjust && powerAdjust->isOscillating) co_await NextFrame();
    // The slider may be gone after the waits; the hit then counts as power 0.
    const float power = powerAdjust ? powerAdjust->actualPower : 0;
    if (PostLevelObstaclesController* o = obstacle.Get()) ApplyPowerToObstacle(o, power);
    // Real time, because the scale is still 0.01: the default 2.5 s would last 250 s on the game
    // clock.
    co_await WaitRealSeconds(destroyDelay + 0.5);
    if (PlayerAnimator* anim = playerAnimator.Get()) {
        anim->SetHitting(false);
        anim->SetFalling(true);
    }
    EndEncounterTime();
    ShowPanel(false);
    currentObstacle = nullptr;
}

// Handles the player's side only. The obstacle reacts when it is touched, and
// PostLevelObstaclesDestroy reads the slider's actualPower at that moment.
void PostLevelController::ApplyPowerToObstacle(PostLevelObstaclesController*, float power) {
    if (!playerTransform) return;
    ResetPlayerVelocity();
    StartRoutine(HitAnimation(power));
    // A hard hit makes the slider faster, so the next pick is harder.
    if (power >= PostLevelPowerAdjust::kHardHitPower)
        if (PostLevelPowerAdjust* adjust = powerAdjust.Get()) adjust->IncreaseOscillationSpeed();
}

Routine PostLevelController::HitAnimation(float power) {
    const bool hard = power >= PostLevelPowerAdjust::kHardHitPower;
    if (PlayerAnimator* anim = playerAnimator.Get()) {
        // Exactly one of the two flags is set, whichever way the power falls.
        anim->SetHitting(!hard);
        anim->SetHittingHard(hard);
    }
    // Scaled time, begun while the game is slowed: with the defaults, 2.5 real seconds pass only
    // 0.025 s of it, and the rest runs after the encounter has ended.
    co_await WaitSeconds(0.1);
    ResetPlayerVelocity();
    // After a soft hit PowerSelection clears the hitting flag, so nothing is left to do here.
    if (!hard) co_return;
    co_await WaitSeconds(0.5);
    if (PlayerAnimator* anim = playerAnimator.Get()) {
        anim->SetHittingHard(false);
        anim->SetFalling(true);
    }
}

// ---------------------------------------------------------------- the end

void PostLevelController::Update() {
    if (!useHeightFinish || isFinished || !canCheckHeight) return;
    Transform* player = playerTransform.Get();
    if (player && player->position().y <= finishHeight) FinishPostLevel();
}

void PostLevelController::FinishPostLevel() {
    if (isFinished) return;
    // Set at the start, so a second call returns at once and cannot restore the HUD twice.
    isFinished = true;
    PlayerAnimator* anim = playerAnimator.Get();
    // Finishing in mid-encounter has to undo the encounter here, because PowerSelection is stopped
    // with the object and does not reach its own clean-up.
    if (isSlowingTime) {
        currentObstacle = nullptr;
        isSlowingTime = false;
        SetTime(BaselineTimeScale(), kNormalFixedStep);
        if (anim) {
            anim->SetFalling(false);
            anim->SetHitting(false);
            anim->SetHittingHard(false);
            anim->SetInAir(false);
        }
        if (auto* camera = CameraController::Instance()) camera->ReturnFromTemporaryZoom();
        for (const Ref<GameObject>& child : {sliderObject, buttonObject, colorZoneObject})
            if (GameObject* g = child.Get()) g->SetActive(false);
    }
    if (auto* input = PlayerInputManager::Instance()) {
        input->DisableSpecialMode();
        input->EnablePlayerControls();
    }
    if (anim) {
        anim->SetFalling(false);
        anim->SetHitting(false);
        anim->SetHittingHard(false);
        // This has the last word over the SetInAir(false) above: the player leaves the finale in
        // the air with the falling and hitting flags off.
        anim->SetInAir(true);
    }
    ShowPanel(false);
    PostLevelInit* init = world().FindObjectOfType<PostLevelInit>(true);
    if (init) init->RestoreUIElements();
    else Log::Warning("PostLevel: не найден компонент PostLevelInit для восстановления UI");
    if (auto* tutorial = TutorialManager::Instance();
        init && tutorial && !PostLevelInit::IsTutorialCompleted() && init->wasTutorialVisible)
        tutorial->ForceShowTutorial();
    // Comes last, because switching the object off runs OnDisable, which stops this component's
    // routines.
    gameObject().SetActive(false);
}

void PostLevelController::OnDisable() {
    // This also cuts obstacle slow motions that were handed to this component, so the scale has to
    // be put back below.
    StopAllRoutines();
    budget_ = {};
    if (world().time.timeScale != originalTimeScale && originalTimeScale > 0)
        SetTime(originalTimeScale, kNormalFixedStep);
}

void PostLevelController::OnDestroy() {
    // OnDisable does not clear isSlowingTime, so an object destroyed in mid-encounter still gets
    // its zoom and special input mode undone here.
    if (!isSlowingTime) return;
    SetTime(BaselineTimeScale(), kNormalFixedStep);
    if (auto* camera = CameraController::Instance()) camera->ReturnFromTemporaryZoom();
    if (auto* input = PlayerInputManager::Instance()) input->DisableSpecialMode();
}

void PostLevelController::Inspect(PropertyVisitor& v) {
    v("isSlowingTime", isSlowingTime);
    v("originalTimeScale", originalTimeScale);
    v("isFinished", isFinished);
    v("canCheckHeight", canCheckHeight);
    v("startHeight", startHeight);
    v("heightDecrementPerMeter", heightDecrementPerMeter);
    v("isHeightDecrementActive", isHeightDecrementActive);
    v("hasResetHeight", hasResetHeight);
}

}  // namespace sky
