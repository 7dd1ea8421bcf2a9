#pragma once
#include "platform/core/Component.h"

namespace sky {

// Removes a bot that has fallen below the world.
class BotDestroy : public Component {
public:
    float yThreshold = -50;  // m

    void Update() override;
};

}  // namespace sky
