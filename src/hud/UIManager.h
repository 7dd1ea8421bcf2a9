#pragma once
// Placeholder until the HUD lands: the interface the game state calls. Not placed in any scene yet.
#include "platform/core/Component.h"
#include "platform/core/SingleInstance.h"

namespace sky {
class UIManager : public Component, public SingleInstance<UIManager> {
public:
    float resetHeightDuration = 2;
    void Awake() override { RegisterInstance(); }
    void UpdateWins(int) {}
    void PlayWinBonusEffects() {}
    void UpdateMaxJumpCount(int) {}
    void UpdateJumpsLeftDuringJump(int, int) {}
    void PlayJumpBonusEffects(int) {}
    void PlayHeightBonusEffects(float) {}
    void UpdateMaxJumpHeight(float) {}
    void UpdateJumpSettingsTexts(int, float) {}
    void AnimateResetMaxJumpHeight(float, float) {}
    void ShowHeightIncrement(float) {}
};
}  // namespace sky
