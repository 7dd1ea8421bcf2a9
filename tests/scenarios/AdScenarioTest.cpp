// Every advertisement of the default city, with the simulated network filling,
// never filling and failing to display, played as a player plays it: walk (teleport)
// into the offer, click its answer, sit through the advertisement and close it with
// a click, a tap or Escape. Whatever happens, the player ends up able to play.
#include <gtest/gtest.h>

#include <algorithm>

#include "audio/AudioManager.h"
#include "core/GameManager.h"
#include "monetization/AdsManager.h"
#include "platform/ads/SimulatedAdsSdk.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiDump.h"
#include "player/PlayerInputManager.h"
#include "progression/OpenPortalBonusController.h"
#include "progression/PortalController.h"
#include "progression/RebirthBonusCollider.h"
#include "progression/RebirthController.h"
#include "progression/WinController.h"
#include "save/GameDeathController.h"
#include "save/GameSavePoint.h"
#include "scenarios/CityScenario.h"

namespace sky::test {
namespace {

// One row per behaviour of the network. The tests run the same steps for each row and let rewards
// pick the expected outcome, so a new mode needs only a row here.
struct Mode {
    const char* name;
    SimulatedAdsMode mode;
    bool rewards;  // the advertisement is watched to its reward
};
const Mode kModes[] = {
    {"fill", SimulatedAdsMode::Fill, true},
    {"nofill", SimulatedAdsMode::NoFill, false},
    {"fail", SimulatedAdsMode::Fail, false},
};

// How the advertisement is dismissed. It matters only in the fill mode, because the other modes
// never get as far as a close button.
enum class CloseBy { Click, Escape, Tap };

// The city with the network of the app's --ads switch, set up by the same function.
CityScenario::Options WithAds(SimulatedAdsMode mode) {
    // The network is configured before the city loads, so the ads manager meets it from its first
    // request. The mode is captured by value because the lambda runs after this function has
    // returned.
    CityScenario::Options o;
    o.beforeLoad = [mode](TestWorld& tw) { ConfigureSimulatedAds(tw.ads(), mode); };
    return o;
}

// Past the SDK's start-up and its first loads (or first failed loads).
void SettleAds(CityScenario& city) {
    // The two latencies follow one another, initialisation and then loading, and 0.3 s is slack
    // for frames. An offer answered earlier would meet an SDK that is not ready, and the fill mode
    // would then look like no fill.
    city.Advance(SimulatedAdsSdk::kInitializeLatency + SimulatedAdsSdk::kLoadLatency + 0.3);
    ASSERT_NE(AdsManager::Instance(), nullptr);
    ASSERT_TRUE(AdsManager::Instance()->isInitialized);
}

// Where the automation's teleport puts the player to walk into a trigger volume.
Vec3 TriggerCentre(GameObject& g) {
    // The box centre is in the object's local space, so it goes through the transform. An object
    // without a box gives its own origin.
    auto* box = g.GetComponent<BoxCollider>();
    return g.transform().TransformPoint(box ? box->center : Vec3(0));
}

// False as soon as one link is missing: no tagged object, no canvas on it, a disabled canvas or an
// inactive object.
bool HudDrawn(CityScenario& city) {
    GameObject* hud = city->FindWithTag("GameCanvas");
    Canvas* canvas = hud ? hud->GetComponent<Canvas>() : nullptr;
    return canvas && canvas->enabled() && hud->activeInHierarchy();
}

// Paused on behalf of an advertisement (the audio manager when the city has one).
bool Suspended() {
    // Either flag alone counts as suspended, so a false result means both are clear. The ads
    // manager is used without a null check, which relies on SettleAds having asserted that it
    // exists.
    AudioManager* audio = AudioManager::Instance();
    return AdsManager::Instance()->areGameControlsSuspended || (audio && audio->isAudioPaused);
}

// Compares whole entries, so the path must be given in full from its root.
bool ListsButton(CityScenario& city, const std::string& path) {
    const nlohmann::ordered_json buttons = UiButtonsDumpSection(city.world());
    return std::find(buttons.begin(), buttons.end(), path) != buttons.end();
}

// The advertisement the answer started, to its end.
void SitThroughTheAdvertisement(CityScenario& city, const Mode& m, CloseBy by) {
    // Looked for before any further step, so the message has to be up as soon as the answer has
    // been clicked. Only the no-fill mode promises this text; a failed display is held just to the
    // check below.
    if (m.mode == SimulatedAdsMode::NoFill) {
        EXPECT_TRUE(city.IsShown("AdsError/Overlay")) << "the player is told why nothing plays";
        EXPECT_EQ(city.TextOf("AdsError/Overlay/Message"), "Ad is not ready");
    }
    // The second of waiting gives a wrongly started advertisement time to appear. Returning here
    // leaves the caller to check that the player got the unrewarded outcome.
    if (!m.rewards) {
        city.Advance(1.0);
        EXPECT_FALSE(city.IsShown("AdScreen/Page")) << "no advertisement is shown";
        return;
    }
    ASSERT_TRUE(city.AdvanceUntil([&] { return city.IsShown("AdScreen/Page"); }, 1.0)) << "the ad screen opens";
    EXPECT_FALSE(city.CanPlay()) << "no controls behind the advertisement";
    EXPECT_FALSE(HudDrawn(city)) << "and no HUD";
    EXPECT_TRUE(Suspended()) << "and no sound";
    EXPECT_EQ(city.TextOf("AdScreen/Page/Format"), "Rewarded advertisement");
    // The reward comes when the countdown ends, with one second to spare. Granting it and closing
    // the page are separate moments, so the controls and the HUD are checked again between them.
    ASSERT_TRUE(city.AdvanceUntil([&] { return city.IsShown("AdScreen/Page/RewardGranted"); },
                                  SimulatedAdsSdk::kCountdownSeconds + 1));
    EXPECT_FALSE(city.CanPlay()) << "the reward does not hand the game back while the advertisement is up";
    EXPECT_FALSE(HudDrawn(city));
    EXPECT_TRUE(ListsButton(city, "AdScreen/Page/CloseButton")) << "the automation sees the close button";
    // Click and Tap report whether they hit the button, while the key press reports nothing. The
    // wait after the switch is what proves that Escape worked.
    switch (by) {
        case CloseBy::Click: ASSERT_TRUE(city.Click("AdScreen/Page/CloseButton")); break;
        case CloseBy::Tap: ASSERT_TRUE(city.Tap("AdScreen/Page/CloseButton")); break;
        case CloseBy::Escape: city.Press("escape"); break;
    }
    ASSERT_TRUE(city.AdvanceUntil([&] { return !city.IsShown("AdScreen/Page"); }, 0.5)) << "closed";
    // Lets the game act on the closed advertisement before the caller looks at the result.
    city.Step(2);
}

// Controls on, HUD drawn, sound on, and the player really moves.
void ExpectPlayable(CityScenario& city) {
    EXPECT_TRUE(city.CanPlay());
    EXPECT_TRUE(HudDrawn(city));
    EXPECT_FALSE(Suspended());
    EXPECT_FALSE(city.IsShown("AdScreen/Page"));
    // Flags alone could claim that the controls are on while the character is stuck, so half a
    // second of walking must cover more than 0.3 units.
    const Vec3 before = city.playerPosition();
    city.Hold("w", 0.5);
    EXPECT_GT(glm::length(city.playerPosition() - before), 0.3f) << "W moves the player";
}

TEST(AdScenario, KeepHeightAtAWinZone) {
    // Each mode gets a city of its own, so wins, heights and used offers from one run cannot
    // influence the next.
    for (const Mode& m : kModes) {
        SCOPED_TRACE(m.name);
        CityScenario city(WithAds(m.mode));
        SettleAds(city);
        auto zones = city->FindObjectsOfType<WinController>();
        ASSERT_FALSE(zones.empty());
        const float heightBefore = city.game()->MaxJumpHeight;
        // The height has to start well above its floor, or the drop expected without a reward
        // could not be seen.
        ASSERT_GT(heightBefore, 100);
        const int winsBefore = city.game()->Wins;
        city.Teleport(TriggerCentre(zones.front()->gameObject()));
        ASSERT_TRUE(city.AdvanceUntil([&] { return city.IsShown("HUD/KeepHeightOffer"); }, 3.0));
        // The win counts on entering the zone, before the offer is answered, so it does not depend
        // on the advertisement.
        EXPECT_GT(city.game()->Wins, winsBefore);
        ASSERT_TRUE(city.Click("HUD/KeepHeightOffer/YesButton"));
        SitThroughTheAdvertisement(city, m, CloseBy::Escape);
        EXPECT_FALSE(city.IsShown("HUD/KeepHeightOffer"));
        // At least, not equal, because the height may still grow while the player is moved about.
        if (m.rewards) EXPECT_GE(city.game()->MaxJumpHeight, heightBefore) << "the height is kept";
        else EXPECT_LT(city.game()->MaxJumpHeight, heightBefore) << "the height is reset";
        ExpectPlayable(city);
    }
}

TEST(AdScenario, PortalOfferOpensThePortalForAnAdvertisement) {
    for (const Mode& m : kModes) {
        SCOPED_TRACE(m.name);
        CityScenario city(WithAds(m.mode));
        SettleAds(city);
        auto* offer = city->FindObjectOfType<OpenPortalBonusController>();
        ASSERT_NE(offer, nullptr);
        PortalController* portal = offer->targetPortal.Get();
        ASSERT_NE(portal, nullptr);
        city.Teleport(TriggerCentre(offer->gameObject()));
        ASSERT_TRUE(city.AdvanceUntil([&] { return city.IsShown("PortalOffer/Panel"); }, 3.0));
        ASSERT_TRUE(city.Click("PortalOffer/Panel/YesButton"));
        SitThroughTheAdvertisement(city, m, CloseBy::Click);
        // The portal counts as used exactly when the reward was earned: true for fill, false for
        // the other two modes.
        EXPECT_EQ(portal->hasBeenUsed, m.rewards);
        ExpectPlayable(city);
    }
}

TEST(AdScenario, FreeRebirthForAnAdvertisement) {
    for (const Mode& m : kModes) {
        SCOPED_TRACE(m.name);
        CityScenario city(WithAds(m.mode));
        SettleAds(city);
        auto* panelTrigger = city->FindObjectOfType<RebirthBonusCollider>();
        ASSERT_NE(panelTrigger, nullptr);
        RebirthController* station = panelTrigger->rebirthController.Get();
        ASSERT_NE(station, nullptr);
        city.Teleport(TriggerCentre(panelTrigger->gameObject()));
        ASSERT_TRUE(city.AdvanceUntil([&] { return city.IsShown("HUD/RebirthPanel/FreeRebirthButton"); }, 3.0));
        ASSERT_TRUE(city.Click("HUD/RebirthPanel/FreeRebirthButton"));
        SitThroughTheAdvertisement(city, m, CloseBy::Escape);
        // The city is new, so the count starts at 0 and a single reward makes it 1.
        EXPECT_EQ(station->rebirthCount, m.rewards ? 1 : 0);
        ExpectPlayable(city);
    }
}

TEST(AdScenario, DeathSkipsAheadForAnAdvertisement) {
    for (const Mode& m : kModes) {
        SCOPED_TRACE(m.name);
        CityScenario city(WithAds(m.mode));
        SettleAds(city);
        // A checkpoint first: the cube by the start, once its grace after the start is over.
        auto cubes = city->FindObjectsOfType<GameSavePoint>();
        // Skipping ahead needs a second cube to go to.
        ASSERT_GE(cubes.size(), 2u);
        // The search order is not relied on: the front element is only a fallback, and the loop
        // replaces it with the cube of the wanted name.
        GameSavePoint* first = cubes.front();
        for (GameSavePoint* c : cubes)
            if (c->gameObject().name == "SaveCube (1)") first = c;
        // Waits out the whole grace on top of the time SettleAds took. A touch within it would
        // write no checkpoint, and the death would have nowhere to return to.
        city.Advance(first->initialCooldownAfterLoad);
        city.Teleport(TriggerCentre(first->gameObject()));
        city.Advance(0.5);
        // A capture, as a bot ends one.
        ASSERT_NE(GameDeathController::Instance(), nullptr);
        GameDeathController::Instance()->HandlePlayerDeath(false, false);
        ASSERT_TRUE(city.AdvanceUntil(
            [&] { return city.IsShown("DeathOverlay/Confirmation/ContinueButton"); }, 3.0));
        EXPECT_TRUE(ListsButton(city, "DeathOverlay/Confirmation/ContinueButton"));
        ASSERT_TRUE(city.Click("DeathOverlay/Confirmation/ContinueButton"));
        SitThroughTheAdvertisement(city, m, CloseBy::Tap);
        EXPECT_FALSE(city.IsShown("DeathOverlay"));
        // Read before ExpectPlayable, which walks the player away. Both outcomes are measured from
        // the same cube with a limit of 5: a player 1 unit from it is back at the checkpoint, one
        // 12 units away has moved on.
        const Vec3 at = city.playerPosition();
        const Vec3 cube = TriggerCentre(first->gameObject());
        if (m.rewards) EXPECT_GT(glm::length(at - cube), 5.0f) << "moved on to the next save point";
        else EXPECT_LT(glm::length(at - cube), 5.0f) << "back at the checkpoint";
        ExpectPlayable(city);
    }
}

}  // namespace
}  // namespace sky::test
