/*
 * Tests the offer to carry the player up a tower in return for an advertisement. Entering the
 * offer's area hides the HUD and opens a panel; either answer plays the advertisement, but only
 * yes followed by a watched one moves the player. Each test builds the scene, enters the area,
 * clicks a button, then steps the world so the advertisement's result can arrive. The outcome is
 * read from the player's position, the HUD, the panel, the log and the recorded analytics events.
 */
#include <gtest/gtest.h>

#include "ProgressionScene.h"
#include "content/GaugesBuilder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "progression/ClimbingBonusController.h"

namespace sky::test {
namespace {

class ClimbingOffer : public ::testing::Test {
protected:
    ProgressionScene s;
    ClimbingBonusController* offer = nullptr;
    inline static const Vec3 kRoof{20, 31, 0};

    // The offer is added inside the scene's build callback, so offer is null until Build has run.
    void Build(bool oneTime = false) {
        s.Build([&](ProgressionScene&, World& world) {
            offer = content::AddClimbingOffer(world, "Tower", Vec3(12, 0, 0), Vec3(4, 3, 3), kRoof, oneTime);
        });
    }
    // Searches the world anew, so a null result shows that the offer is gone; the stored offer
    // pointer cannot tell and must not be used after a one-time climb.
    ClimbingBonusController* Offer() { return s.w->FindObjectOfType<ClimbingBonusController>(true); }
    // Carried to the point above the tower's roof, and standing on the roof now.
    bool OnTheRoof() {
        const Vec3 p = s.player->transform().position();
        return glm::length(Vec2(p.x - kRoof.x, p.z - kRoof.z)) < 0.05f && p.y > ProgressionScene::kTowerHeight - 0.1f;
    }
    bool PanelShown() { return offer->confirmationOverlay->activeSelf(); }
    // Despite the event's name, its result parameter also reports failures, so the list holds
    // "watched" or "failed" in the order they were sent.
    std::vector<std::string> Outcomes() {
        std::vector<std::string> out;
        for (auto& e : s.Events("video_ads_success")) out.push_back(ProgressionScene::Param(e, "result"));
        return out;
    }
};

TEST_F(ClimbingOffer, YesAndAWatchedAdvertisementCarryThePlayerUpWithTheHudBack) {
    Build();
    s.Enter(*offer);
    EXPECT_TRUE(PanelShown());
    EXPECT_FALSE(s.hud->activeSelf());
    EXPECT_TRUE(s.input->controlsEnabled) << "the controls stay on";
    EXPECT_EQ(offer->confirmationText->text, ClimbingBonusController::kQuestion);
    ASSERT_TRUE(offer->yesButton->Click());
    s.w.Step(5);
    EXPECT_TRUE(OnTheRoof());
    EXPECT_TRUE(s.hud->activeSelf());
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(Outcomes(), std::vector<std::string>{"watched"});
    auto answers = s.Events("reward_climbing_used");
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(ProgressionScene::Param(answers[0], "object_name"), "ClimbingOffer_Tower");
    EXPECT_NE(Offer(), nullptr) << "not a one-time offer";
}

TEST_F(ClimbingOffer, NoPlaysTheAdvertisementAllTheSameButOnlyTheHudComesBack) {
    Build();
    const Vec3 before = s.player->transform().position();
    s.Enter(*offer);
    ASSERT_TRUE(offer->noButton->Click());
    s.w.Step(5);
    EXPECT_EQ(Outcomes(), std::vector<std::string>{"watched"}) << "an advertisement was requested and watched";
    // The roof is tens of metres up, so half a metre allows for the player settling on the ground
    // without hiding a climb.
    EXPECT_LT(s.player->transform().position().y, before.y + 0.5f) << "no climb";
    EXPECT_TRUE(s.hud->activeSelf());
}

TEST_F(ClimbingOffer, LeavingWithThePanelOpenClosesItAndEnteringAgainBindsTheButtonsOnce) {
    Build();
    s.Enter(*offer);
    s.w.Step();
    s.Leave(*offer);
    EXPECT_FALSE(PanelShown());
    EXPECT_FALSE(offer->adInProgress);
    EXPECT_TRUE(s.hud->activeSelf());
    // Leaving must unbind the buttons. Otherwise the next entry would raise the count to 2 and one
    // click would be answered twice.
    EXPECT_EQ(offer->yesButton->onClick.ListenerCount(), 0u);
    s.Enter(*offer);
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(offer->yesButton->onClick.ListenerCount(), 1u);
    EXPECT_EQ(offer->noButton->onClick.ListenerCount(), 1u);
}

TEST_F(ClimbingOffer, AFailedAdvertisementAfterYesLeavesThePlayerAndTheOffer) {
    // The advertisement reports its failure twice; the log line and the event must still appear
    // once each.
    s.ScriptRewarded(AdOutcome::FailTwice);
    Build(true);
    const Vec3 before = s.player->transform().position();
    s.Enter(*offer);
    ASSERT_TRUE(offer->yesButton->Click());
    s.w.Step(5);
    EXPECT_LT(glm::length(s.player->transform().position() - before), 1.0f);
    EXPECT_TRUE(s.hud->activeSelf());
    EXPECT_EQ(s.w.log().Count("ClimbingBonusController: Ошибка показа рекламы (failed)"), 1) << "a repeat counts once";
    EXPECT_EQ(Outcomes(), std::vector<std::string>{"failed"});
    // Even a one-time offer survives a failure, because the climb is what uses it up.
    EXPECT_NE(Offer(), nullptr);
    EXPECT_FALSE(offer->adInProgress);
}

TEST_F(ClimbingOffer, AOneTimeOfferGoesAfterItsClimb) {
    Build(true);
    s.Enter(*offer);
    ASSERT_TRUE(offer->yesButton->Click());
    s.w.Step(5);
    EXPECT_TRUE(OnTheRoof());
    // Looked up through Offer(), since the offer pointer refers to a removed component by now.
    EXPECT_EQ(Offer(), nullptr);
}

TEST_F(ClimbingOffer, WithoutItsPanelItLogsAndNeverAsks) {
    s.Build([&](ProgressionScene&, World& world) {
        offer = content::AddClimbingOffer(world, "Tower", Vec3(12, 0, 0), Vec3(4, 3, 3), kRoof);
        // The links are cleared while the scene is still being built, so the controller's own
        // startup check finds them missing. The panel links and the teleport point are reported in
        // separate messages.
        offer->noButton = {};
        offer->climbingTeleportLocation = {};
    });
    EXPECT_TRUE(s.w.log().Contains(LogLevel::Error, "ClimbingBonusController: Не все ссылки назначены!"));
    EXPECT_TRUE(s.w.log().Contains(LogLevel::Error, "ClimbingBonusController: climbingTeleportLocation"));
    s.Enter(*offer);
    EXPECT_FALSE(offer->adInProgress);
    EXPECT_TRUE(s.hud->activeSelf());
}

}  // namespace
}  // namespace sky::test
