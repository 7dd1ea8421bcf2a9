/*
 * Compares the bot's world height each frame; one exactly at yThreshold stays.
 */
#include "bots/BotDestroy.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace sky {

void BotDestroy::Update() {
    if (transform().position().y < yThreshold) world().Destroy(&gameObject());
}

}  // namespace sky
