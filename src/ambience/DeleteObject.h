#pragma once
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace sky {

class BotHealth;
class Light;

// Removes its object when a boss dies (a barrier, a dark cover), and may switch a
// light on at that moment.
class DeleteObject : public Component {
public:
    Ref<BotHealth> targetBotHealth;
    float deleteDelay = 0;  // s; 0 or less: at once
    bool enableLight = false;
    Ref<Light> directionalLight;
    bool preserveLight = false;  // the light is detached and outlives the scene

    void Start() override;
    void OnDestroy() override;

private:
    void OnBotDied();

    EventToken deathToken_;
    Ref<BotHealth> subscribed_;
};

}  // namespace sky
