#pragma once
// Placeholder until the ground bots land: the win counter a rooftop zone raises when a
// bot reaches it. Not placed in any scene yet.
#include "platform/core/Component.h"

namespace sky {
class BotController : public Component {
public:
    int botWins = 0;
};
}  // namespace sky
