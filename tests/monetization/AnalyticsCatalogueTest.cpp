// Every operation of the analytics service against the event it must produce: name,
// keys in order, the value type the secondary back end receives, the text the
// primary one receives, and whether the secondary buffer is sent.
#include <gtest/gtest.h>

#include <functional>

#include "monetization/AnalyticsManager.h"
#include "platform/analytics/RecordingPrimaryAnalyticsBackend.h"
#include "platform/device/Device.h"
#include "platform/analytics/RecordingSecondaryAnalyticsBackend.h"
#include "support/TestWorld.h"

using namespace sky;

namespace {

// One expected parameter. The key is shared by both back ends, while the form of the value
// differs: LogGameReady(1.25f) must reach the secondary as a float and the primary as the string
// 1.25.
struct Expected {
    std::string key;
    std::string type;  // as the secondary back end receives it
    std::string text;  // as the primary back end receives it
};

// One operation with fixed arguments and the single event it must produce. To cover a new
// operation, add a row; the test loop needs no change.
struct Row {
    // Used only as the trace label of a failure; nothing is looked up by it.
    const char* operation;
    // Wraps the call with its arguments, so operations with different signatures fit in one table.
    // The manager comes from a world made for that row.
    std::function<void(AnalyticsManager&)> call;
    const char* event;
    // Compared index by index, so the order of the entries is part of the expectation. An empty
    // list, as for LogGameRestart, demands an event without parameters.
    std::vector<Expected> params;
    // True demands exactly one flush and that it be the last call; false demands that there be
    // none.
    bool flush;
};

// The table is built once, on the first call, and handed out by reference. The event name does not
// identify a row: wins_bonus_collected appears twice, with different keys and a different flush.
// Durations such as completion_time and battle_time are 0 because no row starts a timer and no
// frame is stepped. The texts also fix the number format: 0.0001f stays 0.0001, while 1e-6f turns
// into 1E-06. Booleans become True and False, or the words accepted and declined where the key is
// status.
const std::vector<Row>& Catalogue() {
    static const std::vector<Row> rows = {
        {"LogGameReady", [](AnalyticsManager& a) { a.LogGameReady(1.25f); }, "game_ready",
         {{"load_time_seconds", "float", "1.25"}}, false},
        {"LogCharacterSelected", [](AnalyticsManager& a) { a.LogCharacterSelected("Model2", "Nova"); },
         "character_selected",
         {{"character_id", "string", "Model2"}, {"character_name", "string", "Nova"}, {"selection_time", "float", "0"}},
         true},
        {"LogNameChanged", [](AnalyticsManager& a) { a.LogNameChanged("Ёжик"); }, "name_changed",
         {{"new_name", "string", "Ёжик"}}, false},
        {"LogTutorialStepComplete", [](AnalyticsManager& a) { a.LogTutorialStepComplete(4); },
         "tutorial_step_complete", {{"step_index", "int", "4"}, {"completion_time", "float", "0"}}, false},
        {"LogJumpsBonus", [](AnalyticsManager& a) { a.LogJumpsBonus(1); }, "jumps_bonus_collected",
         {{"jumps", "int", "1"}}, false},
        {"LogWinsBonus", [](AnalyticsManager& a) { a.LogWinsBonus(5); }, "wins_bonus_collected",
         {{"wins", "int", "5"}}, false},
        {"LogPetObtained", [](AnalyticsManager& a) { a.LogPetObtained("Dragon"); }, "pet_obtained",
         {{"pet_name", "string", "Dragon"}}, false},
        {"LogWheelSpin", [](AnalyticsManager& a) { a.LogWheelSpin("Wins", "100"); }, "wheel_spin",
         {{"prize_type", "string", "Wins"}, {"prize_value", "string", "100"}}, false},
        {"LogCustomization", [](AnalyticsManager& a) { a.LogCustomization({{"Hats", "Cap"}, {"Shoes", "Boots"}}); },
         "player_customization", {{"Hats", "string", "Cap"}, {"Shoes", "string", "Boots"}}, false},
        {"LogVolumeChanged", [](AnalyticsManager& a) { a.LogVolumeChanged(0.75f, 0.0001f); }, "volume_changed",
         {{"music_volume", "float", "0.75"}, {"sfx_volume", "float", "0.0001"}}, false},
        {"LogSettingsChanged", [](AnalyticsManager& a) { a.LogSettingsChanged("sensitivity", 1.1f); },
         "settings_changed", {{"setting", "string", "sensitivity"}, {"value", "float", "1.1"}}, false},
        {"LogGameRestart", [](AnalyticsManager& a) { a.LogGameRestart(); }, "game_restart", {}, false},
        {"LogGameExit", [](AnalyticsManager& a) { a.LogGameExit(); }, "game_exit", {}, false},
        {"LogClimbingReward", [](AnalyticsManager& a) { a.LogClimbingReward(false, "ClimbOffer"); },
         "reward_climbing_used", {{"status", "string", "declined"}, {"object_name", "string", "ClimbOffer"}}, false},
        {"LogPortalOpenReward", [](AnalyticsManager& a) { a.LogPortalOpenReward(true, "Portal 2"); },
         "reward_open_portal_used", {{"status", "string", "accepted"}, {"object_name", "string", "Portal 2"}}, false},
        {"LogBonusReward", [](AnalyticsManager& a) { a.LogBonusReward(2, 30, true); }, "bonus_reward_used",
         {{"jumps", "int", "2"}, {"wins", "int", "30"}, {"status", "string", "accepted"}}, false},
        {"LogVideoAdsStarted",
         [](AnalyticsManager& a) { a.LogVideoAdsStarted("rewarded", "ad_rev_wins", "start", false); },
         "video_ads_started",
         {{"ad_type", "string", "rewarded"},
          {"placement", "string", "ad_rev_wins"},
          {"result", "string", "start"},
          {"connection", "bool", "False"}},
         false},
        {"LogVideoAdsSuccess",
         [](AnalyticsManager& a) { a.LogVideoAdsSuccess("interstitial", "ad_inter", "watched", true); },
         "video_ads_success",
         {{"ad_type", "string", "interstitial"},
          {"placement", "string", "ad_inter"},
          {"result", "string", "watched"},
          {"connection", "bool", "True"}},
         false},
        {"LogLevelStart", [](AnalyticsManager& a) { a.LogLevelStart(0, "First_Level"); }, "level_start",
         {{"level_number", "int", "0"}, {"level_name", "string", "First_Level"}}, true},
        {"LogWinsCollected", [](AnalyticsManager& a) { a.LogWinsCollected(5, "Tower"); }, "wins_bonus_collected",
         {{"Wins_count", "int", "5"}, {"skyscraper_name", "string", "Tower"}}, true},
        {"LogTutorial", [](AnalyticsManager& a) { a.LogTutorial(0, "Jump!"); }, "tutorial",
         {{"step_number", "int", "0"}, {"step_name", "string", "Jump!"}}, true},
        {"LogCharacterPurchased", [](AnalyticsManager& a) { a.LogCharacterPurchased("Model2", "Nova"); },
         "character_purchased", {{"character_id", "string", "Model2"}, {"character_name", "string", "Nova"}}, true},
        {"LogSaveComplete", [](AnalyticsManager& a) { a.LogSaveComplete("full_save", "gamesave.json"); },
         "save_complete", {{"save_type", "string", "full_save"}, {"save_name", "string", "gamesave.json"}}, true},
        {"LogLoadComplete", [](AnalyticsManager& a) { a.LogLoadComplete("checkpoint", "Unknown"); },
         "load_complete", {{"load_type", "string", "checkpoint"}, {"load_name", "string", "Unknown"}}, true},
        {"LogBossDefeated", [](AnalyticsManager& a) { a.LogBossDefeated("FlyingBoss"); }, "boss_defeated",
         {{"boss_name", "string", "FlyingBoss"}, {"battle_time", "float", "0"}}, true},
        {"LogPlayerDeath", [](AnalyticsManager& a) { a.LogPlayerDeath("SaveCube (3)", Vec3(1.5f, -2, 1e-6f)); },
         "player_death",
         {{"save_cube_name", "string", "SaveCube (3)"},
          {"position_x", "float", "1.5"},
          {"position_y", "float", "-2"},
          {"position_z", "float", "1E-06"}},
         true},
    };
    return rows;
}

// A plain struct and not a gtest fixture, so that a loop can make a new one for each row. The
// other members are initialised from w, so w must be declared first.
struct AnalyticsWorld {
    test::TestWorld w;
    AnalyticsManager* analytics = w->CreateObject("Analytics")->AddComponent<AnalyticsManager>();
    RecordingPrimaryAnalyticsBackend& primary = w.primaryAnalytics();
    RecordingSecondaryAnalyticsBackend& secondary = w.secondaryAnalytics();
};

}  // namespace

