#pragma once
// Placeholder until the player messages land: the interface the game state calls.
#include "platform/core/Component.h"
#include "platform/core/SingleInstance.h"

namespace sky {
class PlayerUIManager : public Component, public SingleInstance<PlayerUIManager> {
public:
    void Awake() override { RegisterInstance(); }
    void UpdateJumpsLeft(int) {}
    void ShowJumpBonusMessage(int) {}
    void ShowHeightBonusMessage(float) {}
    void UpdateCurrentHeight(float) {}
};
}  // namespace sky
