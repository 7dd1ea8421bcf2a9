/*
 * Runs the tutorial chain: Awake prepares the points, Initialize applies the saved progress, and
 * PlayerReachedPoint advances the indexes and passes the next point to the beacon through
 * SetBeacon. Points and instructions are parallel lists that shrink together, so the two indexes
 * refer to the current list while totalProgress keeps counting over removals. isTutorialVisible
 * governs the guidance on screen; text appears one frame later through a routine that checks the
 * flag again. Progress is counted whether or not the guidance shows.
 */
#include "tutorial/TutorialManager.h"

#include <algorithm>
#include <string>

#include "monetization/AnalyticsManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspect.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Text.h"
#include "save/GameSaveManager.h"
#include "tutorial/TextPulse.h"
#include "tutorial/TutorialBeacon.h"
#include "tutorial/TutorialPoint.h"

namespace sky {
namespace {
// Given to the pulse twice, once for the colour half-cycle and once for the scale half-cycle.
constexpr float kPulseSeconds = 1;
constexpr float kPulseScale = 1.1f;
}  // namespace

// ---------------------------------------------------------------- life cycle

void TutorialManager::Awake() {
    TutorialManager* current = Instance();
    // A second manager removes its whole object and returns before registering, so the first one
    // stays the instance.
    if (current && current != this && !current->gameObject().isDestroyed()) {
        Log::Warning("TutorialManager: Более одного экземпляра TutorialManager в сцене. Удаляем лишний.");
        world().Destroy(&gameObject());
        return;
    }
    RegisterInstance(true);
    if (tutorialPoints.empty()) {
        Log::Error("TutorialManager: Нет точек туториала для прохождения.");
        return;
    }
    // Only logged: ActiveInstruction checks the range, so points beyond the instructions simply
    // have no text.
    if (instructions.size() < tutorialPoints.size())
        Log::Error("TutorialManager: Количество инструкций должно быть равно количеству точек.");
    if (!tutorialBeacon) Log::Error("TutorialManager: TutorialBeacon не назначен.");
    for (size_t i = 0; i < tutorialPoints.size(); ++i) {
        GameObject* point = tutorialPoints[i].Get();
        if (!point) {
            Log::Error("TutorialManager: tutorialPoints[" + std::to_string(i) + "] равен null.");
            continue;
        }
        // Without this component a point could not report the player, and the chain would stop
        // there.
        if (!point->GetComponent<TutorialPoint>()) point->AddComponent<TutorialPoint>();
    }
}

void TutorialManager::Start() { SetBeacon(); }

void TutorialManager::OnDestroy() { ReleaseInstance(); }

// ---------------------------------------------------------------- the chain

void TutorialManager::SetCurrentIndex(int value) {
    currentIndex_ = value;
    SaveProgress();
}

// The pointer leads into the instructions list, so use it before anything erases from or clears
// that list.
const std::string* TutorialManager::ActiveInstruction() const {
    if (activeTargetIndex < 0 || activeTargetIndex >= static_cast<int>(instructions.size())) return nullptr;
    return &instructions[static_cast<size_t>(activeTargetIndex)];
}

// Safe to repeat: it brings the beacon, arrows and text in line with the current indexes. The
// target is set even while the guidance is hidden, so showing it later needs no new aim. Indexes
// past the end hide everything.
void TutorialManager::SetBeacon() {
    const int n = PointCount();
    if (n == 0) return;
    if (currentIndex_ < n && activeTargetIndex >= 0 && activeTargetIndex < n) {
        GameObject* point = tutorialPoints[static_cast<size_t>(activeTargetIndex)].Get();
        if (!point) return;
        if (TutorialBeacon* beacon = tutorialBeacon.Get()) {
            beacon->SetTarget(&point->transform());
            beacon->ToggleArrows(isTutorialVisible);
        }
        if (isTutorialVisible) ShowInstruction();
        return;
    }
    SetArrows(false);
    HideInstruction();
}

void TutorialManager::PlayerReachedPoint(GameObject* point) {
    const int n = PointCount();
    if (currentIndex_ >= n || activeTargetIndex < 0 || activeTargetIndex >= n) return;
    // Points count only in order; walking into a later or an already passed one changes nothing.
    if (!point || tutorialPoints[static_cast<size_t>(activeTargetIndex)].Get() != point) return;
    Log::Info("[TutorialManager] Достигнута точка " + std::to_string(activeTargetIndex) + ", totalProgress: " +
              std::to_string(totalProgress) + " -> " + std::to_string(totalProgress + 1));
    // All three rise together here, but RemoveTutorialPoint lowers only the two indexes. With
    // deactivateOnReach, the first reach gives 1, 1, 1, then the removal takes the indexes back to
    // 0, where the next point now stands, and totalProgress stays 1.
    ++totalProgress;
    ++currentIndex_;
    ++activeTargetIndex;
    SaveProgress();
    if (currentIndex_ < n) {
        SetBeacon();
    } else {
        ShowPanel(false);
        SetArrows(false);
        if (GameObject* button = FindButton()) button->SetActive(false);
    }
    // Compared after the increment: with the default of 1, the first reach makes currentIndex_ 1
    // and hides the guidance. It follows SetBeacon, so the beacon already aims at the next point
    // when the player shows it again.
    if (currentIndex_ >= autoHidePointIndex && isTutorialVisible) ForceHideTutorial();
    // The step is named by the instruction of the point just reached; a chain with
    // fewer instructions than points names it with nothing rather than reading past the list.
    const int reached = activeTargetIndex - 1;
    const std::string name = reached >= 0 && reached < static_cast<int>(instructions.size())
                                 ? instructions[static_cast<size_t>(reached)]
                                 : std::string();
    Log::Info("[TutorialManager] Отправка события Tutorial - step: " + std::to_string(totalProgress - 1) +
              ", name: " + name);
    // Steps are reported from 0: the first reach makes totalProgress 1 and sends step 0.
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->LogTutorial(totalProgress - 1, name);
}

void TutorialManager::RemoveTutorialPoint(GameObject* point) {
    if (tutorialPoints.empty()) return;
    auto it = std::find_if(tutorialPoints.begin(), tutorialPoints.end(),
                           [point](const Ref<GameObject>& p) { return p.Get() == point; });
    // A point that left the chain on being reached comes here again from its OnDestroy and is no
    // longer found, so nothing shifts twice.
    if (it == tutorialPoints.end()) return;
    const int i = static_cast<int>(it - tutorialPoints.begin());
    tutorialPoints.erase(it);
    if (i < static_cast<int>(instructions.size())) instructions.erase(instructions.begin() + i);
    // Removing an earlier point moves the rest down by one, so the indexes follow: with index 2
    // active, removing point 0 makes it 1, still the same point.
    if (activeTargetIndex >= i && activeTargetIndex > 0) {
        --activeTargetIndex;
        currentIndex_ = std::max(0, currentIndex_ - 1);
        SaveProgress();
    }
    // When point 0 is removed while active, the index stays 0 and now means the next point, so the
    // beacon must be aimed again.
    if (i == activeTargetIndex) SetBeacon();
}

void TutorialManager::Initialize(int savedProgress) {
    const int n = PointCount();
    // Covers both a chain walked to its end and kEnded, which is larger than any list.
    if (savedProgress >= n) {
        ResetTutorial();
        return;
    }
    totalProgress = savedProgress;
    int remaining = 0;
    for (int i = 0; i < n; ++i) {
        GameObject* point = tutorialPoints[static_cast<size_t>(i)].Get();
        if (!point) continue;
        if (i < savedProgress) {
            // Its destruction at the end of the frame takes it out of the chain.
            if (auto* trigger = point->GetComponent<TutorialPoint>()) world().Destroy(trigger);
            point->SetActive(false);
        } else {
            ++remaining;
        }
    }
    // As savedProgress is below n, this happens only when every point from there on is null. Both
    // indexes go to n, which SetBeacon and PlayerReachedPoint treat as the end.
    if (remaining == 0) {
        currentIndex_ = activeTargetIndex = n;
        ShowPanel(false);
        if (GameObject* button = FindButton()) button->SetActive(false);
        return;
    }
    // Index 0 may still be a passed point. With savedProgress 2, the two triggers destroyed above
    // each call RemoveTutorialPoint, and once both are out, index 0 is the third point and
    // SetBeacon has aimed at it.
    currentIndex_ = activeTargetIndex = 0;
    SetBeacon();
    // currentIndex_ is 0 here, so only an autoHidePointIndex of 0 or less starts with the guidance
    // hidden.
    if (currentIndex_ >= autoHidePointIndex) {
        StartRoutine(HideNextFrame());
        return;
    }
    isTutorialVisible = true;
    ShowPanel(true);
    SetArrows(true);
    SetLabelEnabled(true);
    SetBeacon();
    ShowInstruction();
    StartTextAnimation();
}

Routine TutorialManager::HideNextFrame() {
    co_await NextFrame();
    HideGuidance();
}

// ---------------------------------------------------------------- showing and hiding

void TutorialManager::ToggleTutorial() {
    const bool wasVisible = isTutorialVisible;
    isTutorialVisible = !isTutorialVisible;
    if (wasVisible) StopTextAnimation();
    ShowPanel(isTutorialVisible);
    if (isTutorialVisible) {
        if (showTextRoutine_) StopRoutine(showTextRoutine_);
        showTextRoutine_ = StartRoutine(ShowTextNextFrame());
    } else {
        SetLabelEnabled(false);
    }
    SetArrows(isTutorialVisible);
}

void TutorialManager::ForceHideTutorial() { HideGuidance(); }

// A pending ShowTextNextFrame is not stopped; it finds the cleared flag and hides the panel and
// label again. currentState is left as it was.
void TutorialManager::HideGuidance() {
    isTutorialVisible = false;
    ShowPanel(false);
    SetArrows(false);
    SetLabelEnabled(false);
    StopTextAnimation();
}

void TutorialManager::ForceShowTutorial() {
    isTutorialVisible = true;
    ShowPanel(true);
    SetArrows(true);
    if (showTextRoutine_) StopRoutine(showTextRoutine_);
    showTextRoutine_ = StartRoutine(ShowTextNextFrame());
    // If the chain has been walked to its end, this hides the panel and arrows again.
    SetBeacon();
}

void TutorialManager::ResetTutorial() {
    if (isTutorialFinished) return;  // every later area entry: nothing left to end
    StopTextAnimation();
    ShowPanel(false);
    if (Text* label = instructionText.Get()) {
        label->SetEnabled(false);
        label->SetFaceColor(Color::White());
    }
    SetArrows(false);
    if (GameObject* button = FindButton()) world().Destroy(button);
    for (auto& p : tutorialPoints) {
        if (GameObject* point = p.Get()) {
            point->SetActive(false);
            world().Destroy(point);
        }
    }
    // Emptied now, so that when the destroyed points call RemoveTutorialPoint it returns at once
    // and saves nothing. An empty list also stops PlayerReachedPoint from adding to kEnded, which
    // would overflow.
    tutorialPoints.clear();
    instructions.clear();
    totalProgress = kEnded;
    isTutorialFinished = true;
    // Not written at once: the end comes the moment the player is over another area,
    // which may be mid-air on a roof (a portal, a teleport), and a save now would keep
    // that spot as where the next start begins. The next full save (the autosave within
    // 30 s, any win) carries the ended tutorial.
}

void TutorialManager::ShowInstruction() {
    if (!ActiveInstruction()) {
        Log::Warning("TutorialManager: Инструкция для индекса " + std::to_string(activeTargetIndex) + " отсутствует.");
        return;
    }
    if (!isTutorialVisible || !instructionPanel) return;
    ShowPanel(true);
    // Stopping the waiting routine first keeps one text update pending, however many calls come in
    // a frame.
    if (showTextRoutine_) StopRoutine(showTextRoutine_);
    showTextRoutine_ = StartRoutine(ShowTextNextFrame());
}

void TutorialManager::HideInstruction() {
    SetLabelEnabled(false);
    ShowPanel(false);
    currentState = TutorialState::WaitingForPlayer;
    StopTextAnimation();
}

Routine TutorialManager::ShowTextNextFrame() {
    co_await NextFrame();
    // The handle is dropped before anything else, so later callers do not try to stop a routine
    // that is already past its wait.
    showTextRoutine_ = {};
    if (!isTutorialVisible) {
        SetLabelEnabled(false);
        ShowPanel(false);
        co_return;
    }
    Text* label = instructionText.Get();
    // Looked up after the wait, so an index that changed meanwhile gives the new text.
    const std::string* instruction = ActiveInstruction();
    if (!label || !instruction) co_return;
    label->SetEnabled(true);
    label->text = *instruction;
    currentState = TutorialState::InstructionDisplayed;
    StartTextAnimation();
}

// ---------------------------------------------------------------- the pulsing text

void TutorialManager::StartTextAnimation() {
    // Initialize and ShowTextNextFrame both come here; the test keeps a second loop from running
    // beside the first.
    if (IsRoutineRunning(instructionAnimationCoroutine)) return;
    instructionAnimationCoroutine = StartRoutine(AnimationLoop());
}

Routine TutorialManager::AnimationLoop() {
    while (instructionText) {
        AnimateInstructionText();
        // The floor of 0.1 s keeps a zero or negative interval from restarting the pulse without a
        // pause.
        co_await WaitSeconds(std::max(0.1f, instructionAnimationInterval));
    }
}

void TutorialManager::AnimateInstructionText() {
    if (Text* label = instructionText.Get())
        tutorialpulse::Start(*label, Color::White(), tutorialpulse::kYellow, kPulseSeconds, kPulseSeconds, kPulseScale);
}

void TutorialManager::StopTextAnimation() {
    if (instructionAnimationCoroutine) StopRoutine(instructionAnimationCoroutine);
    if (Text* label = instructionText.Get()) tutorialpulse::Stop(*label, Color::White());
}

// ---------------------------------------------------------------- pieces

void TutorialManager::ShowPanel(bool shown) {
    if (GameObject* panel = instructionPanel.Get()) panel->SetActive(shown);
}

void TutorialManager::SetArrows(bool shown) {
    if (TutorialBeacon* beacon = tutorialBeacon.Get()) beacon->ToggleArrows(shown);
}

void TutorialManager::SetLabelEnabled(bool enabled) {
    if (Text* label = instructionText.Get()) label->SetEnabled(enabled);
}

void TutorialManager::SaveProgress() {
    if (GameSaveManager* save = GameSaveManager::Instance()) save->SaveGame();
}

// Searches the scene by name on each call and returns the first match in root order, or null once
// the button is gone.
GameObject* TutorialManager::FindButton() const {
    for (GameObject* root : world().roots()) {
        if (root->name == kButtonName) return root;
        if (GameObject* found = root->FindDeep(kButtonName)) return found;
    }
    return nullptr;
}

void TutorialManager::Inspect(PropertyVisitor& v) {
    v("currentIndex", currentIndex_);
    v("activeTargetIndex", activeTargetIndex);
    v("totalProgress", totalProgress);
    v("isTutorialVisible", isTutorialVisible);
    v("points", PointCount());
    v("isTutorialFinished", isTutorialFinished);
}

}  // namespace sky
