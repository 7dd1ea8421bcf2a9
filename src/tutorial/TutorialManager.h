#pragma once
// Placeholder until the tutorial lands: the progress the save file keeps. Not placed in any scene yet.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SingleInstance.h"

namespace sky {
class TutorialManager : public Component, public SingleInstance<TutorialManager> {
public:
    int totalProgress = 0;
    std::vector<Ref<GameObject>> tutorialPoints;
    bool isTutorialVisible = true;
    int CurrentIndex() const { return currentIndex_; }
    void ForceHideTutorial() { isTutorialVisible = false; }
    void ForceShowTutorial() { isTutorialVisible = true; }
    void Awake() override { RegisterInstance(true); }
    int TotalProgress() const { return totalProgress; }
    void Initialize(int savedProgress) { totalProgress = savedProgress; }
    // Ends the tutorial for good (a ground area far from the start does this).
    bool isTutorialFinished = false;
    void ResetTutorial() { isTutorialFinished = true; }

private:
    int currentIndex_ = 0;
};
}  // namespace sky
