/*
 * Plays simulated advertisements through the real ads service and the built ad screen, and checks
 * what the player sees and can do at each moment. The fixture loads a world with audio, input, a
 * HUD, the service and the screen, and waits until a rewarded advertisement is ready. A test then
 * starts a request from the offer object, advances time along the countdown, and closes the page
 * by mouse, touch, key or code. Two counters record which action of the request ran, and
 * PlayerCanPlay tells whether the game was handed back.
 */
#include "monetization/AdScreen.h"

#include <gtest/gtest.h>

#include "audio/AudioManager.h"
#include "content/AdScreenBuilder.h"
#include "monetization/AdsManager.h"
#include "platform/ads/SimulatedAdsSdk.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/UiDump.h"
#include "player/PlayerInputManager.h"
#include "support/TestWorld.h"

namespace sky::test {
namespace {

// Carries no behaviour of its own; it only gives the requests a component to run their routines
// on, separate from the ads service.
class Offer : public Component {};

// The ad screen of the city over the simulated network's settings, with the
// managers the ads service talks to and a HUD for it to cover.
class AdScreenTest : public ::testing::Test {
protected:
    TestWorld w{0.1};
    AdsManager* ads = nullptr;
    AudioManager* audio = nullptr;
    PlayerInputManager* input = nullptr;
    Canvas* hud = nullptr;
    AdScreen* screen = nullptr;
    Offer* offer = nullptr;
    int completes = 0, fails = 0;

    // The network's mode and the screen size are set before the world loads, so the service and
    // the page start with them. The wait covers initialisation plus one load, with 0.2 s to spare.
    // A failed ASSERT here keeps the test body from running.
    void SetUp() override {
        ConfigureSimulatedAds(w.ads(), SimulatedAdsMode::Fill);
        w.ui().SetScreenSize({1080, 1920});
        w.Load([&](World& world) {
            audio = world.CreateObject("AudioManager")->AddComponent<AudioManager>();
            GameObject* h = world.CreateObject("HUD");
            h->tag = "GameCanvas";
            hud = h->AddComponent<Canvas>();
            input = h->AddComponent<PlayerInputManager>();
            ads = world.CreateObject("AdsManager")->AddComponent<AdsManager>();
            offer = world.CreateObject("Offer")->AddComponent<Offer>();
            screen = content::BuildAdScreen(world);
        });
        w.Advance(SimulatedAdsSdk::kInitializeLatency + SimulatedAdsSdk::kLoadLatency + 0.2);
        ASSERT_TRUE(ads->isInitialized);
        ASSERT_TRUE(w.ads().IsRewardedReady(ads->rewardedAdUnitId));
    }