// Makes each call in a world of its own and compares what the two recording back ends hold. Names,
// keys and parameter counts are checked on both sides. The value itself is checked only as the
// primary's text; on the secondary side only its type is.
TEST(AnalyticsCatalogue, EachOperationSendsItsEventToBothBackEnds) {
    for (const Row& row : Catalogue()) {
        SCOPED_TRACE(row.operation);
        // A world shared between rows would carry over earlier events and flushes, and the checks
        // for exactly one event would fail from the second row on.
        AnalyticsWorld f;
        row.call(*f.analytics);

        // Fatal, because the next line indexes the first event.
        ASSERT_EQ(f.primary.events.size(), 1u);
        const auto& p = f.primary.events[0];
        EXPECT_EQ(p.name, row.event);
        // Fatal as well: the loop below indexes both lists by the row's length, so unequal lengths
        // must stop the test here.
        ASSERT_EQ(p.params.size(), row.params.size());
        for (size_t i = 0; i < row.params.size(); ++i) {
            EXPECT_EQ(p.params[i].key, row.params[i].key);
            // In the catalogue every value reaches the primary as text, numbers and booleans
            // included. The check has to be fatal, because std::get throws when the variant holds
            // another type.
            ASSERT_TRUE(std::holds_alternative<std::string>(p.params[i].value)) << p.params[i].key;
            EXPECT_EQ(std::get<std::string>(p.params[i].value), row.params[i].text);
        }

        // Events() leaves flushes out, so the size is 1 even for rows that flush, where the raw
        // call list holds two entries.
        auto events = f.secondary.Events();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].name, row.event);
        ASSERT_EQ(events[0].params.size(), row.params.size());
        for (size_t i = 0; i < row.params.size(); ++i) {
            EXPECT_EQ(events[0].params[i].key, row.params[i].key);
            // Tells apart values that look the same as text: the 0 of level_number must be an int,
            // the 0 of battle_time a float.
            EXPECT_EQ(AnalyticsTypeName(events[0].params[i].value), row.params[i].type) << row.params[i].key;
        }
        // The send of the buffer follows its event, never precedes it.
        EXPECT_EQ(f.secondary.FlushCount(), row.flush ? 1 : 0);
        // The count above cannot show the order; the position at the end of the call list does.
        if (row.flush) {
            EXPECT_TRUE(f.secondary.calls.back().isFlush);
        }
    }
}

