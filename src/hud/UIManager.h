#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/SingleInstance.h"
#include "platform/core/World.h"

namespace sky {

class AudioClip;
class AudioSource;
class Button;
class GameLevelsManager;
class StartShopManager;
class Text;

// The always-visible counters (wins, jumps, maximum jump height, growth per tick),
// their bonus and reset effects, and the switch between the game HUD and the
// settings overlay. Heights arrive in height units (world height x 100) and show
// in metres. Values are pushed in by the game state; the HUD reads it only once,
// before its first frame.
class UIManager : public Component, public SingleInstance<UIManager> {
public:
    Ref<Text> WinsText;
    Ref<Text> JumpsText;
    Ref<Text> HeightText;
    Ref<Text> HeightIncrementText;
    Template jumpBonusParticleEffect;
    Template heightBonusParticleEffect;
    Template winBonusParticleEffect;
    std::shared_ptr<const AudioClip> bonusSoundClip;
    Ref<AudioSource> audioSource;  // taken or added before the first frame
    float resetHeightDuration = 2;
    Color resetStartColor{1, 0, 0, 1};
    Color resetEndColor{0, 0, 0, 1};
    Ref<GameObject> GameCanvas;
    Ref<GameObject> SettingCanvas;
    Ref<Button> SettingsButton;
    Ref<Button> SettingsCloseButton;
    float jumpTextHideCooldown = 2;

    // Runtime state.
    bool isShowingJumpsLeft = false;
    RoutineHandle hideJumpsCoroutine;
    bool isAnimatingHeight = false;
    bool isAnimatingJumps = false;
    bool isAnimatingWins = false;
    struct OriginalColor {
        Ref<Text> label;
        Color color;
    };
    // Face colour of each counter before any effect touched it.
    std::vector<OriginalColor> originalColors;
    Ref<GameLevelsManager> gameLevelsManager;
    Ref<StartShopManager> startShopManager;
    bool wasStartScreenActive = false;
    bool wasStartShopUIActive = false;
    bool wasLevelSelectionActive = false;

    void UpdateWins(int wins);
    void UpdateMaxJumpCount(int maxJumpCount);
    void UpdateMaxJumpHeight(float maxJumpHeight);
    void UpdateJumpSettingsTexts(int maxJumpCount, float maxJumpHeight);
    void UpdateJumpsLeftDuringJump(int jumpsLeft, int maxJumpCount);
    void ShowJumpsLeftText(int jumpsLeft, int maxJumpCount);
    void ShowHeightIncrement(float incrementAmount);

    void PlayWinBonusEffects();
    void PlayJumpBonusEffects(int amount);
    void PlayHeightBonusEffects(float amount);
    void PlayBonusEffects(const std::string& bonusType, float amount);
    void AnimateBonusText(Text* text);
    void AnimateResetMaxJumpHeight(float targetHeight, float duration);

    void ToggleSettingsMenu();
    bool isSettingsOpen() const;
    void ShowCharacterSelection();
    void ShowLevelSelection();
    void HideAllSecondaryUI();
    void SaveLevelSelectionState();
    void RestoreLevelSelectionIfNeeded();

    // The recorded rest colour of a label, if it has one.
    const Color* OriginalColorOf(const Text* text) const;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Inspect(PropertyVisitor& v) override;

private:
    Routine HideJumpsLeftAfterCooldown(int maxJumpCount);
    void PlayCounterEffect(const char* operation, const char* templateField, const Template& effect, Text* counter);
    bool* PulseFlagOf(const Text* text);
    void LookUpManagers();
    void ShowBanner(bool visible);

    int jumpsLeftMax_ = 0;  // the maximum the jumps-left display falls back to
    float resetCountTarget_ = 0;  // height units the running reset count ends on
};

}  // namespace sky
