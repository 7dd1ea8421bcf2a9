/*
 * Builds two JSON snapshots of the running scene, one for the bonuses and one for the luck wheel,
 * from the live managers, tally and offers. The ordered JSON type keeps keys in the order they are
 * first assigned, so moving a line here also moves its key in the output.
 */
#include "bonuses/BonusDump.h"

#include "bonuses/BonusReward.h"
#include "bonuses/BonusTally.h"
#include "bonuses/HeightBonusSpawnManager.h"
#include "bonuses/InAppBonus.h"
#include "bonuses/JumpBonusSpawnManager.h"
#include "bonuses/LuckSpinManager.h"
#include "bonuses/BonusPlacement.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Text.h"

namespace sky {
namespace {

// The offer type must provide IsActive and a rewardText reference. Without the text the package is
// an empty string, so the key is present either way.
template <class Offer>
void AddOffers(World& world, const char* kind, nlohmann::ordered_json& out) {
    for (Offer* o : world.FindObjectsOfType<Offer>()) {
        nlohmann::ordered_json e;
        e["name"] = o->gameObject().name;
        e["kind"] = kind;
        e["open"] = o->IsActive();
        e["package"] = o->rewardText ? o->rewardText->text : std::string();
        out.push_back(std::move(e));
    }
}

}  // namespace

nlohmann::ordered_json BonusesDumpSection(World& world) {
    const BonusTally& tally = BonusTally::Of(world);
    nlohmann::ordered_json out;
    out["collected"] = {{"height", tally.heightByPlayer}, {"heightByBots", tally.heightByBots}, {"jumps", tally.jumps}};
    out["activeHeightBonuses"] = bonusplace::TaggedPositions(world, HeightBonusSpawnManager::kBonusName,
                                                             HeightBonusSpawnManager::kBonusName)
                                     .size();
    out["activeJumpBonuses"] = bonusplace::TaggedPositions(world, JumpBonusSpawnManager::kTag, "").size();
    auto areas = nlohmann::ordered_json::array();
    // Hidden managers are included, so a switched-off area still shows up. Its name comes from the
    // parent object, or from the manager's own object when there is no parent.
    for (HeightBonusSpawnManager* m : world.FindObjectsOfType<HeightBonusSpawnManager>(true)) {
        GameObject* area = m->gameObject().parent();
        areas.push_back({{"area", area ? area->name : m->gameObject().name},
                         {"enabled", m->isSpawningEnabled},
                         {"count", m->GetCurrentBonusCount()}});
    }
    out["heightAreas"] = std::move(areas);
    JumpBonusSpawnManager* jumps = JumpBonusSpawnManager::Instance();
    // Null means there is no jump manager, which keeps that case apart from false, a manager that
    // is not spawning.
    out["jumpSpawning"] = jumps ? nlohmann::ordered_json(jumps->isSpawning) : nlohmann::ordered_json(nullptr);
    auto offers = nlohmann::ordered_json::array();
    AddOffers<BonusReward>(world, "ad", offers);
    AddOffers<InAppBonus>(world, "purchase", offers);
    out["offers"] = std::move(offers);
    return out;
}

nlohmann::ordered_json WheelDumpSection(World& world) {
    LuckSpinManager* m = world.FindObjectOfType<LuckSpinManager>(true);
    if (!m) return nullptr;
    nlohmann::ordered_json out;
    // The first flag that holds decides: with both isCooldown and isSpinning set the state is
    // "cooldown".
    const char* state = m->isCooldown ? "cooldown" : m->isSpinning ? "spinning" : m->isAdPending ? "advertisement" : "ready";
    out["state"] = state;
    out["panelOpen"] = m->IsPanelOpen();
    out["cooldownSecondsLeft"] = m->CooldownSecondsLeft();
    out["cooldownText"] = m->isCooldown ? LuckSpinManager::FormatTime(m->CooldownSecondsLeft()) : std::string();
    nlohmann::ordered_json last = nullptr;
    const int i = m->lastSectorIndex;
    // A negative index leaves null. An index past the reward list keeps its number but gets no
    // name, as index 8 would with 8 rewards.
    if (i >= 0) {
        last = {{"index", i}};
        if (i < static_cast<int>(m->sectorRewards.size())) last["name"] = m->sectorRewards[static_cast<size_t>(i)].sectorName;
    }
    out["lastSector"] = std::move(last);
    return out;
}

}  // namespace sky
