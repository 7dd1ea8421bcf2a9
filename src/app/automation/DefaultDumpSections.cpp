/*
 * Supplies the standard sections of the dump line and ties each to its name. The player, game and
 * camera sections are put together here from live objects, while the others are built whole by
 * their subsystems and pass through one template adapter. Nothing is read at registration: the
 * providers run at each dump and see the world as it is then. When the player, the game manager or
 * the main camera is absent, its section is JSON null, not an empty object.
 */
#include <nlohmann/json.hpp>

#include "app/automation/DumpRegistry.h"
#include "app/automation/PerfDump.h"
#include "ambience/SkyDump.h"
#include "audio/AudioDump.h"
#include "bonuses/BonusDump.h"
#include "bots/BossDump.h"
#include "bots/BotsDump.h"
#include "core/GameLevelsManagerDump.h"
#include "core/GameManager.h"
#include "finale/FinaleDump.h"
#include "hazards/ProjectilesDump.h"
#include "hud/HudDump.h"
#include "leaderboard/LeaderboardDump.h"
#include "monetization/AdsDump.h"
#include "monetization/AnalyticsDump.h"
#include "monetization/InterstitialDump.h"
#include "player/AnimatorDump.h"
#include "pets/PetsDump.h"
#include "player/CameraDump.h"
#include "player/PlayerDump.h"
#include "progression/ProgressionDump.h"
#include "save/DeathDump.h"
#include "save/SaveDump.h"
#include "tutorial/TutorialDump.h"
#include "shop/ShopDump.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/text/Format.h"
#include "platform/ui/UiDump.h"

namespace sky {
namespace {

// Floats go out as the shortest decimal that reads back to the same float ("0.1", not 0.10000000149011612).
double Num(float f) { return std::stod(text::Shortest(f)); }
nlohmann::ordered_json Vec(const Vec3& v) { return nlohmann::ordered_json::array({Num(v.x), Num(v.y), Num(v.z)}); }

// Position, grounded and velocityY head the section because ordered_json keeps insertion order.
// The remaining details follow under their own names, except "position", which is skipped so that
// the transform's value stands.
void PlayerSection(World& world, nlohmann::ordered_json& s) {
    GameObject* player = world.FindWithTag("Player");
    if (!player) {
        s = nullptr;
        return;
    }
    s["position"] = Vec(player->transform().position());
    nlohmann::ordered_json details = PlayerDumpSection(world);
    // value() throws on anything but an object, hence the check; a missing key gives the fallback.
    // A grounded player shows up twice, as "grounded" here and as "IsGrounded" from the loop
    // below.
    s["grounded"] = details.is_object() ? details.value("IsGrounded", false) : false;
    s["velocityY"] = details.is_object() ? details.value("VelocityY", 0.0) : 0.0;
    if (details.is_object())
        for (auto it = details.begin(); it != details.end(); ++it)
            if (it.key() != "position") s[it.key()] = it.value();
}

// Works the other way round from the player section: the orbit keys go in first, so position,
// forward and fieldOfView, written last, win over orbit keys of the same name. A replaced key
// keeps its earlier place in the line.
void CameraSection(World& world, nlohmann::ordered_json& s) {
    Camera* c = Camera::main();
    if (!c) {
        s = nullptr;
        return;
    }
    nlohmann::ordered_json orbit = CameraDumpSection(world);
    if (orbit.is_object())
        for (auto it = orbit.begin(); it != orbit.end(); ++it) s[it.key()] = it.value();
    s["position"] = Vec(c->transform().position());
    s["forward"] = Vec(c->transform().forward());
    s["fieldOfView"] = Num(c->fieldOfView);
}

// The world goes unused because the manager is reached through its static Instance(); the
// parameter is there to match the provider signature.
void GameSection(World&, nlohmann::ordered_json& s) {
    GameManager* gm = GameManager::Instance();
    if (!gm) {
        s = nullptr;
        return;
    }
    s["Wins"] = gm->Wins;
    s["JumpsLeft"] = gm->JumpsLeft;
    s["MaxJumpCount"] = gm->MaxJumpCount;
    s["MaxJumpHeight"] = Num(gm->MaxJumpHeight);
    s["CurrentHeight"] = Num(gm->CurrentHeight());
    s["autoMaxJumpHeightIncrement"] = gm->autoMaxJumpHeightIncrement;
    s["petMultiplier"] = Num(gm->petMultiplier);
    s["playerName"] = gm->playerName;
    s["isJumpSessionActive"] = gm->isJumpSessionActive;
}

// A section that a subsystem builds whole.
template <nlohmann::ordered_json (*Build)(World&)>
void Whole(World& world, nlohmann::ordered_json& s) {
    // Build is a template argument, so each instantiation is a plain function with the provider's
    // signature and no captured state. The assignment replaces the section entirely, so a builder
    // may also return null or an array. If Build throws, the registry writes an error object
    // instead.
    s = Build(world);
}

}  // namespace

// The order of these calls is the order of the keys in the line. Names must stay distinct, since a
// second registration of a name takes over the first one's slot, and that includes sections
// registered before this call.
void RegisterDefaultDumpSections(DumpRegistry& registry) {
    registry.Register("player", PlayerSection);
    registry.Register("game", GameSection);
    registry.Register("camera", CameraSection);
    registry.Register("hud", Whole<HudDumpSection>);
    registry.Register("save", Whole<SaveDumpSection>);
    registry.Register("analytics", Whole<AnalyticsDumpSection>);
    registry.Register("ads", Whole<AdsDumpSection>);
    registry.Register("portals", Whole<PortalsDumpSection>);
    registry.Register("rebirth", Whole<RebirthDumpSection>);
    registry.Register("death", Whole<DeathDumpSection>);
    registry.Register("ui", Whole<UiTextsDumpSection>);
    registry.Register("buttons", Whole<UiButtonsDumpSection>);
    registry.Register("audio", Whole<AudioDumpSection>);
    registry.Register("animator", Whole<AnimatorDumpSection>);
    registry.Register("finale", Whole<FinaleDumpSection>);
    registry.Register("bots", Whole<BotsDumpSection>);
    registry.Register("pets", Whole<PetsDumpSection>);
    registry.Register("leaderboard", Whole<LeaderboardDumpSection>);
    registry.Register("tutorial", Whole<TutorialDumpSection>);
    registry.Register("interstitial", Whole<InterstitialDumpSection>);
    registry.Register("boss", Whole<BossDumpSection>);
    registry.Register("projectiles", Whole<ProjectilesDumpSection>);
    registry.Register("sky", Whole<SkyDumpSection>);
    registry.Register("bonuses", Whole<BonusesDumpSection>);
    registry.Register("wheel", Whole<WheelDumpSection>);
    registry.Register("shop", Whole<ShopDumpSection>);
    registry.Register("locations", Whole<LocationsDumpSection>);
    // Closes the line unless more sections are registered after this call.
    registry.Register("perf", Whole<PerfDumpSection>);
}

}  // namespace sky
