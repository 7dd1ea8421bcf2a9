/*
 * Switches the game into the finale's presentation and back. Awake records which HUD children were
 * active; each enabling then hides the tutorial, dresses the backdrop, places the player, arms the
 * slider, filters the HUD and hands camera and input to their special mode. RestoreUIElements,
 * called by PostLevelController when the finale finishes, replays the Awake record with exceptions
 * for the tutorial and the climbing bar. A missing reference mostly costs a warning and its own
 * step, while the remaining steps still run.
 */
#include "finale/PostLevelInit.h"

#include "finale/PostLevelPowerAdjust.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspect.h"
#include "platform/core/Log.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/MeshRenderer.h"
#include "player/CameraController.h"
#include "player/PlayerController.h"
#include "player/PlayerInputManager.h"
#include "tutorial/TutorialManager.h"

namespace sky {

bool PostLevelInit::IsTutorialCompleted() {
    TutorialManager* t = TutorialManager::Instance();
    if (!t) return true;
    // Whichever limit is lower decides: with a totalProgress of 8 and 5 points, index 5 counts as
    // completed. The cast keeps the comparison signed, so a negative index is not taken for a huge
    // one.
    return t->CurrentIndex() >= t->totalProgress || t->CurrentIndex() >= static_cast<int>(t->tutorialPoints.size());
}

void PostLevelInit::Awake() {
    // Taken once, before the first finale hides anything.
    originalUIStates.clear();
    // Records each child's own flag, which is what SetActive writes back later, whatever the state
    // of its parents.
    if (GameObject* canvas = gameCanvas.Get())
        for (GameObject* child : canvas->children()) originalUIStates.emplace_back(child, child->activeSelf());
}

void PostLevelInit::OnEnable() {
    if (TutorialManager* t = TutorialManager::Instance()) {
        // Read before hiding, since afterwards the flag would no longer tell what the player saw.
        wasTutorialVisible = t->isTutorialVisible;
        t->ForceHideTutorial();
    } else {
        wasTutorialVisible = false;
    }

    MeshRenderer* cube = skyscraperCube.Get();
    MeshRenderer* backdrop = backgroundPlane.Get();
    if (backdrop && cube && cube->sharedMaterial()) backdrop->SetSharedMaterial(cube->sharedMaterial());
    else Log::Warning("PostLevelInit: материал фона не применён (нет backgroundPlane или материала skyscraperCube)");

    PlacePlayer();

    if (PostLevelPowerAdjust* adjust = powerAdjustUI.Get()) {
        // The object is activated before the reset. PowerSelection also needs it active, or it
        // ends the encounter without a pick.
        adjust->gameObject().SetActive(true);
        adjust->ResetSlider();
    } else {
        Log::Warning("PostLevelInit: powerAdjustUI не назначен");
    }

    if (GameObject* canvas = gameCanvas.Get()) {
        // Both directions at once: listed children are shown even if they were hidden, and the
        // others are hidden. With an empty list the whole HUD goes.
        for (GameObject* child : canvas->children()) child->SetActive(IsKeptVisible(child));
    } else {
        Log::Warning("PostLevelInit: gameCanvas не назначен");
    }

    PlayerInputManager* input = PlayerInputManager::Instance();
    if (!input) {
        Log::Warning("PostLevelInit: PlayerInputManager.Instance не найден");
    } else {
        input->DisablePlayerControls();
        input->ResetJoystickAndCamera();
        input->DisableCameraControls();
    }
    // The camera changes mode even when there is no input manager.
    if (auto* camera = CameraController::Instance()) camera->EnableSpecialModeCamera();
    if (input) input->EnableSpecialMode();
}

void PostLevelInit::PlacePlayer() {
    Transform* start = startPoint.Get();
    if (!start) {
        Log::Warning("PostLevelInit: startPoint не назначен");
        return;
    }
    PlayerController* player = PlayerController::Instance();
    if (!player) {
        Log::Warning("PostLevelInit: PlayerController не найден.");
        return;
    }
    // Off while it moves, so the controller lands at the point instead of sweeping to it.
    auto* controller = player->GetComponent<CharacterController>();
    if (controller) controller->SetEnabled(false);
    player->transform().SetPositionAndRotation(start->position(), start->rotation());
    if (controller) controller->SetEnabled(true);
    // Speed gathered before the move would otherwise carry over into the start of the fall.
    player->ResetVerticalVelocity();
}

bool PostLevelInit::IsKeptVisible(const GameObject* child) const {
    for (const Ref<GameObject>& kept : activeUIElements)
        if (kept.Get() == child) return true;
    return false;
}

void PostLevelInit::RestoreUIElements() {
    if (!gameCanvas) {
        Log::Warning("PostLevelInit: gameCanvas не назначен, UI не восстановлен");
        return;
    }
    const bool completed = IsTutorialCompleted();
    // Children added to the canvas after Awake have no record and stay as the filter in OnEnable
    // left them.
    for (auto& [ref, wasActive] : originalUIStates) {
        GameObject* child = ref.Get();
        if (!child) continue;
        // Two names override the record: the tutorial navigation stays hidden once the tutorial is
        // completed, and the climbing bar is hidden in any case.
        if (child->name == "TutorialNavigation" && completed) child->SetActive(false);
        else if (child->name == "ClimbingProgressBar") child->SetActive(false);
        else child->SetActive(wasActive);
    }
    // A tutorial that is unfinished but was not visible before the finale matches neither branch
    // and is left alone.
    if (TutorialManager* t = TutorialManager::Instance()) {
        if (wasTutorialVisible && !completed) t->ForceShowTutorial();
        else if (completed) t->ForceHideTutorial();
    }
}

void PostLevelInit::Inspect(PropertyVisitor& v) {
    v("wasTutorialVisible", wasTutorialVisible);
    v("recordedHudChildren", static_cast<int>(originalUIStates.size()));
}

}  // namespace sky
