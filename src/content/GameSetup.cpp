#include "content/GameSetup.h"

#include "core/GameManager.h"
#include "monetization/AdsManager.h"
#include "monetization/AnalyticsManager.h"
#include "monetization/PrimaryAnalyticsManager.h"
#include "platform/core/World.h"
#include "player/PlayerController.h"
#include "save/GameSaveManager.h"

namespace sky::content {

void BuildGameManagers(World& world, GameObject* player) {
    GameObject* game = world.CreateObject("GameManager");
    auto* gm = game->AddComponent<GameManager>();
    if (player) gm->playerController = player->GetComponent<PlayerController>();
    // These keep their objects across scene loads, so each sits on a root of its own.
    world.CreateObject("GameSaveManager")->AddComponent<GameSaveManager>();
    world.CreateObject("AnalyticsManager")->AddComponent<AnalyticsManager>();
    world.CreateObject("PrimaryAnalyticsManager")->AddComponent<PrimaryAnalyticsManager>();
    world.CreateObject("AdsManager")->AddComponent<AdsManager>();
}

}  // namespace sky::content
