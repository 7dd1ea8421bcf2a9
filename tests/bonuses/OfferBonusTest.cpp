// Offer bonuses: their words, the advertisement kind granting once on a watched
// advertisement only, the purchase kind after its shop panel, one open offer per kind.
#include <gtest/gtest.h>

#include "bonuses/BonusOfferTexts.h"
#include "bonuses/BonusReward.h"
#include "bonuses/InAppBonus.h"
#include "content/BonusBuilder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "progression/ProgressionScene.h"

namespace sky::test {
namespace {

// Each row puts the same amounts through the text builders. Jumps and wins together select the
// long form with city and portal, while a single amount gives a bare "+ n" as the package text.
// PurchaseQuestion takes no height. With all three amounts at zero, Placement still gives a name,
// the one used for wins.
TEST(OfferTexts, PackagesQuestionsAndPlacementsFollowWhatTheOfferHolds) {
    struct Case {
        int jumps, wins;
        float height;
        const char *package, *adQuestion, *purchaseQuestion, *placement;
    };
    // In the long form wins come before jumps although the arguments go jumps first: {3, 50, 0}
    // reads 50 wins, then 3 jumps.
    const Case cases[] = {
        {3, 50, 0, "+ 50 wins\n + 3 jumps\n Finish city\n Open portal",
         "Do you want to add 50 wins + 3 jumps\n to finish city and open portal for viewing ads?",
         "Do you want to buy 50 wins + 3 jumps?", "ad_rev_pack_bonus_jumps_plus_wins"},
        {2, 0, 0, "+ 2", "Do you want to add 2 jumps for viewing ads?", "Do you want to buy 2 jumps?",
         "ad_rev_pack_bonus_jumps"},
        {0, 7, 0, "+ 7", "Do you want to add 7 wins for viewing ads?", "Do you want to buy 7 wins?",
         "ad_rev_pack_bonus_wins"},
        {0, 0, 2.5f, "+ 2.5", "Do you want to add 2.5m height for viewing ads?", "", "ad_rev_pack_bonus_height"},
        {0, 0, 0, "", "", "", "ad_rev_pack_bonus_wins"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.package);
        EXPECT_EQ(offertext::Package(c.jumps, c.wins, c.height), c.package);
        EXPECT_EQ(offertext::AdQuestion(c.jumps, c.wins, c.height), c.adQuestion);
        EXPECT_EQ(offertext::PurchaseQuestion(c.jumps, c.wins), c.purchaseQuestion);
        // Both sides are C strings, so EXPECT_STREQ compares their characters where EXPECT_EQ
        // would compare addresses.
        EXPECT_STREQ(offertext::Placement(c.jumps, c.wins, c.height).placement, c.placement);
    }
}

// A progression scene with two advertisement offers and one purchase offer. The pointers are null
// until Build has run, and they merely refer to objects of the world: destroying an object or
// loading another scene leaves them stale.
struct OfferScene {
    ProgressionScene s;
    BonusReward* pack = nullptr;
    BonusReward* height = nullptr;
    InAppBonus* shop = nullptr;