    // StartRoutine runs the request up to its first wait before it returns, so a refusal is
    // already counted in fails on the next line of a test.
    void Rewarded() { offer->StartRoutine(ads->ShowRewardedAd([this] { ++completes; }, [this] { ++fails; })); }
    void Interstitial() {
        offer->StartRoutine(ads->ShowInterstitialAd([this] { ++completes; }, [this] { ++fails; }));
    }
    // Takes a path relative to the page, and the empty path stands for the page itself. The result
    // is null while that part does not exist, which tests use to check that the page or a button
    // is absent.
    GameObject* Part(const std::string& path) { return w.world().Find("AdScreen/Page/" + path); }
    std::string TextOf(const std::string& path) {
        GameObject* g = Part(path);
        Text* t = g ? g->GetComponent<Text>() : nullptr;
        return t ? t->displayText() : "<none>";
    }
    // Requires the close button to be on the page, because the result of Part is used without a
    // null check.
    Vec2 CloseButtonCentre() {
        return Part("CloseButton")->GetComponent<RectTransform>()->screenRect().center();
    }
    // True only when controls, audio and HUD are all back. A false result says that at least one
    // is held, so the HUD is also checked by itself where it matters.
    bool PlayerCanPlay() const { return input->controlsEnabled && !audio->isAudioPaused && hud->enabled(); }
};

TEST_F(AdScreenTest, ARewardedPageCountsDownOffersAnEarlyCloseThenGrantsTheReward) {
    Rewarded();
    w.Step();
    ASSERT_NE(Part(""), nullptr) << "the page is up in the frame the advertisement starts";
    EXPECT_TRUE(screen->isShowing);
    EXPECT_EQ(TextOf("Format"), "Rewarded advertisement");
    EXPECT_EQ(TextOf("Network"), "Sponsored by SimulatedNetwork");
    EXPECT_EQ(TextOf("Countdown"), "Reward in 5");
    EXPECT_EQ(Part("CloseButton"), nullptr) << "no close button at first";
    EXPECT_FALSE(hud->enabled()) << "the HUD is covered";
    EXPECT_FALSE(PlayerCanPlay());
    // An empty list means nothing can be clicked yet, neither on the page nor on the covered HUD.
    EXPECT_EQ(UiButtonsDumpSection(w.world()), nlohmann::ordered_json::array());

    w.Advance(SimulatedAdsSdk::kRewardedCloseAfterSeconds);
    ASSERT_NE(Part("CloseButton"), nullptr) << "the rewarded advertisement may be closed early";
    EXPECT_EQ(TextOf("Hint"), "Close now and there is no reward");
    EXPECT_EQ(UiButtonsDumpSection(w.world()), nlohmann::ordered_json::parse(R"(["AdScreen/Page/CloseButton"])"));

    // Together with the wait above this adds up to the whole countdown, and the Step at the start
    // puts it one frame past the end.
    w.Advance(SimulatedAdsSdk::kCountdownSeconds - SimulatedAdsSdk::kRewardedCloseAfterSeconds);
    EXPECT_EQ(completes, 1) << "the reward is granted when the countdown ends";
    ASSERT_NE(Part("RewardGranted"), nullptr);
    EXPECT_EQ(TextOf("RewardGranted"), "Reward granted");
    EXPECT_EQ(TextOf("Countdown"), "");
    EXPECT_EQ(TextOf("Hint"), "");
    w.Advance(3);
    EXPECT_TRUE(screen->isShowing) << "a watched rewarded advertisement waits for its close button";
    EXPECT_FALSE(PlayerCanPlay());

    // A mouse click on the close button, as the player makes it.
    w.input().SetMousePosition(CloseButtonCentre());
    // Press and release fall in different frames so that the interface sees a full click; the two
    // frames afterwards let the close reach the service.
    w.input().HoldMouseButton(0);
    w.Step();
    w.input().ReleaseMouseButton(0);
    w.Step(2);
    EXPECT_FALSE(screen->isShowing);
    EXPECT_EQ(Part(""), nullptr);
    EXPECT_TRUE(PlayerCanPlay()) << "controls, audio and the HUD come back when it has closed";
    // Closing after the reward must neither grant it again nor count as a failure.
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(fails, 0);
}

TEST_F(AdScreenTest, EscapeClosesOnlyWhenClosingIsAllowedAndEarlyGivesNoReward) {
    Rewarded();
    w.Advance(1.0);
    w.input().PressKey("escape");
    w.Step(2);
    EXPECT_TRUE(screen->isShowing) << "no close button yet: Escape does nothing";
    // Shows that the early key press was ignored and not kept for the moment when closing becomes
    // possible.
    EXPECT_EQ(screen->closePresses, 0);
    // With the 1.0 s and the two frames already played, this passes the point where closing is
    // allowed.
    w.Advance(SimulatedAdsSdk::kRewardedCloseAfterSeconds - 1.0);
    w.input().PressKey("escape");
    w.Step(3);
    EXPECT_FALSE(screen->isShowing);
    EXPECT_EQ(fails, 1) << "closed early";
    // Plays a further full countdown, long enough for a reward still scheduled to show up.
    w.Advance(SimulatedAdsSdk::kCountdownSeconds);
    EXPECT_EQ(completes, 0) << "and no reward ever comes";
    EXPECT_EQ(fails, 1);
    EXPECT_TRUE(PlayerCanPlay());
}

TEST_F(AdScreenTest, ATapOnTheCloseButtonClosesIt) {
    Rewarded();
    w.Advance(SimulatedAdsSdk::kCountdownSeconds + 0.2);
    ASSERT_EQ(completes, 1);
    // Read once before the touch, because the button is gone after closing; the same point for
    // begin and end makes it a tap.
    const Vec2 at = CloseButtonCentre();
    w.input().BeginTouch(0, at);
    w.Step();
    w.input().EndTouch(0, at);
    w.Step(2);
    EXPECT_FALSE(screen->isShowing);
    EXPECT_TRUE(PlayerCanPlay());
}

TEST_F(AdScreenTest, AnInterstitialClosesItselfWhenItsCountdownEnds) {
    Interstitial();
    w.Step();
    EXPECT_EQ(TextOf("Format"), "Advertisement");
    EXPECT_EQ(TextOf("Countdown"), "Ends in 5");
    EXPECT_EQ(Part("RewardGranted"), nullptr);
    EXPECT_FALSE(PlayerCanPlay());
    // Stops just short of the end, and the 0.6 s below crosses it. An interstitial has no close
    // button in between.
    w.Advance(SimulatedAdsSdk::kCountdownSeconds - 0.3);
    EXPECT_TRUE(screen->isShowing);
    EXPECT_EQ(Part("CloseButton"), nullptr);
    w.Advance(0.6);
    EXPECT_FALSE(screen->isShowing);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(PlayerCanPlay());
}

TEST_F(AdScreenTest, ThePageIsAboveEveryCanvasAndTakesEveryClick) {
    Rewarded();
    w.Step();
    const auto& order = w.ui().canvasesInOrder();
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.back()->gameObject().name, "AdScreen");
    // The point lies on the page away from its button, so the hit has to be the page itself, which
    // keeps the click from the canvases beneath.
    GameObject* hit = w.ui().Raycast({540, 300});
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->Path(), "AdScreen/Page");
}