// Kept out of the catalogue because the catalogue demands text for the primary, while here the
// revenue stays a double on both sides. The currency is not an argument of the call, yet the event
// must carry it.
TEST(AnalyticsCatalogue, AdImpressionIsTypedOnBothSidesAndFlushes) {
    AnalyticsWorld f;
    f.analytics->LogAdImpression("simulated_ads", "TestNetwork", "00000000000000c1", "REWARDED", 0.0125);
    ASSERT_EQ(f.primary.events.size(), 1u);
    // One list serves both back ends, which is how the test shows that they receive the same
    // types. The literals are wrapped in std::string so that the variant is sure to hold text.
    AnalyticsParams expected{{"ad_platform", std::string("simulated_ads")},
                             {"ad_source", std::string("TestNetwork")},
                             {"ad_unit_name", std::string("00000000000000c1")},
                             {"ad_format", std::string("REWARDED")},
                             {"currency", std::string("USD")},
                             {"value", 0.0125}};
    EXPECT_EQ(f.primary.events[0].name, "ad_impression");
    EXPECT_EQ(f.primary.events[0].params, expected);
    // Two calls in a fixed order: the event at index 0, then the flush at index 1.
    ASSERT_EQ(f.secondary.calls.size(), 2u);
    EXPECT_EQ(f.secondary.calls[0].event.params, expected);
    EXPECT_TRUE(f.secondary.calls[1].isFlush);
}

