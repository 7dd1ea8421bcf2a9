/*
 * Builds a JSON snapshot of the death flow from singletons, static flags and UI references, only
 * reading them. The death controller is the one required source: without it the whole section is
 * null. A missing auto-save component nulls just its own entry.
 */
#include "save/DeathDump.h"

#include "bots/BotBehavior.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "save/GameAutoSave.h"
#include "save/GameDeathController.h"
#include "save/GameLoadPoint.h"
#include "save/GameSavePoint.h"

namespace sky {
namespace {
using Json = nlohmann::ordered_json;

// Tests the whole hierarchy, so an overlay that is itself active under an inactive parent counts
// as hidden, as does a null object.
bool Shown(GameObject* g) { return g && g->activeInHierarchy(); }
}  // namespace

nlohmann::ordered_json DeathDumpSection(World& world) {
    GameDeathController* death = GameDeathController::Instance();
    if (!death) return nullptr;
    Json s = Json::object();
    s["phase"] = DeathPhaseName(death->phase());
    s["isProcessingDeath"] = death->isProcessingDeath;
    s["hasShownAd"] = death->hasShownAd;
    s["deathCount"] = death->deathCount();
    // A choice was made and its respawn has not happened yet.
    s["pendingRespawn"] = death->phase() == DeathPhase::Respawning;
    s["awaitingAdvertisement"] = death->isAwaitingAdvertisement();
    s["deathOverlayVisible"] = Shown(death->deathOverlay.Get());
    s["confirmationVisible"] = Shown(death->confirmationOverlay.Get());
    Button* yes = death->yesButton.Get();
    Button* no = death->noButton.Get();
    // The null test must come first, because gameObject() is called through the button pointer; an
    // unassigned button reports false.
    s["yesButtonVisible"] = yes && Shown(&yes->gameObject());
    s["noButtonVisible"] = no && Shown(&no->gameObject());
    s["botsLoadingCheckpoint"] = BotBehavior::IsLoadingCheckpoint();
    s["loadPointCooldown"] = GameLoadPoint::IsOnCooldown(world);
    s["savePointsJustLoaded"] = GameSavePoint::gameJustLoaded;
    s["savePointsLoadedTime"] = GameSavePoint::gameLoadedTime;
    GameAutoSave* autoSave = GameAutoSave::Instance();
    // The braced name and value pairs become a JSON object. The other branch spells out
    // Json(nullptr) so that both sides of the conditional have the same type.
    s["autoSave"] = autoSave ? Json{{"enabled", autoSave->isEnabled}, {"timer", autoSave->timer},
                                    {"interval", autoSave->autoSaveInterval}}
                             : Json(nullptr);
    return s;
}

}  // namespace sky
