#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "platform/analytics/AnalyticsValue.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/SingleInstance.h"

namespace sky {

class AnalyticsSystem;

// Where an advertisement was asked for, as the dashboards know it.
struct AdPlacement {
    const char* placement;
    const char* adType;
};
namespace ad_placement {
inline constexpr AdPlacement kInter{"ad_inter", "interstitial"};
inline constexpr AdPlacement kRevWins{"ad_rev_wins", "rewarded"};
inline constexpr AdPlacement kRevRebirth{"ad_rev_rebirth", "rewarded"};
inline constexpr AdPlacement kRevPortal{"ad_rev_portal", "rewarded"};
inline constexpr AdPlacement kRevClimbing{"ad_rev_climbing", "rewarded"};
inline constexpr AdPlacement kRevPackBonusHeight{"ad_rev_pack_bonus_height", "rewarded"};
inline constexpr AdPlacement kRevPackBonusJumps{"ad_rev_pack_bonus_jumps", "rewarded"};
inline constexpr AdPlacement kRevPackBonusWins{"ad_rev_pack_bonus_wins", "rewarded"};
inline constexpr AdPlacement kRevPackBonusJumpsPlusWins{"ad_rev_pack_bonus_jumps_plus_wins", "rewarded"};
inline constexpr AdPlacement kRevSpin{"ad_rev_spin", "rewarded"};
inline constexpr AdPlacement kRevPetFree{"ad_rev_pet_free", "rewarded"};
inline constexpr AdPlacement kRevSaveSkinShop{"ad_rev_save_skin_shop", "rewarded"};
// The result words of the two advertisement events.
inline constexpr const char* kResultStart = "start";
inline constexpr const char* kResultWatched = "watched";
inline constexpr const char* kResultFailed = "failed";
}  // namespace ad_placement

// A value of a custom event. Only strings, floating-point and integer values are
// sent; an empty value or any other type (bool here) is skipped.
using CustomEventValue = std::variant<std::monostate, std::string, double, float, int64_t, int32_t, bool>;
using CustomEventParameters = std::vector<std::pair<std::string, CustomEventValue>>;

// The game's one analytics service: every operation builds a named event with a
// fixed set of parameters and hands it to both back ends. Event names and keys are
// read by dashboards outside the game and must not change, irregular ones included.
// The back ends never break the caller: failures are logged by the AnalyticsSystem.
class AnalyticsManager : public Component, public SingleInstance<AnalyticsManager> {
public:
    void Awake() override;
    void OnApplicationPause(bool paused) override;

    void LogGameReady(float loadTime);
    void StartCharacterSelection();
    void LogCharacterSelected(const std::string& characterId, const std::string& characterName);
    void LogNameChanged(const std::string& newName);
    void StartTutorialStep(int stepIndex);
    void LogTutorialStepComplete(int stepIndex);
    // Reports nothing: the height bonus has no event of its own.
    void LogHeightBonus(float height);
    void LogJumpsBonus(int jumps);
    void LogWinsBonus(int wins);
    void LogPetObtained(const std::string& petName);
    void LogWheelSpin(const std::string& prizeType, const std::string& prizeValue);
    // One string parameter per entry; a repeated key keeps its first place and takes the last value.
    void LogCustomization(const std::vector<std::pair<std::string, std::string>>& outfit);
    void LogVolumeChanged(float musicVolume, float sfxVolume);
    void LogSettingsChanged(const std::string& setting, float value);
    void LogGameRestart();
    void LogGameExit();
    // Primary back end only.
    void LogCustomEvent(const std::string& eventName, const std::optional<CustomEventParameters>& parameters = {});
    void LogClimbingReward(bool accepted, const std::string& objectName);
    void LogPortalOpenReward(bool accepted, const std::string& objectName);
    void LogBonusReward(int jumps, int wins, bool accepted);
    void LogVideoAdsStarted(const std::string& adType, const std::string& placement, const std::string& result,
                            bool connection);
    void LogVideoAdsSuccess(const std::string& adType, const std::string& placement, const std::string& result,
                            bool connection);
    void LogLevelStart(int levelNumber, const std::string& levelName);
    void LogWinsCollected(int WinsCount, const std::string& skyscraper_name);
    void LogTutorial(int stepNumber, const std::string& stepName);
    void LogAdImpression(const std::string& adPlatform, const std::string& adSource, const std::string& adUnitName,
                         const std::string& adFormat, double value);
    void LogCharacterPurchased(const std::string& characterId, const std::string& characterName);
    void LogSaveComplete(const std::string& saveType, const std::string& saveName);
    void LogLoadComplete(const std::string& loadType, const std::string& loadName);
    void LogBossDefeated(const std::string& bossName, float battleTime = 0);
    void LogPlayerDeath(const std::string& saveCubeName, const Vec3& position);

    // Helpers for the advertisement requesters: "video_ads_started" with "start"
    // before a request, "video_ads_success" with "watched" or "failed" after it, the
    // connection taken from the device at the moment of the call.
    void LogAdRequested(const AdPlacement& placement);
    void LogAdOutcome(const AdPlacement& placement, bool watched);
    // Any network reachability right now.
    bool HasConnection() const;

    // Start times of timed activities, in seconds of game time; never cleared.
    std::unordered_map<std::string, float> _timeTrackers;

    // The text the primary back end receives for a value: integers in decimal,
    // floats in their shortest round-trip form, "True"/"False", strings unchanged.
    static std::string PrimaryText(const AnalyticsValue& value);

private:
    void Dispatch(const std::string& name, AnalyticsParams params, bool flush);
    float GameTime() const;
    float Elapsed(const std::string& key) const;
    AnalyticsSystem* System() const;
};

}  // namespace sky
