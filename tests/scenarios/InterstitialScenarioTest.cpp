// Interstitials in the default city with the simulated network filling, never filling
// and failing to display: an ad zone past the cooldown counts down and hands the game
// back, and the death flow's "Respawn" is never kept behind an advertisement that does
// not come.
#include <gtest/gtest.h>

#include "content/GuidanceBuilder.h"
#include "monetization/AdsManager.h"
#include "monetization/InterstitialAdsManager.h"
#include "platform/ads/SimulatedAdsSdk.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/UISystem.h"
#include "save/GameDeathController.h"
#include "save/GameSaveManager.h"
#include "scenarios/CityScenario.h"

namespace sky::test {
namespace {

// One way for the simulated network to behave, with whether an advertisement page is expected to
// appear. The name labels failures through SCOPED_TRACE.
struct InterstitialMode {
    const char* name;
    SimulatedAdsMode mode;
    bool shows;
};
const InterstitialMode kInterstitialModes[] = {
    {"fill", SimulatedAdsMode::Fill, true},
    {"nofill", SimulatedAdsMode::NoFill, false},
    {"fail", SimulatedAdsMode::Fail, false},
};

CityScenario::Options WithInterstitialAds(SimulatedAdsMode mode) {
    CityScenario::Options o;
    // The mode is captured by value because the hook is kept in the options and runs at launch,
    // after this function has returned. Being set before the city loads, it applies from the first
    // ad request.
    o.beforeLoad = [mode](TestWorld& tw) { ConfigureSimulatedAds(tw.ads(), mode); };
    return o;
}

// The manager is looked up on every call and must not be kept across loop passes, because each
// pass builds a new city. EXPECT is used since a fatal assertion can't stand in a function that
// returns a value.
InterstitialAdsManager& Pacing() {
    InterstitialAdsManager* p = InterstitialAdsManager::Instance();
    EXPECT_NE(p, nullptr);
    return *p;
}

// Control counts as returned only if a held key really moves the player, not just because the
// flags say so. The wait allows 8 s, enough for a shown page to run out.
void PlayableAgain(CityScenario& city) {
    EXPECT_TRUE(city.AdvanceUntil([&] { return city.CanPlay() && !city.IsShown("AdScreen/Page"); }, 8));
    EXPECT_FALSE(city.IsShown("InterstitialCountdown/Panel"));
    const Vec3 before = city.playerPosition();
    city.Hold("w", 0.5);
    EXPECT_GT(glm::length(city.playerPosition() - before), 0.3f) << "W moves the player";
}

TEST(InterstitialScenario, AnAdZoneCountsDownShowsAndGivesControlBack) {
    for (const InterstitialMode& m : kInterstitialModes) {
        SCOPED_TRACE(m.name);
        CityScenario city(WithInterstitialAds(m.mode));
        // One second past the cooldown, so that the zone is free to start an interstitial as soon
        // as the player enters.
        city.Advance(Pacing().interstitialCooldown + 1);
        ASSERT_FALSE(content::DefaultAdZones().empty());
        city.Teleport(content::DefaultAdZones()[0] + Vec3(0, -1, 0));
        city.Step(2);
        EXPECT_FALSE(city.IsShown("InterstitialCountdown/Panel")) << "not at once";
        const UISystem* ui = city->GetSystem<UISystem>();
        EXPECT_TRUE(ui && !ui->shownModal()) << "the zone opens nothing else";
        EXPECT_TRUE(city.CanPlay());
        ASSERT_TRUE(city.AdvanceUntil([&] { return city.IsShown("InterstitialCountdown/Panel"); }, 2.5));
        EXPECT_EQ(city.TextOf("InterstitialCountdown/Panel/Text"), "Ad in: 2");
        // The wait starts on the frame where the panel first showed 2, so 1.1 s crosses exactly
        // one change of the number.
        city.Advance(1.1);
        EXPECT_EQ(city.TextOf("InterstitialCountdown/Panel/Text"), "Ad in: 1");
        if (m.shows) {
            ASSERT_TRUE(city.AdvanceUntil([&] { return city.IsShown("AdScreen/Page"); }, 1.5));
            EXPECT_FALSE(city.CanPlay());
        } else {
            // About a second of the countdown is left, followed by the longest wait for an
            // advertisement. After both, no page may have appeared.
            city.Advance(1.0 + Pacing().maxAdWaitSeconds);
            EXPECT_FALSE(city.IsShown("AdScreen/Page"));
        }
        PlayableAgain(city);
        EXPECT_FALSE(Pacing().isShowingAd);
        EXPECT_GT(Pacing().GetTimeUntilNextAd(), 40) << "the cooldown restarted";
    }
}

TEST(InterstitialScenario, RespawnAfterADeathComesPromptlyWhateverTheNetwork) {
    for (const InterstitialMode& m : kInterstitialModes) {
        SCOPED_TRACE(m.name);
        CityScenario city(WithInterstitialAds(m.mode));
        city.TouchFirstSaveCube();
        // A fatal failure inside TouchFirstSaveCube ends only that method, so the test has to stop
        // itself here.
        if (HasFatalFailure()) return;
        // The cooldown must have run out, or the respawn would have no interstitial due and the
        // countdown awaited below would not appear.
        city.Advance(Pacing().interstitialCooldown);
        GameDeathController::Instance()->HandlePlayerDeath(false, false);
        ASSERT_TRUE(city.AdvanceUntil([&] { return city.IsShown("RespawnButton"); }, 4));
        ASSERT_TRUE(city.Click("RespawnButton"));
        ASSERT_TRUE(city.AdvanceUntil([&] { return city.IsShown("InterstitialCountdown/Panel"); }, 0.5))
            << "the countdown shows over the death overlay";
        // Countdown, then the advertisement (5 s) or at most a second's wait for one.
        const double bound = Pacing().countdownDuration + (m.shows ? SimulatedAdsSdk::kCountdownSeconds + 1.5
                                                                   : Pacing().maxAdWaitSeconds + 0.5);
        // For a filled ad the bound is the countdown plus the ad's 5 s and 1.5 s of slack, so 6.5
        // s beyond the countdown. The other modes get the maximum ad wait and half a second.
        EXPECT_TRUE(city.AdvanceUntil([&] { return !city.IsShown("DeathOverlay") && city.CanPlay(); }, bound))
            << "control back within " << bound << " s";
        PlayableAgain(city);
    }
}

}  // namespace
}  // namespace sky::test
