#pragma once
#include <string>
#include <utility>
#include <vector>

#include "bonuses/LuckSpinTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace sky {

class Button;
class Image;
class LuckSpinController;
class RectTransform;
class Text;

// The luck wheel's panel: opened from a HUD button, it hides the HUD (but what it
// is told to keep), takes a rewarded advertisement per spin, grants the sector the
// wheel stops on and then rests for the cooldown, counting down in the panel and
// on the HUD. Sits on the same object as its LuckSpinController, which stays active
// while the panel (spinCanvas) opens and closes, so a spin and the cooldown go on
// behind a closed panel.
class LuckSpinManager : public Component {
public:
    Ref<LuckSpinController> luckSpinController;  // taken from this object before the first frame
    Ref<RectTransform> wheel;
    std::vector<SectorReward> sectorRewards;  // by the wheel's resting angle
    Ref<GameObject> spinCanvas;               // the panel
    Ref<Button> mainMenuSpinButton;           // on the HUD, opens the panel
    Ref<Button> luckSpinExitButton;
    Ref<Image> warningImage;                  // badge: a spin is available
    Ref<GameObject> timerUI;
    Ref<Text> cooldownText;                   // in the panel
    Ref<Text> externalCooldownText;           // on the HUD
    Ref<Button> spinButton;
    Ref<GameObject> gameCanvas;               // the HUD; its direct children hide while the panel is open
    std::vector<Ref<GameObject>> elementsToKeepActive;
    float cooldownDuration = 300;             // s of game time after a spin
    Ref<GameObject> tutorialNavigation;
    bool tutorialNavigationAttemptedToActivate = false;

    // ---- run-time state
    std::vector<Ref<GameObject>> gameCanvasElements;
    std::vector<std::pair<Ref<GameObject>, bool>> gameCanvasElementsActiveState;
    float anglePerSector = 0;  // degrees, 360 / rewards (0 without rewards)
    bool isSpinning = false;
    bool isCooldown = false;
    bool isAdPending = false;     // a spin's advertisement was asked for and has not answered
    int lastSectorIndex = -1;     // where the last spin stopped
    double cooldownEndTime = 0;   // game time

    // "MM:SS" below an hour, "HH:MM:SS" from it, of the time rounded up to whole seconds.
    static std::string FormatTime(double seconds);
    // The reward index a resting angle points at (degrees, any value).
    int SectorIndexAt(float angleDeg) const;
    double CooldownSecondsLeft() const;
    bool IsPanelOpen() const;

    void OnMainMenuSpinButtonClicked() { OpenLuckSpinUI(); }
    void OpenLuckSpinUI();
    void OnLuckSpinExitButtonClicked();
    void OnSpinButtonClicked();
    void StartSpin();
    void OnSpinComplete();
    void ApplyReward(int sectorIndex);
    void StartCooldown();
    void ShowSpinButton();
    void HideSpinButton();
    void ShowTimer();
    void HideTimer();
    void SetSpinWarningVisibility(bool isVisible);

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Inspect(PropertyVisitor& v) override;

private:
    Routine ShowAdRoutine();
    Routine CooldownRoutine();
    void SetCooldownTexts(const std::string& text);
    void Bind(const Ref<Button>& button, const char* name, void (LuckSpinManager::*action)(), EventToken& token);

    EventToken openToken_, exitToken_, spinToken_;
};

}  // namespace sky
