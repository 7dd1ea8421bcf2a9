#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SingleInstance.h"

namespace sky {

class GameObject;
class Text;
class TutorialBeacon;

// Leads a new player along a fixed chain of points: the arrows of the beacon point to
// the next one and a panel shows its instruction. Every reach is saved (totalProgress,
// the count of points reached over all sessions) and reported. Reaching the point at
// autoHidePointIndex hides the guidance (the "TutorialButton" brings it back); another
// ground area than the first ends the tutorial for good (totalProgress = kEnded).
class TutorialManager : public Component, public SingleInstance<TutorialManager> {
public:
    enum class TutorialState { WaitingForPlayer = 0, InstructionDisplayed = 1, Completed = 2 };
    static constexpr int kEnded = 2147483647;
    static constexpr const char* kButtonName = "TutorialButton";

    int activeTargetIndex = 0;
    std::vector<Ref<GameObject>> tutorialPoints;
    std::vector<std::string> instructions;  // one per point
    Ref<GameObject> instructionPanel;
    Ref<Text> instructionText;
    Ref<TutorialBeacon> tutorialBeacon;
    float instructionAnimationInterval = 5;  // s, scaled
    TutorialState currentState = TutorialState::WaitingForPlayer;
    RoutineHandle instructionAnimationCoroutine;
    bool isTutorialVisible = true;
    int autoHidePointIndex = 1;
    int totalProgress = 0;

    // ---- run-time state
    bool isTutorialFinished = false;  // ended for good by ResetTutorial

    int CurrentIndex() const { return currentIndex_; }
    // Points passed in the current list; setting it saves the progress.
    void SetCurrentIndex(int value);
    int TotalProgress() const { return totalProgress; }
    bool IsTutorialVisible() const { return isTutorialVisible; }
    int PointCount() const { return static_cast<int>(tutorialPoints.size()); }
    // The instruction of the active point, or null when there is none.
    const std::string* ActiveInstruction() const;

    void PlayerReachedPoint(GameObject* point);
    void RemoveTutorialPoint(GameObject* point);
    void ToggleTutorial();
    void ForceShowTutorial();
    void ForceHideTutorial();
    void ResetTutorial();
    void Initialize(int savedProgress);
    void SetBeacon();
    void ShowInstruction();
    void HideInstruction();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Inspect(PropertyVisitor& v) override;

private:
    Routine ShowTextNextFrame();
    Routine AnimationLoop();
    Routine HideNextFrame();
    void StartTextAnimation();
    void StopTextAnimation();
    void AnimateInstructionText();
    void ShowPanel(bool shown);
    void SetArrows(bool shown);
    void SetLabelEnabled(bool enabled);
    void HideGuidance();
    void SaveProgress();
    GameObject* FindButton() const;

    int currentIndex_ = 0;
    RoutineHandle showTextRoutine_;
};

}  // namespace sky
