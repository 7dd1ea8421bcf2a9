#pragma once
// Placeholder until player movement lands: what the game state reads.
#include "platform/core/Component.h"
#include "platform/core/SingleInstance.h"

namespace sky {
class PlayerController : public Component, public SingleInstance<PlayerController> {
public:
    bool isGrounded = true;
    void Awake() override { RegisterInstance(); }
};
}  // namespace sky
