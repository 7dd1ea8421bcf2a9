#include "content/GameSetup.h"

#include <vector>

#include "content/AudioBuilder.h"
#include "content/CheckpointBuilder.h"
#include "save/GameLoadPoint.h"
#include "content/Templates.h"
#include "core/GameManager.h"
#include "platform/render/MeshRenderer.h"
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
    BuildAudio(world);
}

void AddDefaultCheckpoints(World& world, const Vec3& start) {
    // The player starts inside it, so a start on saved data applies the full save at
    // once. Small, and behind where a win sends the player, so play goes on ahead of it;
    // once only, so coming back to the pad later rolls nothing back.
    AddLoadPoint(world, start + Vec3(0, 1, 0), Vec3(2.4f, 2, 2.4f), false)->loadOncePerScene = true;
    // The growth of the jump height between wins is kept too, at most 30 s behind.
    AddAutoSave(world, true);
    AddDeathOverlay(world);
    // Save cubes along the climb: one on the plaza ahead of the start (clear of the
    // rebirth station, the win teleport point and the portal's offer), then on the
    // roofs of the towers just past the ones that carry the win zones.
    AddSavePoint(world, start + Vec3(-5, 1, 16), 1);
    const std::vector<GameObject*> near = BuildingsNearest(world, start);
    int number = 2;
    for (size_t i = 4; i < near.size() && i < 8; ++i) {
        GameObject* roof = near[i]->FindChild("Roof");
        auto* r = roof ? roof->GetComponent<MeshRenderer>() : nullptr;
        if (!r) continue;
        Bounds b = r->bounds();
        AddSavePoint(world, Vec3(b.center.x, b.max().y + 1.0f, b.center.z), number++);
    }
}

}  // namespace sky::content