    void Build() {
        s.Build([&](ProgressionScene&, World& world) {
            // The amounts go wins, jumps, height here, while offertext takes jumps first: 5, 2, 0
            // shows as "+ 5 wins" and "+ 2 jumps".
            pack = content::AddBonusReward(world, "Pack", Vec3(10, 0, 10), 5, 2, 0);
            height = content::AddBonusReward(world, "Height", Vec3(20, 0, 10), 0, 0, 2.5f);
            shop = content::AddInAppBonus(world, "Shop", Vec3(-10, 0, 10), 4, 3);
        });
        s.w.Step();
    }
    bool PanelOpen(const OfferBonus<BonusReward>& o) { return o.confirmationOverlay->activeSelf(); }
};

TEST(BonusReward, AWatchedAdvertisementGrantsThePackageOnceAndGivesTheHudBack) {
    OfferScene o;
    o.Build();
    EXPECT_EQ(o.pack->rewardText->text, "+ 5 wins\n + 2 jumps\n Finish city\n Open portal");
    // The starting jump limit belongs to the scene, so the grant is measured as a difference from
    // it; Wins starts at 0 and is compared directly.
    const int jumps = o.s.gm->MaxJumpCount;
    o.s.Enter(*o.pack);
    EXPECT_FALSE(o.s.hud->activeSelf());
    EXPECT_TRUE(o.PanelOpen(*o.pack));
    EXPECT_TRUE(BonusReward::adInProgress);
    ASSERT_TRUE(o.pack->yesButton->Click());
    o.s.w.Step(5);
    EXPECT_EQ(o.s.gm->Wins, 5);
    EXPECT_EQ(o.s.gm->MaxJumpCount, jumps + 2);
    EXPECT_TRUE(o.s.hud->activeSelf());
    EXPECT_TRUE(o.s.input->controlsEnabled);
    EXPECT_FALSE(BonusReward::adInProgress);
    EXPECT_EQ(o.s.audio->lastUISound, "RewardBonus");
    auto started = o.s.Events("video_ads_started");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(ProgressionScene::Param(started[0], "placement"), "ad_rev_pack_bonus_jumps_plus_wins");
    auto used = o.s.Events("bonus_reward_used");
    ASSERT_EQ(used.size(), 1u);
    EXPECT_EQ(ProgressionScene::Param(used[0], "status"), "accepted");
    // Three more seconds give a repeated reward time to show: a second grant would make Wins 10.
    o.s.w.Advance(3);
    EXPECT_EQ(o.s.gm->Wins, 5) << "granted once";
}

struct FailCase {
    AdOutcome outcome;
    const char* what;
};

// However the advertisement fails, the player must end up as before the offer: same jump height,
// HUD and controls back, and the shared flag clear so that another offer can open.
TEST(BonusReward, AFailedOrEarlyClosedAdvertisementGrantsNothingAndFreesTheOffer) {
    const FailCase cases[] = {{AdOutcome::DisplayFailure, "display failure"},
                              {AdOutcome::CloseWithoutReward, "closed early"},
                              {AdOutcome::FailTwice, "failure reported twice"},
                              {AdOutcome::CloseThenReward, "reward after the close"}};
    for (const FailCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh scene for each outcome keeps the event counts below from adding up across the
        // cases.
        OfferScene o;
        // The outcome has to be scripted before the yes button is clicked, since that click starts
        // the advertisement.
        o.s.ScriptRewarded(c.outcome);
        o.Build();
        const float height = o.s.gm->MaxJumpHeight;
        o.s.Enter(*o.height);
        ASSERT_TRUE(o.height->yesButton->Click());
        o.s.w.Advance(3);
        EXPECT_FLOAT_EQ(o.s.gm->MaxJumpHeight, height);
        EXPECT_TRUE(o.s.hud->activeSelf());
        EXPECT_TRUE(o.s.input->controlsEnabled);
        EXPECT_FALSE(BonusReward::adInProgress);
        // Exactly one result is expected even when the failure is reported twice or a reward
        // follows the close. The event keeps the name video_ads_success for a failure too; its
        // "result" parameter tells them apart.
        ASSERT_EQ(o.s.Events("video_ads_success").size(), 1u);
        EXPECT_EQ(ProgressionScene::Param(o.s.Events("video_ads_success")[0], "result"), "failed");
    }
}

TEST(BonusReward, AHeightPackageAddsItsMetresTimesAHundred) {
    OfferScene o;
    o.Build();
    EXPECT_EQ(o.height->rewardText->text, "+ 2.5");
    const float before = o.s.gm->MaxJumpHeight;
    o.s.Enter(*o.height);
    EXPECT_EQ(o.height->confirmationText->text, "Do you want to add 2.5m height for viewing ads?");
    ASSERT_TRUE(o.height->yesButton->Click());
    o.s.w.Step(5);
    // The texts speak of metres, MaxJumpHeight counts a hundred to the metre: 2.5 adds 250.
    EXPECT_FLOAT_EQ(o.s.gm->MaxJumpHeight, before + 250);
}

TEST(BonusReward, DecliningOrWalkingAwayClosesItReportsTheDeclineAndItCanBeTakenAgain) {
    OfferScene o;
    o.Build();
    o.s.Enter(*o.pack);
    ASSERT_TRUE(o.pack->noButton->Click());
    EXPECT_FALSE(o.PanelOpen(*o.pack));
    EXPECT_TRUE(o.s.hud->activeSelf());
    EXPECT_FALSE(BonusReward::adInProgress);
    auto used = o.s.Events("bonus_reward_used");
    // Counted before the second visit, so this single event belongs to the click on no.
    ASSERT_EQ(used.size(), 1u);
    EXPECT_EQ(ProgressionScene::Param(used[0], "status"), "declined");
    EXPECT_EQ(ProgressionScene::Param(used[0], "jumps"), "2");
    EXPECT_EQ(ProgressionScene::Param(used[0], "wins"), "5");
    // The player has to leave and enter again: the offer opens on the way in.
    o.s.Leave(*o.pack);
    o.s.Enter(*o.pack);
    EXPECT_TRUE(o.PanelOpen(*o.pack));
    o.s.Leave(*o.pack);
    EXPECT_FALSE(o.PanelOpen(*o.pack));
    // Closing must take the yes listener off the button. One left behind would still be there at
    // the next opening, and a single click would then answer twice.
    EXPECT_EQ(o.pack->yesButton->onClick.ListenerCount(), 0u);
    EXPECT_EQ(o.s.gm->Wins, 0);
}

// The flag is static and shared by the offers of one kind, so whichever way the open offer
// disappears has to clear it, or the remaining offers of that kind could not open again.
TEST(OfferBonus, OneOfEachKindAtATimeAndTheFlagGoesWithTheOpenOffer) {
    OfferScene o;
    o.Build();
    o.s.Enter(*o.pack);
    o.s.Enter(*o.height);
    EXPECT_TRUE(o.pack->IsActive());
    EXPECT_FALSE(o.height->IsActive()) << "a second offer of the kind waits";
    o.s.Enter(*o.shop);
    EXPECT_TRUE(o.shop->IsActive()) << "the other kind still opens";
    o.s.w->Destroy(&o.pack->gameObject());
    // The step lets the destruction take effect before the flag is read.
    o.s.w.Step();
    EXPECT_FALSE(BonusReward::adInProgress) << "a destroyed open offer locks nothing";
    o.s.Enter(*o.height);
    EXPECT_TRUE(o.height->IsActive());
    // Hiding is checked without a step: the flag has to be cleared within the SetActive call
    // itself.
    o.height->gameObject().SetActive(false);
    EXPECT_FALSE(BonusReward::adInProgress) << "nor does a hidden one";
}

TEST(OfferBonus, AFlagLeftByAnUnloadedSceneIsDroppedOnTheNextLoad) {
    OfferScene o;
    o.Build();
    o.s.Enter(*o.pack);
    ASSERT_TRUE(BonusReward::adInProgress);
    // The new scene gets only a new pack, so o.pack is replaced here; o.height and o.shop still
    // point at the old scene and must not be used from here on.
    o.s.w->LoadScene([&](World& world) { o.s.BuildInto(world); o.pack = content::AddBonusReward(world, "Pack", Vec3(10, 0, 10), 5, 2, 0); });
    o.s.w.Step();
    EXPECT_FALSE(BonusReward::adInProgress);
    o.s.Enter(*o.pack);
    EXPECT_TRUE(o.pack->IsActive());
}

TEST(InAppBonus, AcceptingShowsTheShopForTwoRealSecondsThenGrants) {
    OfferScene o;
    o.Build();
    EXPECT_EQ(o.shop->rewardText->text, "+ 4 wins\n + 3 jumps\n Finish city\n Open portal");
    const int jumps = o.s.gm->MaxJumpCount;
    o.s.Enter(*o.shop);
    EXPECT_EQ(o.shop->confirmationText->text, "Do you want to buy 4 wins + 3 jumps?");
    // Accepting opens the shop panel at once, while the grant waits for the panel to close.
    ASSERT_TRUE(o.shop->yesButton->Click());
    EXPECT_TRUE(o.shop->shopOverlay->activeSelf());
    o.s.w->time.timeScale = 0;  // real time: the shop panel goes on
    o.s.w.Advance(1.9);
    EXPECT_EQ(o.s.gm->Wins, 0);
    // 1.9 s and 0.2 s make 2.1 s, just past the two seconds, so the grant falls between the two
    // checks.
    o.s.w.Advance(0.2);
    o.s.w->time.timeScale = 1;
    EXPECT_FALSE(o.shop->shopOverlay->activeSelf());
    EXPECT_EQ(o.s.gm->Wins, 4);
    EXPECT_EQ(o.s.gm->MaxJumpCount, jumps + 3);
    EXPECT_TRUE(o.s.hud->activeSelf());
    EXPECT_FALSE(InAppBonus::adInProgress);
    // The purchase path reports no advertisement.
    EXPECT_TRUE(o.s.Events("video_ads_started").empty());
}

TEST(OfferBonus, AnEmptyPackageHidesTheHudOnTheWayInAndGivesItBackOnTheWayOut) {
    ProgressionScene s;
    BonusReward* empty = nullptr;
    // Built without OfferScene, whose offers all hold something.
    s.Build([&](ProgressionScene&, World& world) { empty = content::AddBonusReward(world, "Empty", Vec3(10, 0, 10), 0, 0, 0); });
    s.w.Step();
    s.Enter(*empty);
    EXPECT_FALSE(s.hud->activeSelf());
    EXPECT_FALSE(empty->confirmationOverlay->activeSelf());
    // No panel opened, so there is no button to answer with; leaving is what has to bring the HUD
    // back.
    s.Leave(*empty);
    EXPECT_TRUE(s.hud->activeSelf());
    EXPECT_FALSE(BonusReward::adInProgress);
}

}  // namespace
}  // namespace sky::test
