/*
 * Holds the steps win zones run as free functions that keep no state of their own. Reporting first
 * casts a ray down from the zone to find the building's name, then sends that name with the wins
 * to the log and, if an AnalyticsManager exists, to analytics. The animation step is independent
 * of the report and needs both a template and a canvas.
 */
#include "progression/WinZoneSteps.h"

#include <vector>

#include "audio/AudioManager.h"
#include "bonuses/BonusAnimationUI.h"
#include "core/SkyscraperController.h"
#include "monetization/AnalyticsManager.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RaycastHit.h"

namespace sky::winzone {

std::string SkyscraperNameBelow(const Component& zone) {
    PhysicsSystem* physics = zone.world().GetSystem<PhysicsSystem>();
    if (!physics) return "unknown";
    std::vector<RaycastHit> hits;
    // Triggers are volumes, not roofs; characters standing in the zone would hide the roof.
    physics->RaycastAll(zone.transform().position(), Vec3(0, -1, 0), hits, physics::kInfinity,
                        physics::kDefaultRaycastLayers, QueryTriggerInteraction::Ignore);
    // Characters are skipped, and the next hit settles the answer. With hits Bot, then roof, the
    // roof is asked for its name. A hit with no SkyscraperController on itself or a parent ends
    // the search with "unknown", even if a building follows in the list.
    for (const RaycastHit& hit : hits) {
        GameObject* g = hit.gameObject();
        if (!g || g->CompareTag("Player") || g->CompareTag("Bot")) continue;
        if (auto* s = g->GetComponentInParent<SkyscraperController>()) return s->SkyscraperName();
        return "unknown";
    }
    return "unknown";
}

void ReportWinsCollected(const Component& zone, std::string_view logPrefix, int winValue) {
    std::string name = SkyscraperNameBelow(zone);
    Log::Info(std::string(logPrefix) + ": Отправка события LogWinsCollected - wins: " + std::to_string(winValue) +
              ", skyscraper: " + name);
    if (auto* analytics = AnalyticsManager::Instance()) analytics->LogWinsCollected(winValue, name);
}

void PlayWinAnimation(World& world, std::string_view logPrefix, const Template& animationTemplate,
                      GameObject* canvas) {
    if (!animationTemplate) {
        Log::Error(std::string(logPrefix) + ": winAnimationUIPrefab не назначен.");
        return;
    }
    if (!canvas) {
        Log::Error(std::string(logPrefix) + ": mainGameCanvas не назначен.");
        return;
    }
    // Played before the instance is created, so the sound does not depend on Instantiate
    // succeeding.
    if (auto* audio = AudioManager::Instance()) audio->PlayCommonSound("WinBonus");
    GameObject* instance = world.Instantiate(animationTemplate, canvas);
    if (!instance) return;
    if (auto* animation = instance->GetComponent<BonusAnimationUI>()) animation->PlayAnimation();
}

}  // namespace sky::winzone
