/*
 * Turns the finale's current state into one ordered JSON object, reading the scene without
 * changing it. The section function looks for the controller first and gives null without one; it
 * then adds the phase, the time values, the height budget, the slider and the nearest obstacle
 * below the player. The helpers work out the phase and that obstacle afresh on each call, so
 * nothing is kept between dumps.
 */
#include "finale/FinaleDump.h"

#include <string>

#include "core/GameManager.h"
#include "finale/PostLevelController.h"
#include "finale/PostLevelObstaclesController.h"
#include "finale/PostLevelObstaclesDestroy.h"
#include "finale/PostLevelPowerAdjust.h"
#include "finale/PostLevelWinZone.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/text/Format.h"

namespace sky {
namespace {

using Json = nlohmann::ordered_json;

// Goes through decimal text so that 0.1f is dumped as 0.1 and not as the widened
// 0.10000000149011612.
double Num(float f) { return std::stod(text::Shortest(f)); }
Json Vec(const Vec3& v) { return Json::array({Num(v.x), Num(v.y), Num(v.z)}); }

std::string Phase(World& world, const PostLevelController& c) {
    // FinishPostLevel switches the finale object off but leaves isFinished set until the next
    // enabling, so an inactive object can mean finished or not started. A win zone's ad takes
    // precedence over both.
    if (!c.gameObject().activeInHierarchy()) {
        for (PostLevelWinZone* zone : world.FindObjectsOfType<PostLevelWinZone>())
            if (zone->adInProgress) return "winJump";
        return c.isFinished ? "finished" : "inactive";
    }
    if (!c.isSlowingTime) return "falling";
    // isSlowingTime covers the whole encounter, and the slider splits it: while it oscillates the
    // power is being picked, once it stops the hit plays out.
    const PostLevelPowerAdjust* adjust = c.powerAdjust.Get();
    return adjust && adjust->isOscillating ? "selecting" : "hit";
}

// The obstacle the player will reach next: the nearest one below that has not had its
// encounter, or null.
Json NextObstacle(World& world, const PostLevelController& c) {
    const Transform* player = c.playerTransform.Get();
    if (!player || !c.gameObject().activeInHierarchy()) return nullptr;
    const float y = player->position().y;
    const PostLevelObstaclesController* best = nullptr;
    float bestGap = 0;
    for (PostLevelObstaclesController* o : world.FindObjectsOfType<PostLevelObstaclesController>()) {
        if (o->isProcessed) continue;
        const Collider* col = o->objectCollider.Get();
        const Vec3 centre = col ? col->bounds().center : o->transform().position();
        const float gap = y - centre.y;
        // With the player at 50 and centres at 55, 42 and 30, the gaps are -5, 8 and 20: the first
        // is above and skipped, the second wins. On equal gaps the one found first stays.
        if (gap < 0 || (best && gap >= bestGap)) continue;
        best = o;
        bestGap = gap;
    }
    if (!best) return nullptr;
    const Collider* col = best->objectCollider.Get();
    const Vec3 centre = col ? col->bounds().center : best->transform().position();
    Json s;
    s["name"] = best->gameObject().name;
    s["position"] = Vec(centre);
    // The choice above goes by height alone; this is the full 3D distance, which can be compared
    // with detectionBoundary.
    s["distance"] = Num(glm::distance(player->position(), centre));
    s["detectionBoundary"] = Num(best->detectionBoundary);
    return s;
}

}  // namespace

nlohmann::ordered_json FinaleDumpSection(World& world) {
    PostLevelController* c = world.FindObjectOfType<PostLevelController>(true);
    if (!c) return nullptr;
    Json s;
    s["phase"] = Phase(world, *c);
    s["timeScale"] = Num(static_cast<float>(world.time.timeScale));
    s["fixedDeltaTime"] = Num(static_cast<float>(world.time.fixedDeltaTime));
    Json budget;
    budget["active"] = c->isHeightDecrementActive;
    budget["startHeight"] = Num(c->startHeight);
    budget["perMeter"] = Num(c->heightDecrementPerMeter);
    budget["hasResetHeight"] = c->hasResetHeight;
    GameManager* gm = GameManager::Instance();
    budget["MaxJumpHeight"] = gm ? Json(Num(gm->MaxJumpHeight)) : Json(nullptr);
    s["heightBudget"] = budget;
    if (const PostLevelPowerAdjust* adjust = c->powerAdjust.Get()) {
        Json slider;
        slider["value"] = Num(adjust->SliderValue());
        slider["power"] = Num(adjust->actualPower);
        slider["oscillating"] = adjust->isOscillating;
        slider["speed"] = Num(adjust->oscillationSpeed);
        const GameObject* panel = c->powerAdjustUI.Get();
        slider["shown"] = panel && panel->activeInHierarchy();
        s["slider"] = slider;
    } else {
        s["slider"] = nullptr;
    }
    s["nextObstacle"] = NextObstacle(world, *c);
    int whole = 0;
    // Inactive obstacles count as well. One that is shattering or flying off drops out until it is
    // enabled again, which clears isDestroying.
    for (PostLevelObstaclesDestroy* o : world.FindObjectsOfType<PostLevelObstaclesDestroy>(true))
        if (!o->isDestroying) ++whole;
    s["obstaclesWhole"] = whole;
    return s;
}

}  // namespace sky
