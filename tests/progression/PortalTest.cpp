/*
 * Plays portals and their offers in a running scene: wins change on the game manager, frames are
 * stepped, trigger entries are sent by hand, and the results are read back from portal state,
 * interface objects, analytics events and the save file. The fixture builds the world and hands
 * the tests a portal, a rebirth station and a count of state changes. Its helpers need a finished
 * build, because the pointers are filled inside the build callback. Tests step a frame before they
 * look for an opening or a removed object, but check closing and charging straight after the call
 * that causes them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ProgressionScene.h"
#include "bonuses/BonusSparkle.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "progression/OpenPortalBonusController.h"
#include "progression/PortalController.h"
#include "progression/PortalProgressBarController.h"
#include "progression/RebirthController.h"
#include "save/SaveFormat.h"

namespace sky::test {
namespace {

// The world owns the objects behind portal and station, so both pointers hold just as long as the
// scene they were built in. Tests that call s.Build themselves leave station null and changes at
// zero.
class Portal : public ::testing::Test {
protected:
    ProgressionScene s;
    PortalController* portal = nullptr;
    RebirthController* station = nullptr;
    int changes = 0;

    // With enough wins the portal opens during the closing advance, so it can be open, and changes
    // already raised, when this returns. Build(3, 2) leaves it closed, one win short.
    void Build(int price = 3, int wins = 0) {
        s.Build([&](ProgressionScene&, World& world) {
            portal = content::AddPortal(world, Vec3(0, 0, 30), price, Vec3(0, 0, 60), "District 2", 2);
            station = content::AddRebirthStation(world, Vec3(-10, 0, 0));
        });
        // Subscribed after s.Build has run its three frames, so a state change in those frames is
        // not counted.
        portal->OnPortalStateChanged.Subscribe([this](bool) { ++changes; });
        // A direct write, unlike ApplyWinBonus; the portal picks it up in the frames that follow.
        s.gm->Wins = wins;
        // Past the offer's load grace.
        s.w.Advance(0.2);
    }
    // The flag includes inactive objects, so null means the offer is gone and not merely hidden.
    // Tests rely on that difference: an opened portal hides its offer, a taken offer is removed.
    OpenPortalBonusController* Offer() { return s.w->FindObjectOfType<OpenPortalBonusController>(true); }
    // The handle tests false once the plane has been destroyed, so it is checked before use.
    // PlaneAlpha makes no such check and needs a plane that still exists.
    GameObject* Plane() { return portal->portalPlane ? &portal->portalPlane->gameObject() : nullptr; }
    bool SignShown() { return portal->portalCanvas->gameObject().activeSelf(); }
    std::string Status() { return portal->portalStatusText->text; }
    float PlaneAlpha() { return portal->portalPlane->material()->color().a; }
    // What the save file says about this portal.
    std::optional<PortalData> Saved() {
        // Empty covers four cases: no file, text that does not parse, a record without a portal
        // list, and a list without this portal. A test should rule out empty before it reads a
        // field.
        std::string text, error;
        if (!s.w.storage().ReadText(GameSaveManager::kSaveFileName, text)) return std::nullopt;
        SaveDataWrapper record;
        if (!ParseSave(text, record, error) || !record.portals) return std::nullopt;
        for (auto& p : *record.portals)
            if (p.portalName == "District 2") return p;
        return std::nullopt;
    }
};

TEST_F(Portal, ReachingThePriceOpensThePortalInTheNextFrameAndTheOfferGoes) {
    Build(3, 2);
    EXPECT_EQ(portal->state(), PortalController::State::Closed);
    ASSERT_NE(Offer(), nullptr);
    EXPECT_TRUE(Offer()->gameObject().activeSelf());
    // Two wins plus one make exactly three, so this also pins that reaching the price is enough;
    // it need not be exceeded.
    s.gm->ApplyWinBonus(1);
    s.w.Step();
    EXPECT_EQ(portal->state(), PortalController::State::Open);
    // The portal stayed closed through Build, so this one opening accounts for the whole count.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(s.audio->lastCommonSound, "OpenPortal");
    EXPECT_TRUE(portal->sparkleOpenPortal->isActivated);
    EXPECT_EQ(Status(), "The Portal Open");
    // The event carries the level number and the name given to AddPortal, and it is sent at the
    // opening, before anyone walks through.
    auto start = s.Events("level_start");
    ASSERT_EQ(start.size(), 1u);
    EXPECT_EQ(ProgressionScene::Param(start[0], "level_number"), "2");
    EXPECT_EQ(ProgressionScene::Param(start[0], "level_name"), "District 2");
    // No test code asked for a save, so the record found here was written by the opening itself.
    ASSERT_TRUE(Saved());
    EXPECT_TRUE(Saved()->isOpen);
    EXPECT_FALSE(Saved()->hasBeenUsed);
    s.w.Step();
    ASSERT_NE(Offer(), nullptr) << "the offer hid itself when the portal opened, so it stays for a later close";
    EXPECT_FALSE(Offer()->gameObject().activeSelf());
}

TEST_F(Portal, TheFirstWalkThroughTakesThePriceOnceAndRemovesThePlane) {
    Build(3, 5);
    s.w.Step();
    ASSERT_EQ(portal->state(), PortalController::State::Open);
    s.Enter(*portal);
    // Five wins less the price of three. The charge, the state and the save are all checked before
    // another frame runs.
    EXPECT_EQ(s.gm->Wins, 2);
    EXPECT_EQ(portal->state(), PortalController::State::Used);
    EXPECT_FALSE(SignShown());
    EXPECT_FALSE(portal->sparkleOpenPortal->isActivated);
    EXPECT_TRUE(Saved() && Saved()->hasBeenUsed);
    // The plane is looked for a frame later than the state, since its removal need not be complete
    // when the entry returns.
    s.w.Step();
    EXPECT_EQ(Plane(), nullptr);
    s.Enter(*portal);
    EXPECT_EQ(s.gm->Wins, 2) << "entering again costs nothing";
    // This brings the wins to 0, below the price of 3, which would close a portal that was merely
    // open.
    s.gm->ApplyWinBonus(-2);
    EXPECT_EQ(portal->state(), PortalController::State::Used) << "a used portal never closes";
}

TEST_F(Portal, SpendingBelowThePriceClosesItAgainAndBringsTheOfferBack) {
    Build(3, 5);
    s.w.Step(2);
    ASSERT_EQ(portal->state(), PortalController::State::Open);
    // Looked up by path with inactive objects included, because the offer is hidden by now. The
    // pointer stays good for the later check since hiding does not destroy the object.
    GameObject* offer = s.Find("Portal_District 2/PortalOfferZone");
    ASSERT_NE(offer, nullptr);
    EXPECT_FALSE(offer->activeSelf());
    // Five less three leaves two, one short of the price, and that shortfall is the number on the
    // sign. No frame is stepped, so the closing happens within this call.
    s.gm->ApplyWinBonus(-3);  // a pet bought
    EXPECT_EQ(portal->state(), PortalController::State::Closed);
    EXPECT_EQ(Status(), "1 wins need");
    EXPECT_TRUE(SignShown());
    EXPECT_FLOAT_EQ(PlaneAlpha(), 200.0f / 255.0f);
    EXPECT_FALSE(portal->sparkleOpenPortal->isActivated);
    EXPECT_TRUE(offer->activeSelf()) << "the offer comes back";
    EXPECT_FALSE(Saved()->isOpen);
    s.Enter(*portal);
    EXPECT_EQ(s.gm->Wins, 2) << "a closed portal ignores the player";
}

// A rebirth writes the wins directly and tests no portal: an open portal stays open
// and nothing is saved; entering it then finds too few wins and the entry guard
// closes it instead of charging the wins below zero.
TEST_F(Portal, ARebirthLeavesAnOpenPortalAloneAndItsEntryCannotChargeIntoNegativeWins) {
    // Twelve wins cover both prices: 3 opens the portal, and the station's first rebirth costs 10.
    Build(3, 12);
    s.w.Step();
    ASSERT_EQ(portal->state(), PortalController::State::Open);
    const int changesBefore = changes;
    // Taken as a baseline because the opening has already written a save of its own.
    const size_t savesBefore = s.Events("save_complete").size();
    station->ApplyRebirth();
    ASSERT_EQ(s.gm->Wins, 0);
    EXPECT_EQ(portal->state(), PortalController::State::Open);
    EXPECT_EQ(changes, changesBefore);
    EXPECT_EQ(s.Events("save_complete").size(), savesBefore + 1) << "a rebirth writes one save, the portals none";
    s.Enter(*portal);
    EXPECT_EQ(s.gm->Wins, 0);
    EXPECT_EQ(portal->state(), PortalController::State::Closed);
}

TEST_F(Portal, AnOpenPortalEnteredBelowItsPriceClosesInsteadOfCharging) {
    Build(3, 4);
    s.w.Step();
    ASSERT_EQ(portal->state(), PortalController::State::Open);
    // No frame runs between this write and the entry, so the check made on entry is what must
    // notice that 1 is below 3.
    s.gm->Wins = 1;  // written directly, as a load does
    s.Enter(*portal);
    EXPECT_EQ(s.gm->Wins, 1);
    EXPECT_EQ(portal->state(), PortalController::State::Closed);
}

TEST_F(Portal, OpenAndUsedStatesComeBackFromTheSaveFile) {
    struct Case {
        const char* name;
        int wins;
        bool enter;
        PortalController::State expected;
    };
    // In the used case the entry leaves 4 - 3 = 1 win, below the price, so the restored state
    // cannot come from the wins. It has to come from the portal's saved record.
    const Case cases[] = {
        {"open, not used", 4, false, PortalController::State::Open},
        {"used", 4, true, PortalController::State::Used},
        {"closed", 1, false, PortalController::State::Closed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own scene and storage, so no save leaks from one row into the next.
        // The fixture's scene stays unbuilt here.
        ProgressionScene scene;
        PortalController* p = nullptr;
        // The scene keeps this callback and runs it again on reload, so p must outlive the reload
        // as a captured variable.
        auto build = [&](ProgressionScene&, World& world) {
            p = content::AddPortal(world, Vec3(0, 0, 30), 3, Vec3(0, 0, 60), "District 2", 2);
        };
        scene.Build(build);
        scene.gm->Wins = c.wins;
        // The portal opens during this advance when the wins suffice, which is why the entry below
        // needs no further step.
        scene.w.Advance(0.2);
        if (c.enter) scene.Enter(*p);
        scene.save->SaveGame();
        // A fresh scene, then the full load a load point asks for.
        scene.w->RequestReloadScene();
        // The reload was only requested; this step carries it out.
        scene.w.Step();
        // The reload created another portal, and pointers taken before it must not be used any
        // more.
        p = scene.w->FindObjectOfType<PortalController>();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->state(), PortalController::State::Closed) << "a fresh scene starts closed";
        scene.save->LoadGame();
        scene.w.Step();
        EXPECT_EQ(p->state(), c.expected);
        // The sparkle belongs to the open state alone: a used portal has it off, just as a closed
        // one does.
        EXPECT_EQ(p->sparkleOpenPortal->isActivated, c.expected == PortalController::State::Open);
        if (c.expected == PortalController::State::Used) {
            EXPECT_FALSE(p->portalPlane) << "the plane is gone";
            EXPECT_FALSE(p->portalCanvas->gameObject().activeSelf());
        }
        if (c.expected == PortalController::State::Open) {
            EXPECT_EQ(p->portalStatusText->text, "The Portal Open");
        }
    }
}

TEST_F(Portal, AFreePortalOpensAtOnceAndTakesNothing) {
    // Zero wins meet a price of zero, so no win event is needed to open it.
    Build(0, 0);
    s.w.Step();
    EXPECT_EQ(portal->state(), PortalController::State::Open);
    s.Enter(*portal);
    EXPECT_EQ(portal->state(), PortalController::State::Used);
    EXPECT_EQ(s.gm->Wins, 0);
    // The charge still runs for a free portal and logs that 0 wins were taken.
    EXPECT_TRUE(s.w.log().Contains("Списано 0 побед"));
}

TEST_F(Portal, TheProgressBarShowsWinsAgainstThePriceAndAFreePortalReadsFull) {
    struct Case {
        int price, wins;
        float fill, slider, trophyFraction;
        const char* label;
    };
    // Fill is wins divided by price, held between 0 and 1, while the slider holds the wins
    // themselves, capped at the price. Two of three gives 0.667 and 2; seven of three gives 1 and
    // 3. The label keeps the raw numbers, even "-2/3". A zero price has no quotient and reads as
    // full, with the slider at 1.
    const Case cases[] = {
        {3, 0, 0, 0, 0, "0/3"},     {3, 2, 2.0f / 3, 2, 2.0f / 3, "2/3"}, {3, 7, 1, 3, 1, "7/3"},
        {3, -2, 0, 0, 0, "-2/3"}, {0, 0, 1, 1, 1, "0/0"},
    };
    Build();
    auto* bar = portal->gameObject().GetComponentInChildren<PortalProgressBarController>(true);
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->isReady());
    float width = bar->progressSlider->gameObject().GetComponent<RectTransform>()->rect().width;
    // With a width of zero the expected trophy position would be 0 in every row and the check
    // below would prove nothing.
    ASSERT_GT(width, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Price and wins are both written directly, so the bar shows them only after the explicit
        // refresh.
        portal->winsToOpen = c.price;
        s.gm->Wins = c.wins;
        bar->Refresh();
        EXPECT_FLOAT_EQ(bar->progressBar->fillAmount, c.fill);
        EXPECT_FLOAT_EQ(bar->progressSlider->value(), c.slider);
        EXPECT_EQ(bar->percentageText->text, c.label);
        float x = bar->trophyRectTransform->anchoredPosition.x;
        // The row with price 0 and wins 0 is where a plain division would give NaN.
        EXPECT_FALSE(std::isnan(x));
        EXPECT_NEAR(x, c.trophyFraction * width, 1e-3f);
    }
}

TEST_F(Portal, ANegativePriceIsLoggedAndReadAsFree) {
    s.Build([&](ProgressionScene&, World& world) {
        portal = content::AddPortal(world, Vec3(0, 0, 30), -4, Vec3(0, 0, 60), "District 2", 2);
    });
    EXPECT_TRUE(s.w.log().Contains(LogLevel::Warning, "отрицательная цена портала District 2"));
    // Charging -4 as it stands would turn this 1 into 5; staying at 1 shows the price is treated
    // as zero.
    s.gm->Wins = 1;
    s.w.Step();
    s.Enter(*portal);
    EXPECT_EQ(s.gm->Wins, 1) << "entering never adds wins";
}

// ---------------------------------------------------------------- the offer

TEST_F(Portal, AWatchedOfferOpensThePortalWithZeroWinsAndTakesNothing) {
    Build(3, 0);
    OpenPortalBonusController* offer = Offer();
    s.Enter(*offer);
    EXPECT_TRUE(offer->confirmationOverlay->activeSelf());
    EXPECT_FALSE(s.hud->activeSelf()) << "the HUD steps aside while the offer asks";
    EXPECT_TRUE(s.input->controlsEnabled);
    EXPECT_EQ(offer->confirmationText->text, "Do you want to open Portal by watching an ad?");
    // Click returns false for a button that cannot be pressed, so the assertion makes sure the
    // answer was really delivered.
    ASSERT_TRUE(offer->yesButton->Click());
    s.w.Step(5);
    // The portal passes straight to used, so the walk-through that takes the price never happens
    // and zero wins are enough.
    EXPECT_EQ(portal->state(), PortalController::State::Used);
    EXPECT_EQ(s.gm->Wins, 0);
    EXPECT_EQ(Plane(), nullptr);
    EXPECT_TRUE(s.hud->activeSelf());
    EXPECT_EQ(s.audio->lastUISound, "OpenPortalRewardBonus");
    EXPECT_EQ(Offer(), nullptr) << "a one-time offer is gone";
    EXPECT_TRUE(s.Events("level_start").empty()) << "an offer is no level start";
    auto answers = s.Events("reward_open_portal_used");
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(ProgressionScene::Param(answers[0], "object_name"), "District 2");
    EXPECT_TRUE(Saved() && Saved()->hasBeenUsed);
}

TEST_F(Portal, LeavingTheOfferClosesThePanelAndEnteringAgainBindsTheButtonsOnce) {
    Build(3, 0);
    OpenPortalBonusController* offer = Offer();
    s.Enter(*offer);
    s.w.Step();
    s.Leave(*offer);
    EXPECT_FALSE(offer->confirmationOverlay->activeSelf());
    EXPECT_FALSE(offer->adInProgress);
    EXPECT_TRUE(s.hud->activeSelf());
    // The buttons are unbound on leaving. A listener left behind would make the next answer run
    // twice, which the count of one after re-entry rules out.
    EXPECT_EQ(offer->yesButton->onClick.ListenerCount(), 0u);
    s.Enter(*offer);
    EXPECT_TRUE(offer->confirmationOverlay->activeSelf());
    EXPECT_EQ(offer->yesButton->onClick.ListenerCount(), 1u);
    EXPECT_EQ(offer->noButton->onClick.ListenerCount(), 1u);
    ASSERT_TRUE(offer->noButton->Click());
    s.w.Step(2);
    EXPECT_FALSE(offer->confirmationOverlay->activeSelf());
    EXPECT_TRUE(s.hud->activeSelf());
    EXPECT_EQ(offer->yesButton->onClick.ListenerCount(), 0u);
    EXPECT_EQ(portal->state(), PortalController::State::Closed);
    EXPECT_NE(Offer(), nullptr);
}

TEST_F(Portal, AFailedOfferAdvertisementLeavesTheOfferToBeTakenAgain) {
    // Build already loads the first rewarded advertisement, so a script queued after it would come
    // too late for this offer.
    s.ScriptRewarded(AdOutcome::DisplayFailure);
    Build(3, 0);
    OpenPortalBonusController* offer = Offer();
    s.Enter(*offer);
    ASSERT_TRUE(offer->yesButton->Click());
    s.w.Step(5);
    EXPECT_EQ(portal->state(), PortalController::State::Closed);
    EXPECT_TRUE(s.hud->activeSelf());
    EXPECT_TRUE(s.w.log().Contains(LogLevel::Error, "OpenPortalBonusController: Ошибка показа рекламы (failed)"));
    // A watched offer is destroyed, a failed one must survive to be entered again.
    EXPECT_NE(Offer(), nullptr);
}

TEST_F(Portal, AnOfferEnteredRightAfterTheLoadRemovesItself) {
    // The fixture's Build is avoided because its 0.2 second advance would outlast the grace time.
    // The scene's own build steps three frames of 1/60 s, about 0.05 s, well under the 0.1
    // asserted below.
    s.Build([&](ProgressionScene&, World& world) {
        portal = content::AddPortal(world, Vec3(0, 0, 30), 3, Vec3(0, 0, 60), "District 2", 2);
    });
    ASSERT_LT(s.w->time.timeSinceLevelLoad, 0.1);
    OpenPortalBonusController* offer = Offer();
    s.Enter(*offer);
    s.w.Step();
    EXPECT_EQ(Offer(), nullptr);
    EXPECT_TRUE(s.hud->activeSelf());
}

TEST_F(Portal, AnOfferWhosePortalOpensWhileItAsksClosesItsPanel) {
    Build(3, 0);
    OpenPortalBonusController* offer = Offer();
    s.Enter(*offer);
    ASSERT_FALSE(s.hud->activeSelf());
    // The player is still in the offer's zone with the panel up, and no exit is sent. The offer
    // must therefore close its panel, restore the HUD and unbind its buttons by itself when the
    // portal opens.
    s.gm->ApplyWinBonus(3);
    s.w.Step();
    ASSERT_EQ(portal->state(), PortalController::State::Open);
    EXPECT_FALSE(offer->gameObject().activeSelf());
    EXPECT_FALSE(offer->confirmationOverlay->activeSelf());
    EXPECT_TRUE(s.hud->activeSelf());
    EXPECT_EQ(offer->yesButton->onClick.ListenerCount(), 0u);
}

}  // namespace
}  // namespace sky::test
