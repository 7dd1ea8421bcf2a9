/*
 * Turns game happenings into named analytics events. Most operations build a typed parameter list
 * and pass it to Dispatch, which gives the primary back end text and the secondary the typed
 * values; LogCustomEvent and LogAdImpression bypass it to keep numbers typed on the primary side.
 * The AnalyticsSystem is looked up on each call, and an event is dropped silently when there is
 * none. Timed events share _timeTrackers: the matching Start call must come first, or the reported
 * time is 0.
 */
#include "monetization/AnalyticsManager.h"

#include <algorithm>

#include "platform/analytics/AnalyticsSystem.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/text/Format.h"

namespace sky {
namespace {
AnalyticsParam P(std::string key, AnalyticsValue value) { return {std::move(key), std::move(value)}; }
// Literals and Status() results land here, as an exact match. Making the std::string explicitly
// keeps a pointer from being converted to a bool alternative of the value, which older variant
// rules allow.
AnalyticsParam P(std::string key, const char* value) { return {std::move(key), std::string(value)}; }
const char* Status(bool accepted) { return accepted ? "accepted" : "declined"; }
}  // namespace

void AnalyticsManager::Awake() { RegisterInstance(true); }

void AnalyticsManager::OnApplicationPause(bool paused) {
    // Without a system the pause is ignored; nothing is remembered for later.
    if (AnalyticsSystem* s = System()) s->OnApplicationPause(paused);
}

AnalyticsSystem* AnalyticsManager::System() const { return world().GetSystem<AnalyticsSystem>(); }

float AnalyticsManager::GameTime() const { return static_cast<float>(world().time.time); }

float AnalyticsManager::Elapsed(const std::string& key) const {
    // The start entry is read, not removed, so a second report without a new start measures from
    // the same moment. A start at 12.5 read at 20 gives 7.5; an unknown key falls back to now and
    // gives 0.
    float now = GameTime();
    auto it = _timeTrackers.find(key);
    return now - (it == _timeTrackers.end() ? now : it->second);
}

bool AnalyticsManager::HasConnection() const {
    Device* device = world().GetSystem<Device>();
    // A world without a Device counts as offline, so advertisement events then carry connection =
    // false.
    return device && device->IsReachable();
}

std::string AnalyticsManager::PrimaryText(const AnalyticsValue& value) {
    // The visitor is instantiated once per alternative and picks its branch at compile time. The
    // bool test has to come before the final else, which treats whatever is left as an integer and
    // would otherwise format true as a number.
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>) return v;
            else if constexpr (std::is_same_v<T, bool>) return v ? "True" : "False";
            else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) return text::Shortest(v);
            else return text::Integer(v);
        },
        value);
}

// Common path of the catalogue. The flag concerns the secondary back end alone: true asks for its
// buffer to be sent right after this event, false leaves the event to the system's own sending.
void AnalyticsManager::Dispatch(const std::string& name, AnalyticsParams params, bool flush) {
    AnalyticsSystem* s = System();
    if (!s) return;
    AnalyticsParams asText;
    asText.reserve(params.size());
    // The text copy must be complete before params is moved into ReportSecondary below; reversing
    // the two would read moved-from values.
    for (const auto& p : params) asText.push_back({p.key, PrimaryText(p.value)});
    s->LogPrimary(name, std::move(asText));
    s->ReportSecondary(name, std::move(params));
    if (flush) s->SendSecondaryBuffer();
}

// ---------------------------------------------------------------- the catalogue

void AnalyticsManager::LogGameReady(float loadTime) { Dispatch("game_ready", {P("load_time_seconds", loadTime)}, false); }

// Starting again overwrites the earlier time, so the selection time counts from the latest start.
// The key must stay equal to the one LogCharacterSelected reads.
void AnalyticsManager::StartCharacterSelection() { _timeTrackers["character_selection"] = GameTime(); }

void AnalyticsManager::LogCharacterSelected(const std::string& characterId, const std::string& characterName) {
    Dispatch("character_selected",
             {P("character_id", characterId), P("character_name", characterName),
              P("selection_time", Elapsed("character_selection"))},
             true);
}

void AnalyticsManager::LogNameChanged(const std::string& newName) {
    Dispatch("name_changed", {P("new_name", newName)}, false);
}

void AnalyticsManager::StartTutorialStep(int stepIndex) {
    // Each step has its own timer, so steps may overlap: step 3 is stored under "tutorial_step_3",
    // and LogTutorialStepComplete(3) rebuilds that same key.
    _timeTrackers["tutorial_step_" + text::Integer(stepIndex)] = GameTime();
}

