/*
 * Checks the pacing of interstitials: the cooldown between them, the countdown that announces one,
 * and the zone that asks for one while the player stands in it. Ready() builds the scene and wires
 * a countdown panel to the pacing service, Try() asks for an advertisement and counts the
 * callback, and advancing the clock plays out the countdown and the scripted result. The tests
 * then compare calls to the SDK, the state of the panel and the number of callbacks. Scripts for
 * the first advertisement are set before Ready(), since that is where the SDK is initialised.
 */
#include <gtest/gtest.h>

#include "AdsTestScene.h"
#include "finale/PostLevelController.h"
#include "monetization/AdTriggerZone.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Image.h"
#include "platform/ui/ModalPanel.h"

using namespace sky;
using namespace sky::test;

namespace {

// The pacing service with its countdown panel over a scripted network; frames of 0.1 s.
class InterstitialPacingTest : public AdsTestScene {
protected:
    Image* panel = nullptr;
    Text* label = nullptr;
    // Counts how often the caller was let go on. The tests compare exact numbers, because each
    // request has to complete its caller once, whether an advertisement is shown, skipped or
    // fails.
    int done = 0;

    // With advertisements off the fixture uses plain Build and three frames in place of
    // BuildInitialized. The panel starts hidden because CountingDown() reads nothing but its
    // active state; left visible, it would look like a countdown from the outset.
    void Ready(Options o = {}) {
        if (o.disableAds) {
            Build(o);
            w.Step(3);
        } else {
            BuildInitialized(o);
        }
        panel = w->CreateObject("Countdown")->AddComponent<Image>();
        label = w->CreateObject("Text", &panel->gameObject())->AddComponent<Text>();
        pacing->countdownImage = panel;
        pacing->countdownText = label;
        panel->gameObject().SetActive(false);
    }
    // The first cooldown runs from creation, so a test that wants an interstitial has to wait it
    // out first. The extra half second keeps the result clear of the exact boundary.
    void PastCooldown() { w.Advance(pacing->interstitialCooldown + 0.5); }
    void Try() {
        pacing->TryShowInterstitial([this] { ++done; });
    }
    int Shows() const { return sdk.CountCalls("ShowInterstitial"); }
    bool CountingDown() const { return panel->gameObject().activeSelf(); }
};

// The cooldown is 60 s, so 20 s after the last interstitial 40 are left. Past the end the
// remainder stays at 0: 75 s gives 0, not -15.
TEST_F(InterstitialPacingTest, TheCooldownCountsFromTheLastInterstitial) {
    Ready();
    const float start = pacing->lastInterstitialTime;
    struct Case {
        float after, left;
        bool can;
    };
    const Case cases[] = {{20, 40, false}, {45, 15, false}, {59.5f, 0.5f, false}, {60.5f, 0, true}, {75, 0, true}};
    for (const Case& c : cases) {
        // Moves the time of the last interstitial back rather than the clock forward, so every
        // case is checked in the same frame.
        pacing->lastInterstitialTime = static_cast<float>(w->time.time) - c.after;
        EXPECT_NEAR(pacing->GetTimeUntilNextAd(), c.left, 1e-3) << c.after;
        EXPECT_EQ(pacing->CanShowInterstitial(), c.can) << c.after;
    }
    EXPECT_NEAR(start, 0.3f, 0.35f) << "the first cooldown starts at creation";
}

// At about 20 s some 40 are still left, so the callback runs inside Try() itself; done is checked
// before any further frame.
TEST_F(InterstitialPacingTest, WithinTheCooldownTheCallerGoesOnAtOnce) {
    Ready();
    w.Advance(20);
    Try();
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(CountingDown());
    w.Advance(3);
    EXPECT_EQ(Shows(), 0);
}

TEST_F(InterstitialPacingTest, ACountdownAnnouncesTheInterstitialAndTheCooldownRestarts) {
    ScriptInterstitial(Script(AdOutcome::Complete, 1.0));
    Ready();
    PastCooldown();
    Try();
    EXPECT_TRUE(CountingDown());
    EXPECT_EQ(label->text, "Ad in: 2");
    // The countdown lasts 2 s. At 1.05 s the label has gone from 2 to 1, and at 2.05 s the panel
    // is hidden and the SDK is asked to show. The scripted advertisement takes 1 s, so the
    // callback is due at about 3.05 s, inside the last advance to 3.55 s.
    w.Advance(1.05);
    EXPECT_EQ(label->text, "Ad in: 1");
    EXPECT_EQ(Shows(), 0);
    w.Advance(1.0);
    EXPECT_FALSE(CountingDown());
    EXPECT_EQ(Shows(), 1);
    EXPECT_EQ(done, 0) << "not before it closes";
    EXPECT_NEAR(pacing->GetTimeUntilNextAd(), 60, 0.2) << "accepted: the cooldown restarted";
    w.Advance(1.5);
    EXPECT_EQ(done, 1);
    Try();
    EXPECT_EQ(done, 2) << "the common cooldown holds the next one back";
}

// Nothing ever loads: the player is not held behind the request for the service's
// thirty-second readiness waits; the caller goes on within a second and nothing pops up later.
TEST_F(InterstitialPacingTest, AnInterstitialThatNeverLoadsIsGivenUpPromptly) {
    Ready();
    AdScript never;
    never.fill = false;
    // Set after Ready(), so it governs later loads and not the interstitial that is already
    // loaded. That one has to be used up before the service is really left with nothing to show.
    sdk.defaultScript(AdFormat::Interstitial) = never;
    PastCooldown();
    // The loaded one is used up by an earlier request first.
    RequestInterstitial();
    w.Step(3);
    // Puts the last interstitial more than 100 s back, which ends the cooldown without advancing
    // the clock.
    pacing->lastInterstitialTime = -100;
    Try();
    w.Advance(pacing->countdownDuration + pacing->maxAdWaitSeconds + 0.3);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(pacing->givenUp, 1);
    EXPECT_FALSE(ads->IsShowingAd());
    // The earlier request has already been shown, so later calls are compared with this snapshot
    // and not with zero.
    const int shows = Shows();
    w.Advance(120);
    EXPECT_EQ(Shows(), shows) << "no interstitial turns up later";
    EXPECT_EQ(done, 1);
}

// Three seconds cover the two-second countdown and the failure after it. A failed show must
// neither lose the callback nor run it twice.
TEST_F(InterstitialPacingTest, AFailedInterstitialStillCompletesTheCallerOnce) {
    ScriptInterstitial(Script(AdOutcome::FailTwice));
    Ready();
    PastCooldown();
    Try();
    w.Advance(3);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(Restored());
}

TEST_F(InterstitialPacingTest, WithAdvertisementsOffNothingCountsDown) {
    Ready({true, true});
    PastCooldown();
    Try();
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(CountingDown());
    pacing->SetPlayerInAdZone(true);
    w.Advance(3);
    // The one request is the earlier Try(). Three seconds in the zone would be enough for a second
    // one if advertisements were on.
    EXPECT_EQ(pacing->requests, 1) << "the zone check does nothing";
}

TEST_F(InterstitialPacingTest, AZoneTriggersAfterASecondInsideAndNotWhenLeftSooner) {
    ScriptInterstitial(Script(AdOutcome::Complete, 1.0));
    Ready();
    PastCooldown();
    pacing->SetPlayerInAdZone(true);
    w.Advance(0.6);
    pacing->SetPlayerInAdZone(false);
    // Two seconds outside show that the 0.6 s already spent in the zone do not go on counting
    // after the player leaves.
    w.Advance(2);
    EXPECT_EQ(pacing->requests, 0) << "left before a second";
    pacing->SetPlayerInAdZone(true);
    const double entered = w->time.time;
    // Steps frame by frame and stops at the first one with the panel visible, so the clock gives
    // the delay to within a frame. Forty frames, or 4 s, bound the wait if it never appears.
    ASSERT_TRUE([&] {
        for (int i = 0; i < 40 && !CountingDown(); ++i) w.Step();
        return CountingDown();
    }());
    EXPECT_GE(w->time.time - entered, InterstitialAdsManager::ENTRY_DELAY - 1e-6);
    // The entry delay can end just after a check, so one more interval may pass, plus a frame of
    // 0.1 s and a little rounding.
    EXPECT_LE(w->time.time - entered, InterstitialAdsManager::ENTRY_DELAY + InterstitialAdsManager::CHECK_INTERVAL + 0.11);
    EXPECT_TRUE(pacing->isShowingAd);
    w.Advance(4);
    EXPECT_FALSE(pacing->isShowingAd);
    EXPECT_EQ(pacing->requests, 1) << "still inside, but the cooldown holds";
}

// The zone waits while a dialog has the screen or the finale runs, and goes on after.
TEST_F(InterstitialPacingTest, AZoneNeverInterruptsADialogOrTheFinale) {
    ScriptInterstitial(Script(AdOutcome::Complete, 1.0));
    Ready();
    GameObject* dialog = w->CreateObject("Dialog");
    dialog->AddComponent<ModalPanel>();
    GameObject* finale = w->CreateObject("Finale");
    finale->SetActive(false);
    finale->AddComponent<PostLevelController>();
    PastCooldown();
    // The player enters once and stays. The request at the end must therefore come without a new
    // entry, once neither the dialog nor the finale is active.
    pacing->SetPlayerInAdZone(true);
    w.Advance(3);
    EXPECT_EQ(pacing->requests, 0) << "a dialog is open";
    // The dialog closes and the finale starts with no frame between them, leaving no gap in which
    // a request could slip through.
    dialog->SetActive(false);
    finale->SetActive(true);
    w.Advance(3);
    EXPECT_EQ(pacing->requests, 0) << "the finale runs";
    finale->SetActive(false);
    w.Advance(2.5);
    EXPECT_EQ(pacing->requests, 1);
}

TEST_F(InterstitialPacingTest, TheZoneVolumeTellsThePacingWhenThePlayerIsInside) {
    Ready();
    GameObject* zone = w->CreateObject("AdZone");
    auto* box = zone->AddComponent<BoxCollider>();
    box->isTrigger = true;
    zone->AddComponent<AdTriggerZone>();
    GameObject* player = w->CreateObject("Player");
    player->tag = "Player";
    auto* body = player->AddComponent<BoxCollider>();
    GameObject* other = w->CreateObject("Bot");
    auto* botBody = other->AddComponent<BoxCollider>();
    w->SendTriggerEnter(*zone, *botBody);
    EXPECT_FALSE(pacing->isPlayerInAdZone) << "only the player counts";
    w->SendTriggerEnter(*zone, *body);
    EXPECT_TRUE(pacing->isPlayerInAdZone);
    // The clock is a double and the stored time a float, so the same cast is applied before
    // comparing.
    EXPECT_FLOAT_EQ(pacing->enteredZoneTime, static_cast<float>(w->time.time));
    w->SendTriggerExit(*zone, *body);
    EXPECT_FALSE(pacing->isPlayerInAdZone);
}

}  // namespace
