#pragma once
// Placeholder until the special mode's wind effects land: what the input calls.
#include "platform/core/Component.h"
#include "platform/core/SingleInstance.h"

namespace sky {
class PlayerSFX : public Component, public SingleInstance<PlayerSFX> {
public:
    void Awake() override { RegisterInstance(); }
    void EnableSpecialModeEffects() {}
    void DisableSpecialModeEffects() {}
};
}  // namespace sky
