#pragma once
// Placeholder until the player's sound component lands: the sounds the movement
// asks for. Each is a no-op for now.
#include "platform/core/Component.h"

namespace sky {
class PlayerAudio : public Component {
public:
    void PlayJumpSound() {}
    void PlayLandingSound() {}
    void PlayWinJumpSound() {}
    void PlayFootstep() {}
};
}  // namespace sky