TEST_F(AdScreenTest, TheErrorOverlayOfTheServiceIsWiredAndShowsWhyAnAdFailed) {
    ASSERT_NE(ads->errorOverlay.Get(), nullptr);
    EXPECT_EQ(ads->errorOverlay->Path(), "AdsError/Overlay");
    EXPECT_FALSE(ads->errorOverlay->activeSelf()) << "hidden until a failure";
    // This affects later loads only. The advertisement loaded in SetUp can still be shown, so the
    // first request succeeds and the second finds nothing ready.
    ConfigureSimulatedAds(w.ads(), SimulatedAdsMode::NoFill);
    Rewarded();  // uses up the loaded advertisement: the reload finds no fill
    w.Advance(SimulatedAdsSdk::kCountdownSeconds + 0.2);
    // A watched rewarded advertisement stays up until closed, so it is closed here to let the game
    // return before the second request.
    screen->Close();
    w.Advance(SimulatedAdsSdk::kLoadLatency + 0.2);
    ASSERT_FALSE(w.ads().IsRewardedReady(ads->rewardedAdUnitId));
    Rewarded();
    // The first request was watched to its reward and counted in completes, so this single failure
    // belongs to the second one.
    EXPECT_EQ(fails, 1);
    EXPECT_EQ(UiTextsDumpSection(w.world()).value("AdsError/Overlay/Message", ""), "Ad is not ready");
    EXPECT_EQ(UiButtonsDumpSection(w.world()), nlohmann::ordered_json::array())
        << "the notice takes no click and the HUD has no buttons here";
    w.Advance(AdsManager::kErrorOverlaySeconds + 0.1);
    EXPECT_FALSE(ads->errorOverlay->activeSelf());
    EXPECT_TRUE(PlayerCanPlay());
}

}  // namespace
}  // namespace sky::test