// The two Start calls only note a time for a later report, and LogHeightBonus sends nothing
// despite its prefix. An empty call list on the secondary side rules out a stray flush as well as
// an event.
TEST(AnalyticsCatalogue, OperationsWithoutAnEventReportNothing) {
    AnalyticsWorld f;
    f.analytics->LogHeightBonus(500);
    f.analytics->StartCharacterSelection();
    f.analytics->StartTutorialStep(2);
    EXPECT_TRUE(f.primary.events.empty());
    EXPECT_TRUE(f.secondary.calls.empty());
}

// For each placement, reports a request and then a failed outcome, and checks the type, the name
// and the connection flag of both events. The type is not passed by the caller, so it has to
// follow from the placement.
TEST(AnalyticsCatalogue, PlacementsCarryTheirAdTypeAndTheDeviceConnection) {
    struct Case {
        AdPlacement placement;
        const char* name;
        const char* type;
    };
    // Only kInter is an interstitial; the other eleven are rewarded. A new placement needs a row
    // here to be covered.
    const Case cases[] = {
        {ad_placement::kInter, "ad_inter", "interstitial"},
        {ad_placement::kRevWins, "ad_rev_wins", "rewarded"},
        {ad_placement::kRevRebirth, "ad_rev_rebirth", "rewarded"},
        {ad_placement::kRevPortal, "ad_rev_portal", "rewarded"},
        {ad_placement::kRevClimbing, "ad_rev_climbing", "rewarded"},
        {ad_placement::kRevPackBonusHeight, "ad_rev_pack_bonus_height", "rewarded"},
        {ad_placement::kRevPackBonusJumps, "ad_rev_pack_bonus_jumps", "rewarded"},
        {ad_placement::kRevPackBonusWins, "ad_rev_pack_bonus_wins", "rewarded"},
        {ad_placement::kRevPackBonusJumpsPlusWins, "ad_rev_pack_bonus_jumps_plus_wins", "rewarded"},
        {ad_placement::kRevSpin, "ad_rev_spin", "rewarded"},
        {ad_placement::kRevPetFree, "ad_rev_pet_free", "rewarded"},
        {ad_placement::kRevSaveSkinShop, "ad_rev_save_skin_shop", "rewarded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnalyticsWorld f;
        // The network state changes between the two reports, so a value cached at the first one
        // would be caught: the first event must say false, the second true.
        f.w->GetSystem<Device>()->SetReachability(NetworkReachability::NotReachable);
        f.analytics->LogAdRequested(c.placement);
        f.w->GetSystem<Device>()->SetReachability(NetworkReachability::ViaCarrier);
        // False makes the result failed, but the event is still named video_ads_success. Whoever
        // reads the events has to look at the result, not at the name.
        f.analytics->LogAdOutcome(c.placement, false);
        auto events = f.secondary.Events();
        ASSERT_EQ(events.size(), 2u);
        AnalyticsParams started{{"ad_type", std::string(c.type)},
                                {"placement", std::string(c.name)},
                                {"result", std::string("start")},
                                {"connection", false}};
        AnalyticsParams failed{{"ad_type", std::string(c.type)},
                               {"placement", std::string(c.name)},
                               {"result", std::string("failed")},
                               {"connection", true}};
        EXPECT_EQ(events[0].name, "video_ads_started");
        EXPECT_EQ(events[0].params, started);
        EXPECT_EQ(events[1].name, "video_ads_success");
        EXPECT_EQ(events[1].params, failed);
    }
}
