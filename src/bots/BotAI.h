#pragma once
#include <functional>

#include "platform/core/Component.h"

namespace sky {

// Added by the spawner to every bot it creates: tells the spawner when the bot is gone,
// whatever destroyed it.
class BotAI : public Component {
public:
    std::function<void()> onBotDestroyed;

    void OnDestroy() override {
        if (onBotDestroyed) onBotDestroyed();
    }
};

}  // namespace sky
