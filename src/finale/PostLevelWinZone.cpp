/*
 * Carries the player from the trigger into the finale. OnTriggerEnter starts JumpRoutine, which
 * hides the zone, slows the world, launches the jump and, after a wait in real time, activates the
 * finale object and restores the time scale; CutRiseHalfway runs beside it during that wait.
 * isActive and adInProgress together keep a second entry from starting another jump. Afterwards
 * the zone is either destroyed or handed to Recharge, which makes it usable again.
 */
#include "finale/PostLevelWinZone.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Inspect.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "player/CameraController.h"
#include "player/PlayerAnimator.h"
#include "player/PlayerController.h"
#include "player/PlayerInputManager.h"
#include "progression/WinZoneSteps.h"
#include "tutorial/TutorialManager.h"

namespace sky {

void PostLevelWinZone::Start() {
    // The first missing reference ends the set-up, so ready_ becomes true only with the canvas,
    // the text and the finale object all assigned.
    if (!mainGameCanvas) {
        Log::Error("PostLevelWinZone: mainGameCanvas не назначен!");
        return;
    }
    if (!winValueText) {
        Log::Error("PostLevelWinZone: winValueText не назначен!");
        return;
    }
    if (!postLevelObject) {
        Log::Error("PostLevelWinZone: postLevelObject не назначен!");
        return;
    }
    postLevelObject->SetActive(false);
    winValueText->text = std::to_string(winValue);
    ready_ = true;
}

void PostLevelWinZone::OnTriggerEnter(Collider& other) {
    GameObject& entering = other.gameObject();
    if (entering.CompareTag("Player") && !adInProgress) {
        PlayerAnimator* anim = entering.GetComponentInChildren<PlayerAnimator>(true);
        if (!anim) Log::Warning("WinController: не найден PlayerAnimator у игрока");
        playerAnimator = anim;
        StartRoutine(JumpRoutine(&entering));
    }
    winzone::ReportWinsCollected(*this, "PostLevelWinZone", winValue);
}

Routine PostLevelWinZone::JumpRoutine(Ref<GameObject> player) {
    // While recharging, adInProgress is already false and the trigger lets the player through, so
    // this test is what turns the entry away.
    if (!isActive) co_return;
    TutorialManager* tutorial = TutorialManager::Instance();
    if (tutorial) {
        wasTutorialVisible = tutorial->isTutorialVisible;
        tutorial->ForceHideTutorial();
    }
    // Both flags change before the first wait, so another trigger message during the jump finds
    // the zone taken.
    isActive = false;
    adInProgress = true;
    PlayerController* controller = player ? player->GetComponent<PlayerController>() : nullptr;
    if (controller) controller->ForceImmediateStop();
    Hide();
    // Saved before it is overwritten, so the jump ends with the scale found here, which need not
    // be 1. At a scale of 0.2, 1.5 real seconds are 0.3 seconds of game time.
    originalTimeScale = static_cast<float>(world().time.timeScale);
    world().time.timeScale = jumpTimeScale;
    if (auto* input = PlayerInputManager::Instance()) input->DisablePlayerControls();
    // Without a controller the jump and the camera move are skipped, but the wait and the finale
    // still follow.
    if (controller) {
        controller->PerformWinJump(jumpHeight, jumpForwardForce);
        if (PlayerAnimator* anim = playerAnimator.Get()) anim->SetWinJumping(true);
        StartRoutine(CutRiseHalfway(jumpAnimationDuration));
        if (auto* camera = CameraController::Instance())
            camera->TransitionToSpecialModeCamera(jumpAnimationDuration, additionalCameraOffset);
    }
    // Counted in real time because the world is slowed: 1.5 scaled seconds at 0.2 would take 7.5.
    co_await WaitRealSeconds(jumpAnimationDuration);
    // The instance is fetched again because the one found before the wait may be gone. A tutorial
    // that was hidden beforehand stays hidden.
    if ((tutorial = TutorialManager::Instance()) && wasTutorialVisible) tutorial->ForceShowTutorial();
    if (GameObject* finale = postLevelObject.Get()) finale->SetActive(true);
    else Log::Error("PostLevelWinZone: postLevelObject не назначен!");
    if (PlayerAnimator* anim = playerAnimator.Get()) {
        anim->SetWinJumping(false);
        anim->SetFalling(true);
    }
    world().time.timeScale = originalTimeScale;
    adInProgress = false;
    // Comes last, since this destroys the very object the routine belongs to.
    if (oneTimeWin) world().Destroy(&gameObject());
    else StartRoutine(Recharge());
}

// For a jump of 1.5 seconds the cut comes after 0.75 seconds of real time.
Routine PostLevelWinZone::CutRiseHalfway(float duration) {
    // The rise is cut at half the jump, so the player drops from there into the finale.
    co_await WaitRealSeconds(duration * 0.5);
    if (PlayerController* p = PlayerController::Instance()) p->ResetVerticalVelocity();
}

// Parts are switched off, not destroyed, so that Recharge can find them and switch them on again.
// Colliders are left alone; the flags refuse entries meanwhile.
void PostLevelWinZone::Hide() {
    gameObject().ForEachDescendant(
        [&](GameObject& g) {
            // Deactivating the zone's own object would take the whole zone with it, not just its
            // effects.
            if (&g == &gameObject()) return;
            if (auto* ps = g.GetComponent<ParticleSystem>()) {
                ps->Stop();
                g.SetActive(false);
            }
        },
        false);
    for (MeshRenderer* r : gameObject().GetComponentsInChildren<MeshRenderer>(true)) r->SetEnabled(false);
    for (Canvas* c : gameObject().GetComponentsInChildren<Canvas>(true))
        if (&c->gameObject() != &gameObject()) c->gameObject().SetActive(false);
}

Routine PostLevelWinZone::Recharge() {
    co_await WaitSeconds(resetDelay);
    // The search has to reach inactive objects, because Hide deactivated the ones that carry the
    // particle systems. Each is activated before Play, as a system on an inactive object would not
    // run.
    for (ParticleSystem* ps : gameObject().GetComponentsInChildren<ParticleSystem>(true)) {
        ps->gameObject().SetActive(true);
        ps->Play();
    }
    // Every renderer, collider and canvas below is switched on whether or not Hide switched it
    // off, so a part disabled beforehand appears as well.
    for (MeshRenderer* r : gameObject().GetComponentsInChildren<MeshRenderer>(true)) r->SetEnabled(true);
    for (Collider* c : gameObject().GetComponentsInChildren<Collider>(true)) c->SetEnabled(true);
    for (Canvas* c : gameObject().GetComponentsInChildren<Canvas>(true)) c->gameObject().SetActive(true);
    isActive = true;
}

void PostLevelWinZone::Inspect(PropertyVisitor& v) {
    v("winValue", winValue);
    v("oneTimeWin", oneTimeWin);
    v("isActive", isActive);
    v("adInProgress", adInProgress);
    v("isReady", ready_);
}

}  // namespace sky