void AnalyticsManager::LogTutorialStepComplete(int stepIndex) {
    Dispatch("tutorial_step_complete",
             {P("step_index", int32_t{stepIndex}),
              P("completion_time", Elapsed("tutorial_step_" + text::Integer(stepIndex)))},
             false);
}

void AnalyticsManager::LogHeightBonus(float) {}

void AnalyticsManager::LogJumpsBonus(int jumps) { Dispatch("jumps_bonus_collected", {P("jumps", int32_t{jumps})}, false); }

// Shares its event name with LogWinsCollected, but sends the count as "wins", has no skyscraper
// name and does not flush.
void AnalyticsManager::LogWinsBonus(int wins) { Dispatch("wins_bonus_collected", {P("wins", int32_t{wins})}, false); }

void AnalyticsManager::LogPetObtained(const std::string& petName) {
    Dispatch("pet_obtained", {P("pet_name", petName)}, false);
}

void AnalyticsManager::LogWheelSpin(const std::string& prizeType, const std::string& prizeValue) {
    Dispatch("wheel_spin", {P("prize_type", prizeType), P("prize_value", prizeValue)}, false);
}

void AnalyticsManager::LogCustomization(const std::vector<std::pair<std::string, std::string>>& outfit) {
    AnalyticsParams params;
    for (const auto& entry : outfit) {
        const std::string& key = entry.first;
        const std::string& value = entry.second;
        // Looks for the key among the parameters already built, so each key is sent once. The
        // entries hat=red, shoes=blue, hat=green become hat=green, shoes=blue.
        auto it = std::find_if(params.begin(), params.end(), [&](const AnalyticsParam& p) { return p.key == key; });
        if (it != params.end()) it->value = value;
        else params.push_back(P(key, value));
    }
    Dispatch("player_customization", std::move(params), false);
}

void AnalyticsManager::LogVolumeChanged(float musicVolume, float sfxVolume) {
    Dispatch("volume_changed", {P("music_volume", musicVolume), P("sfx_volume", sfxVolume)}, false);
}

void AnalyticsManager::LogSettingsChanged(const std::string& setting, float value) {
    Dispatch("settings_changed", {P("setting", setting), P("value", value)}, false);
}

void AnalyticsManager::LogGameRestart() { Dispatch("game_restart", {}, false); }

void AnalyticsManager::LogGameExit() { Dispatch("game_exit", {}, false); }

// Sends typed values to the primary back end, without the text conversion of Dispatch. Absent
// parameters and an empty list both still send the event, with no parameters. Repeated keys are
// all passed on, unlike in LogCustomization.
void AnalyticsManager::LogCustomEvent(const std::string& eventName,
                                      const std::optional<CustomEventParameters>& parameters) {
    AnalyticsSystem* s = System();
    if (!s) return;
    AnalyticsParams typed;
    if (parameters) {
        for (const auto& entry : *parameters) {
            const auto& key = entry.first;
            std::visit(
                [&](const auto& v) {
                    using T = std::decay_t<decltype(v)>;
                    if constexpr (std::is_same_v<T, std::string>) typed.push_back(P(key, v));
                    else if constexpr (std::is_same_v<T, double> || std::is_same_v<T, float>)
                        typed.push_back(P(key, static_cast<double>(v)));
                    else if constexpr (std::is_same_v<T, int64_t> || std::is_same_v<T, int32_t>)
                        typed.push_back(P(key, static_cast<int64_t>(v)));
                    // empty values and every other type are skipped
                },
                entry.second);
        }
    }
    // Runs even when every parameter was skipped, so the event itself is still recorded.
    s->LogPrimary(eventName, std::move(typed));
}

void AnalyticsManager::LogClimbingReward(bool accepted, const std::string& objectName) {
    Dispatch("reward_climbing_used", {P("status", Status(accepted)), P("object_name", objectName)}, false);
}

void AnalyticsManager::LogPortalOpenReward(bool accepted, const std::string& objectName) {
    Dispatch("reward_open_portal_used", {P("status", Status(accepted)), P("object_name", objectName)}, false);
}

void AnalyticsManager::LogBonusReward(int jumps, int wins, bool accepted) {
    // For jumps 5, wins 2 and a refusal, the primary back end gets "5", "2" and "declined", while
    // the secondary gets the integers 5 and 2 with the same status word.
    Dispatch("bonus_reward_used", {P("jumps", int32_t{jumps}), P("wins", int32_t{wins}), P("status", Status(accepted))},
             false);
}

