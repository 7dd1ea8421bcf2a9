#pragma once
// Placeholder until the death flow lands: what the save manager calls. Not placed in any scene yet.
#include "platform/core/Component.h"
#include "platform/core/SingleInstance.h"

namespace sky {
class GameDeathController : public Component, public SingleInstance<GameDeathController> {
public:
    void Awake() override { RegisterInstance(true); }
    void HandlePlayerDeath(bool /*skipPreDelay*/ = false, bool /*skipOverlay*/ = false) {}
    void SetDeathOverlayVisible(bool) {}
};
}  // namespace sky
