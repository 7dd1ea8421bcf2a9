// Each rule of the invariant checker, broken on purpose in the default city: the rule
// named fails, with the frame, and nothing else does; played straight, nothing fails.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "app/autoplay/InvariantChecker.h"
#include "autoplay/AutoplayFixture.h"
#include "audio/AudioManager.h"
#include "bots/BotBehavior.h"
#include "bots/BotHealth.h"
#include "core/GameLevelsManager.h"
#include "core/LevelMapData.h"
#include "core/GameManager.h"
#include "pets/PetController.h"
#include "pets/PetManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/CharacterController.h"
#include "platform/storage/Storage.h"
#include "platform/ui/Button.h"
#include "platform/ui/ModalPanel.h"
#include "platform/ui/UISystem.h"
#include "player/PlayerInputManager.h"
#include "progression/RebirthController.h"
#include "save/GameDeathController.h"
#include "save/GameSaveManager.h"

namespace sky::test {
namespace {

// The time step passed to the checker. It equals the fixture's fixedDt, so rules that count
// seconds agree with the simulated time.
constexpr double kDt = 1.0 / 60.0;

GameObject* PlayerOf(World& w) { return w.FindWithTag("Player"); }

// Switches the character controller off before placing the player, so that its movement doesn't
// work against the position. The cases call this before every frame to hold the player there.
void HoldPlayerAt(World& w, const Vec3& p) {
    GameObject* player = PlayerOf(w);
    if (auto* c = player->GetComponent<CharacterController>()) c->SetEnabled(false);
    player->transform().SetPosition(p);
}

// Looks the panel up with true because the dialogs are still inactive when a case wants to show
// them.
GameObject* Panel(World& w, const char* path) {
    GameObject* g = w.Find(path, true);
    EXPECT_NE(g, nullptr) << path;
    return g;
}

// A first start's screens answered (model 1, the current location), so the play begins.
void PassStartScreens(HeadlessCity& city) {
    UISystem* ui = city.world().GetSystem<UISystem>();
    // Counts frames in a row without a dialog. One empty frame isn't enough, since the next start
    // screen may open a little after the last one closes, so 60 are needed within a limit of 600.
    int quiet = 0;
    for (int i = 0; i < 600 && quiet < 60; ++i) {
        city.AdvanceFrame();
        ModalPanel* shown = ui ? ui->shownModal() : nullptr;
        quiet = shown ? 0 : quiet + 1;
        if (!shown) continue;
        // Tries the buttons of both screens on each frame. The one whose screen isn't showing is
        // missing or inactive and gets skipped.
        for (const char* path : {"CharacterSelect/Screen/Panel/ApplyModel1Button", "LocationSelect/Screen/Panel/Map1Button"}) {
            GameObject* g = city.world().Find(path);
            if (auto* b = g && g->activeInHierarchy() ? g->GetComponent<Button>() : nullptr) b->Click();
        }
    }
    ASSERT_TRUE(ui && !ui->shownModal()) << "a start screen is still up: " << ui->shownModal()->gameObject().Path();
}

// One way to break the city and the rule that must notice. Several cases come in pairs, where the
// second does nearly the same thing with a valid reason and must pass.
struct Case {
    const char* name;
    const char* invariant;  // empty: nothing may fail
    // How long the break runs, turned into frames by the test: 0.2 s is about 12 frames. Rules
    // that allow a state for a while need longer, so being below the world fails within 2.5 s but
    // not within 1.5 s.
    double seconds;
    // Runs before each frame with the frame's number since the break began.
    std::function<void(World&, int)> breakIt;
};

const Case kCases[] = {
    {"straight play", "", 12, [](World&, int) {}},
    // The player's own restore puts a non-finite player back at once; any other object is caught by the scan.
    {"non-finite position", "finite", 1.1,
     [](World& w, int f) {
         // Breaks a piece of scenery instead of the player, so the bad value stays in place until
         // the checker comes across it.
         if (f == 2) w.Find("City/StartArea/StartPad")->transform().SetLocalPosition(Vec3(0, std::numeric_limits<float>::quiet_NaN(), 0));
     }},
    {"infinite jump height", "finite", 0.2,
     [](World&, int f) {
         if (f == 2) GameManager::Instance()->MaxJumpHeight = std::numeric_limits<float>::infinity();
     }},
    {"below the world", "below the world", 2.5, [](World& w, int) { HoldPlayerAt(w, Vec3(0, -5, 0)); }},
    {"briefly below the world", "", 1.5, [](World& w, int) { HoldPlayerAt(w, Vec3(0, -5, 0)); }},
    {"controls off", "controls", 10.5,
     [](World&, int) { PlayerInputManager::Instance()->controlsEnabled = false; }},
    {"controls off behind a dialog", "", 10.5,
     [](World& w, int f) {
         // Set again before every frame, as in the case above and for the same 10.5 seconds. The
         // open dialog is what makes it acceptable here.
         PlayerInputManager::Instance()->controlsEnabled = false;
         if (f == 0) Panel(w, "HUD/KeepHeightOffer")->SetActive(true);
     }},
    {"two dialogs", "one dialog", 0.2,
     [](World& w, int f) {
         if (f != 1) return;
         Panel(w, "HUD/KeepHeightOffer")->SetActive(true);
         GameObject* rebirth = Panel(w, "HUD/RebirthPanel");
         // Without its ModalPanel the second panel doesn't wait for the first, so both are on
         // screen together. The next case leaves the component on, and the second panel waits.
         rebirth->GetComponent<ModalPanel>()->SetEnabled(false);  // drawn outside the dialog rule
         rebirth->SetActive(true);
     }},
    {"two dialogs, one waiting", "", 0.5,
     [](World& w, int f) {
         if (f != 1) return;
         Panel(w, "HUD/KeepHeightOffer")->SetActive(true);
         Panel(w, "HUD/RebirthPanel")->SetActive(true);
     }},
    {"death overlay without a death", "death overlay", 0.2,
     [](World&, int f) {
         // Shows the overlay directly, with no death having been handled.
         if (f == 2) GameDeathController::Instance()->SetDeathOverlayVisible(true);
     }},
    {"death without a cause", "death overlay", 0.2,
     [](World&, int f) {
         // The death itself is handled properly, but nothing that could have killed the player
         // came before it. The capture and hit cases below make the same call with a cause.
         if (f == 2) GameDeathController::Instance()->HandlePlayerDeath(true, false);
     }},
    {"wins fall", "counters", 0.2,
     [](World&, int f) {
         // The rise and the fall are two frames apart, so the checker has seen 5 wins before they
         // drop to 2.
         if (f == 1) GameManager::Instance()->Wins = 5;
         if (f == 3) GameManager::Instance()->Wins = 2;
     }},
    {"wins spent on a rebirth", "", 0.2,
     [](World& w, int f) {
         if (f == 1) GameManager::Instance()->Wins = 5;
         // The wins fall and the rebirth count rises before the same frame, so the checker sees
         // the loss together with its reason.
         if (f == 3) {
             GameManager::Instance()->Wins = 0;
             w.FindObjectOfType<RebirthController>()->rebirthCount += 1;
         }
     }},
    {"a pet disowned", "counters", 0.2,
     [](World& w, int f) {
         PetController* pet = w.FindObjectOfType<PetManager>()->GetAllPets().front();
         // The pet has to be seen as owned first. Taking it away two frames later is then a loss,
         // which the counters rule forbids.
         if (f == 1) pet->petBought = true;
         if (f == 3) pet->petBought = false;
     }},
    {"a bot's capture ends in a death", "", 0.2,
     [](World& w, int f) {
         BotBehavior* bot = w.FindObjectOfType<BotBehavior>();
         if (f == 1) bot->currentState = BotState::Capturing;
         // The bot is no longer capturing when the checker sees this death, so the cause has to be
         // remembered from the frames before.
         if (f == 4) {
             bot->currentState = BotState::Patrolling;  // it lets go in the frame it hands the player over
             GameDeathController::Instance()->HandlePlayerDeath(true, false);
         }
     }},
    {"a hit ends in a death", "", 0.2,
     [](World&, int f) {
         if (f != 2) return;
         // The sound comes before the death and is what explains it. Without it this would be the
         // "death without a cause" case.
         AudioManager::Instance()->PlayCommonSound("BulletHit");  // as a bullet's hit sounds
         GameDeathController::Instance()->HandlePlayerDeath(true, false);
     }},
    {"negative wins", "never negative", 0.2,
     [](World&, int f) {
         if (f == 2) GameManager::Instance()->Wins = -3;
     }},
    {"wins spent on the stall's pet", "", 0.2,
     [](World& w, int f) {
         PetController* pet = w.FindObjectOfType<PetManager>()->GetAllPets().back();
         // 40 wins drop to 10 two frames later, in the same step in which the pet becomes owned,
         // so the 30 missing wins count as its price.
         if (f == 1) GameManager::Instance()->Wins = 40;
         if (f == 3) {
             GameManager::Instance()->Wins = 10;
             pet->petBought = true;
         }
     }},
    {"the boss's health below zero", "never negative", 0.2,
     [](World& w, int f) {
         // Written straight into the field, past whatever the boss does when it is hit.
         if (f == 2) w.Find("BossArena/FlyingBoss")->GetComponent<BotHealth>()->currentHealth = -5;
     }},
    {"a location locked again", "counters", 0.2,
     [](World&, int f) {
         GameLevelsManager* levels = GameLevelsManager::Instance();
         // The last location is opened and then closed again two frames later. As with pets, what
         // has once been unlocked must stay so.
         if (f == 1) levels->levelMaps.back().isUnlocked = true;
         if (f == 3) levels->levelMaps.back().isUnlocked = false;
     }},
    {"a save that does not parse", "save parses", 0.2,
     [](World& w, int f) {
         // The write itself completes, but the text breaks off after a comma with its brace still
         // open, so it isn't valid JSON.
         if (f == 1) w.GetSystem<Storage>()->WriteTextAtomic("gamesave.json", "{\"wins\": 3,");
     }},
};

// GoogleTest finds this by its name and signature and prints the case's name in messages, not the
// raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class InvariantCheckerCase : public ::testing::TestWithParam<Case> {};

// Answers the start screens, lets the city settle under the checker, then applies the break before
// each frame and checks after it. The verdict rests on the first failure, because one break can
// lead to others later.
TEST_P(InvariantCheckerCase, FailsExactlyTheBrokenRule) {
    const Case& c = GetParam();
    AutoplayFixture fx;
    HeadlessCity& city = fx.Launch();
    PassStartScreens(city);
    InvariantChecker checker;
    checker.Attach(city.world());
    // Runs on through both loops, so a failure's frame number can be compared with the start of
    // the break.
    int64_t frame = 0;
    for (int i = 0; i < 30; ++i) {  // the start settles
        city.AdvanceFrame();
        checker.Check(city.world(), ++frame, kDt);
    }
    // A failure up to here would belong to the start and not to the break, so the test stops.
    ASSERT_TRUE(checker.ok()) << checker.failures().front().Line();
    // This is 30, the number of settling frames. A failure must carry a later number, 31 or above.
    const int64_t brokenAt = frame;
    const int frames = static_cast<int>(std::ceil(c.seconds / kDt));
    for (int f = 0; f < frames; ++f) {
        c.breakIt(city.world(), f);
        city.AdvanceFrame();
        checker.Check(city.world(), ++frame, kDt);
    }
    // An empty rule marks a case that has to stay without failures for its whole length.
    if (std::string(c.invariant).empty()) {
        EXPECT_TRUE(checker.ok()) << checker.failures().front().Line();
        return;
    }
    ASSERT_FALSE(checker.ok()) << c.name << ": nothing failed";
    const InvariantFailure& first = checker.failures().front();
    EXPECT_EQ(first.invariant, c.invariant) << first.Line();
    EXPECT_GT(first.frame, brokenAt);
    // The report line must give the frame and the rule in this fixed form, for example "autoplay:
    // frame 33: counters".
    EXPECT_NE(first.Line().find("autoplay: frame " + std::to_string(first.frame) + ": " + c.invariant), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Rules, InvariantCheckerCase, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // Test names may hold letters, digits and underscores, so other
                             // characters become underscores: "wins fall" turns into "wins_fall".
                             // Two cases must not end up with the same name.
                             std::string n;
                             // The cast matters because isalnum is undefined for negative values,
                             // which a plain char can hold.
                             for (char ch : std::string(info.param.name)) n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return n;
                         });

// A relaunch must bring back what the last start left saved.
TEST(InvariantChecker, ARelaunchThatLosesTheSavedWinsFails) {
    AutoplayFixture fx;
    HeadlessCity& city = fx.Launch();
    InvariantChecker checker;
    // Runs one frame before attaching, so the city's objects have started.
    city.AdvanceFrame();
    SaveDataWrapper saved;
    // Values that a fresh city cannot have. The checker is told to expect them although no such
    // save was ever written.
    saved.wins = 7;
    saved.maxJumpCount = 3;
    saved.maxJumpHeight = 1000;
    checker.Attach(city.world());
    checker.ExpectRestored(saved);  // nothing on disk holds 7 wins
    // Gives the restore a full second. The rule has to report within that time that the wins are
    // still 0.
    for (int64_t f = 1; f <= 60; ++f) {
        city.AdvanceFrame();
        checker.Check(city.world(), f, kDt);
    }
    ASSERT_FALSE(checker.ok());
    EXPECT_EQ(checker.failures().front().invariant, "relaunch");
    EXPECT_NE(checker.failures().front().message.find("wins 0 (saved 7)"), std::string::npos)
        << checker.failures().front().message;
}

// The counterpart of the test above: the expected record is read from the disk after quitting, and
// a second start on the same directory must bring it back.
TEST(InvariantChecker, ARelaunchOnItsOwnSaveRestoresIt) {
    AutoplayFixture fx;
    HeadlessCity& city = fx.Launch();
    for (int i = 0; i < 30; ++i) city.AdvanceFrame();
    // Wins are set directly and saved at once, so the file is known to hold 4 before the city
    // quits.
    GameManager::Instance()->Wins = 4;
    city.world().FindObjectOfType<GameSaveManager>()->SaveGame();
    city.Quit();
    std::optional<SaveDataWrapper> saved = ReadSavedRecord(fx.dir.string());
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->wins, 4);
    city.Launch();
    // The checker is created after the second launch, so it attaches to the new world and carries
    // nothing over from the old one.
    InvariantChecker checker;
    checker.Attach(city.world());
    checker.ExpectRestored(saved);
    for (int64_t f = 1; f <= 120; ++f) {
        city.AdvanceFrame();
        checker.Check(city.world(), f, kDt);
    }
    EXPECT_TRUE(checker.ok()) << checker.failures().front().Line();
    EXPECT_EQ(GameManager::Instance()->Wins, 4);
}

// A feature's own death cause and counter plug in beside the built-in ones.
TEST(InvariantChecker, AFeaturesDeathCauseExplainsItsDeath) {
    AutoplayFixture fx;
    HeadlessCity& city = fx.Launch();
    InvariantChecker checker;
    // Stands for a feature's own state. The cause registered below holds a reference to it, so it
    // must live as long as the checker uses that cause.
    bool captured = false;
    checker.AddDeathCause("capture", [&captured](World&) { return captured; });
    checker.Attach(city.world());
    for (int64_t f = 1; f <= 20; ++f) {
        // True for frame 10 alone, the frame of the death. The same HandlePlayerDeath call without
        // a cause breaks the death overlay rule in the table above.
        captured = f == 10;
        if (f == 10) GameDeathController::Instance()->HandlePlayerDeath(true, false);
        city.AdvanceFrame();
        checker.Check(city.world(), f, kDt);
    }
    EXPECT_TRUE(checker.ok()) << checker.failures().front().Line();
}

}  // namespace
}  // namespace sky::test