void AnalyticsManager::LogVideoAdsStarted(const std::string& adType, const std::string& placement,
                                          const std::string& result, bool connection) {
    Dispatch("video_ads_started",
             {P("ad_type", adType), P("placement", placement), P("result", result), P("connection", connection)},
             false);
}

void AnalyticsManager::LogVideoAdsSuccess(const std::string& adType, const std::string& placement,
                                          const std::string& result, bool connection) {
    // The event name does not prove success: LogAdOutcome sends failed advertisements here too,
    // and only "result" tells them apart.
    Dispatch("video_ads_success",
             {P("ad_type", adType), P("placement", placement), P("result", result), P("connection", connection)},
             false);
}

void AnalyticsManager::LogLevelStart(int levelNumber, const std::string& levelName) {
    Dispatch("level_start", {P("level_number", int32_t{levelNumber}), P("level_name", levelName)}, true);
}

void AnalyticsManager::LogWinsCollected(int WinsCount, const std::string& skyscraper_name) {
    // The capital in "Wins_count" is part of the key the dashboards read. Here the count comes
    // with the skyscraper's name and the secondary buffer is sent at once.
    Dispatch("wins_bonus_collected", {P("Wins_count", int32_t{WinsCount}), P("skyscraper_name", skyscraper_name)},
             true);
}

void AnalyticsManager::LogTutorial(int stepNumber, const std::string& stepName) {
    // A separate event from "tutorial_step_complete": it carries a name instead of a completion
    // time, needs no earlier Start call and flushes.
    Dispatch("tutorial", {P("step_number", int32_t{stepNumber}), P("step_name", stepName)}, true);
}

// The value is labelled as US dollars without conversion, so the caller must pass it in that
// currency.
void AnalyticsManager::LogAdImpression(const std::string& adPlatform, const std::string& adSource,
                                       const std::string& adUnitName, const std::string& adFormat, double value) {
    AnalyticsSystem* s = System();
    if (!s) return;
    // Typed on both sides: revenue must reach the primary back end as a number.
    AnalyticsParams params{P("ad_platform", adPlatform), P("ad_source", adSource), P("ad_unit_name", adUnitName),
                           P("ad_format", adFormat),     P("currency", "USD"),     P("value", value)};
    // Passed without a move because the same list is still needed for the secondary back end; only
    // the last use gives it away.
    s->LogPrimary("ad_impression", params);
    s->ReportSecondary("ad_impression", std::move(params));
    s->SendSecondaryBuffer();
}

void AnalyticsManager::LogCharacterPurchased(const std::string& characterId, const std::string& characterName) {
    Dispatch("character_purchased", {P("character_id", characterId), P("character_name", characterName)}, true);
}

void AnalyticsManager::LogSaveComplete(const std::string& saveType, const std::string& saveName) {
    Dispatch("save_complete", {P("save_type", saveType), P("save_name", saveName)}, true);
}

void AnalyticsManager::LogLoadComplete(const std::string& loadType, const std::string& loadName) {
    Dispatch("load_complete", {P("load_type", loadType), P("load_name", loadName)}, true);
}

void AnalyticsManager::LogBossDefeated(const std::string& bossName, float battleTime) {
    // The caller measures the battle; no timer is kept here, and a call that omits the time
    // reports 0.
    Dispatch("boss_defeated", {P("boss_name", bossName), P("battle_time", battleTime)}, true);
}

void AnalyticsManager::LogPlayerDeath(const std::string& saveCubeName, const Vec3& position) {
    // A parameter holds a single value, so the position is split into three numbers, one key per
    // axis.
    Dispatch("player_death",
             {P("save_cube_name", saveCubeName), P("position_x", position.x), P("position_y", position.y),
              P("position_z", position.z)},
             true);
}

// ---------------------------------------------------------------- helpers

void AnalyticsManager::LogAdRequested(const AdPlacement& placement) {
    // Connection is read here and again in LogAdOutcome, so the two events of one advertisement
    // can differ if the network changes in between.
    LogVideoAdsStarted(placement.adType, placement.placement, ad_placement::kResultStart, HasConnection());
}

void AnalyticsManager::LogAdOutcome(const AdPlacement& placement, bool watched) {
    LogVideoAdsSuccess(placement.adType, placement.placement,
                       watched ? ad_placement::kResultWatched : ad_placement::kResultFailed, HasConnection());
}

}  // namespace sky
