/*
 * Switches an area's height bonuses and leaderboards by whether the player is over its ground.
 * Start finds the mesh collider, turns the bonuses off and schedules a check at the end of the
 * frame. From then on Update tests the player's position every frame and calls Enter or Leave when
 * the answer changes, with isPlayerInside holding the last answer.
 */
#include "core/GroundController.h"

#include "bonuses/HeightBonusSpawnManager.h"
#include "leaderboard/LeaderboardController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspect.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/MeshCollider.h"
#include "tutorial/TutorialManager.h"

namespace sky {

void GroundController::Start() {
    groundCollider = Ref<Collider>(GetComponent<MeshCollider>());
    if (!spawnManager) {
        Log::Error("GroundController: HeightBonusSpawnManager не назначен на " + gameObject().name);
        return;
    }
    if (!groundCollider) {
        Log::Error("GroundController: Не найден MeshCollider на " + gameObject().name);
        return;
    }
    // Bonuses begin switched off; the routine turns them on again if the player is already
    // standing over this area.
    spawnManager->DisableAllBonuses();
    StartRoutine(CheckAtEndOfFrame());
}

Routine GroundController::CheckAtEndOfFrame() {
    co_await EndOfFrame();
    // Only switches; the per-frame test owns isPlayerInside and the tutorial.
    if (!PlayerInside()) co_return;
    // The manager is fetched through its Ref again, as it may have been destroyed during the wait.
    if (HeightBonusSpawnManager* spawn = spawnManager.Get()) spawn->EnableAllBonuses();
    EnableLeaderboards();
}

// Compares x and z with the collider's bounding box and ignores y. With a box from x = 0 to 10 and
// an edgeOffset of 0.1, x = 10.05 is over the area and 10.2 is not. Without a collider the answer
// is false.
bool GroundController::IsOver(const Vec3& p) const {
    const Collider* c = groundCollider.Get();
    if (!c) return false;
    const Bounds b = c->bounds();
    const Vec3 lo = b.min(), hi = b.max();
    return p.x >= lo.x - edgeOffset && p.x <= hi.x + edgeOffset && p.z >= lo.z - edgeOffset &&
           p.z <= hi.z + edgeOffset;
}

bool GroundController::PlayerInside() {
    GameObject* player = player_.Get();
    // The tag search runs again when the remembered player is gone or inactive, which lets a
    // replacement be picked up. With no player found the area counts as left.
    if (!player || !player->activeInHierarchy()) {
        player = world().FindWithTag("Player");
        player_ = Ref<GameObject>(player);
    }
    return player && IsOver(player->transform().position());
}

void GroundController::Update() {
    if (!spawnManager || !groundCollider) return;
    const bool inside = PlayerInside();
    // Without this test the bonuses would be enabled and the tutorial reset on every frame spent
    // inside.
    if (inside == isPlayerInside) return;
    isPlayerInside = inside;
    if (inside) Enter();
    else Leave();
}

void GroundController::Enter() {
    // The match is on the exact object name, so renaming the excluded ground makes it reset the
    // tutorial too.
    if (gameObject().name != excludeFromTutorialReset)
        if (TutorialManager* tutorial = TutorialManager::Instance()) tutorial->ResetTutorial();
    if (HeightBonusSpawnManager* spawn = spawnManager.Get()) spawn->EnableAllBonuses();
    EnableLeaderboards();
}

void GroundController::Leave() {
    if (HeightBonusSpawnManager* spawn = spawnManager.Get()) spawn->DisableAllBonuses();
    DisableLeaderboards();
}

void GroundController::EnableLeaderboards() {
    // Entries whose board is missing or destroyed are passed over.
    for (auto& l : leaderboards)
        if (LeaderboardController* board = l.Get()) board->SetLeaderboardVisibility(true);
}

void GroundController::DisableLeaderboards() {
    for (auto& l : leaderboards)
        if (LeaderboardController* board = l.Get()) board->SetLeaderboardVisibility(false);
}

void GroundController::Inspect(PropertyVisitor& v) {
    v("isPlayerInside", isPlayerInside);
    v("edgeOffset", edgeOffset);
    v("excludeFromTutorialReset", excludeFromTutorialReset);
}

}  // namespace sky
