/*
 * Tests the counters of the HUD and the effects played on them: texts, the short jumps-left
 * display, pulses with sparks and sound, and the animated height reset. Calls go straight to
 * UIManager, mostly without a game state, so that nothing else writes to the labels. Effects run
 * as timed routines and tweens that share a label's scale, position and face colour, so many tests
 * restart, overlap or cut off an effect and then check that the label is back at rest. The last
 * group removes references before the start and looks for the logged line.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "HudTestScene.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/tween/Tween.h"

namespace sky {
namespace {

using test::HudScene;

// Compares all four channels, alpha included, each within eps, for colours that need not come back
// bit for bit.
bool Near(const Color& a, const Color& b, float eps = 1e-4f) {
    return std::fabs(a.r - b.r) < eps && std::fabs(a.g - b.g) < eps && std::fabs(a.b - b.b) < eps &&
           std::fabs(a.a - b.a) < eps;
}

TEST(UIManager, StartsWithTheGameStateDefaultsWithoutOne) {
    HudScene s;
    s.Build(false);
    EXPECT_EQ(s.Wins()->text, "0");
    EXPECT_EQ(s.Jumps()->text, "3");
    EXPECT_EQ(s.Height()->text, "10.0m");
    EXPECT_EQ(s.Increment()->text, "");
    EXPECT_FALSE(s.Settings()->activeSelf());
    EXPECT_TRUE(s.ui->audioSource);
    // The rest colour is recorded at the start, before any pulse can change it. The pointer is
    // null for a label without a record, hence the assertion before it is read.
    ASSERT_NE(s.ui->OriginalColorOf(s.Wins()), nullptr);
    EXPECT_EQ(*s.ui->OriginalColorOf(s.Wins()), Color::White());
}

TEST(UIManager, StartsWithTheGameStateValues) {
    HudScene s;
    // Written before the start, so the labels must take the values up by themselves; no update
    // call is made here.
    s.Build(true, [](HudScene& h) {
        h.gm->Wins = 42;
        h.gm->MaxJumpCount = 5;
        h.gm->MaxJumpHeight = 1234;
    });
    EXPECT_EQ(s.Wins()->text, "42");
    EXPECT_EQ(s.Jumps()->text, "5");
    EXPECT_EQ(s.Height()->text, "12.3m");
}

// One call and the text it must leave on the label at the given path; what names the case in a
// failure.
struct TextCase {
    const char* what;
    std::function<void(HudScene&)> act;
    const char* label;
    const char* expected;
};

// Heights come in hundredths of a metre. The counter shows one decimal with ties rounded up: 1015
// is 10.15 m and gives 10.2m, although 10.15 as a float lies just below the tie and plain
// formatting would give 10.1. The growth label rounds alike, 25 to 0.3. The current height is
// rounded up to whole metres and held at zero from below, so 1 gives 1, 1230 gives 13 and -50
// gives 0.
TEST(UIManager, CounterTexts) {
    const TextCase cases[] = {
        {"wins", [](HudScene& s) { s.ui->UpdateWins(1234567); }, "HUD/WinsCounter/Text", "1234567"},
        {"negative wins", [](HudScene& s) { s.ui->UpdateWins(-5); }, "HUD/WinsCounter/Text", "-5"},
        {"max jump count", [](HudScene& s) { s.ui->UpdateMaxJumpCount(7); }, "HUD/JumpsCounter/Text", "7"},
        {"jumps left", [](HudScene& s) { s.ui->ShowJumpsLeftText(2, 3); }, "HUD/JumpsCounter/Text", "2/3"},
        {"jumps left via jump", [](HudScene& s) { s.ui->UpdateJumpsLeftDuringJump(0, 5); }, "HUD/JumpsCounter/Text",
         "0/5"},
        {"height 500", [](HudScene& s) { s.ui->UpdateMaxJumpHeight(500); }, "HUD/HeightCounter/Text", "5.0m"},
        {"height 100", [](HudScene& s) { s.ui->UpdateMaxJumpHeight(100); }, "HUD/HeightCounter/Text", "1.0m"},
        {"height tie rounds up", [](HudScene& s) { s.ui->UpdateMaxJumpHeight(1015); }, "HUD/HeightCounter/Text",
         "10.2m"},
        {"height 1234.56", [](HudScene& s) { s.ui->UpdateMaxJumpHeight(1234.56f); }, "HUD/HeightCounter/Text",
         "12.3m"},
        {"height 0", [](HudScene& s) { s.ui->UpdateMaxJumpHeight(0); }, "HUD/HeightCounter/Text", "0.0m"},
        {"settings texts: count", [](HudScene& s) { s.ui->UpdateJumpSettingsTexts(4, 250); },
         "HUD/JumpsCounter/Text", "4"},
        {"settings texts: height", [](HudScene& s) { s.ui->UpdateJumpSettingsTexts(4, 250); },
         "HUD/HeightCounter/Text", "2.5m"},
        {"growth 10", [](HudScene& s) { s.ui->ShowHeightIncrement(10); }, "HUD/HeightIncrement",
         "+0.1 m/per second"},
        {"growth 25", [](HudScene& s) { s.ui->ShowHeightIncrement(25); }, "HUD/HeightIncrement",
         "+0.3 m/per second"},
        {"growth 120", [](HudScene& s) { s.ui->ShowHeightIncrement(120); }, "HUD/HeightIncrement",
         "+1.2 m/per second"},
        {"current height 1230", [](HudScene& s) { s.player->UpdateCurrentHeight(1230); }, "HUD/CurrentHeight",
         "Height 13 m"},
        {"current height 1200", [](HudScene& s) { s.player->UpdateCurrentHeight(1200); }, "HUD/CurrentHeight",
         "Height 12 m"},
        {"current height -50", [](HudScene& s) { s.player->UpdateCurrentHeight(-50); }, "HUD/CurrentHeight",
         "Height 0 m"},
        {"current height 1", [](HudScene& s) { s.player->UpdateCurrentHeight(1); }, "HUD/CurrentHeight",
         "Height 1 m"},
    };
    for (const auto& c : cases) {
        // A new scene for each case, so no text or running display carries over from the one
        // before.
        HudScene s;
        s.Build(false);
        c.act(s);
        EXPECT_EQ(s.Shown(c.label), c.expected) << c.what;
    }
}

TEST(UIManager, JumpsLeftFallBackTwoSecondsAfterTheLastJump) {
    HudScene s;
    s.Build(false);
    s.ui->UpdateJumpsLeftDuringJump(2, 3);
    EXPECT_EQ(s.Jumps()->text, "2/3");
    s.w.Advance(1.5);
    // Restarts the 2 s wait. The first display would have ended at 2.0 s; now the end moves to 3.5
    // s, counted from the first jump.
    s.ui->UpdateJumpsLeftDuringJump(1, 3);
    EXPECT_EQ(s.Jumps()->text, "1/3");
    s.w.Advance(1.0);  // 2.5 s after the first jump, 1 s after the second
    EXPECT_EQ(s.Jumps()->text, "1/3");
    EXPECT_TRUE(s.ui->isShowingJumpsLeft);
    // 1.95 s after the second jump, one step before the wait is over.
    s.w.Advance(0.95);
    EXPECT_EQ(s.Jumps()->text, "1/3");
    s.w.Advance(0.1);  // 2.05 s after the second
    EXPECT_EQ(s.Jumps()->text, "3");
    EXPECT_FALSE(s.ui->isShowingJumpsLeft);
    // The handle is cleared when the routine ends, so it does not point to a finished one.
    EXPECT_FALSE(s.ui->hideJumpsCoroutine);
}

TEST(UIManager, AMaximumWrittenMidDisplayStillFallsBackOnTime) {
    HudScene s;
    s.Build(false);
    s.ui->UpdateJumpsLeftDuringJump(2, 3);
    // Writing a maximum neither stops the waiting routine nor clears the flag, so the routine
    // later overwrites the 5 with the 3 it was given.
    s.ui->UpdateMaxJumpCount(5);  // written at once; the routine still ends the display
    EXPECT_EQ(s.Jumps()->text, "5");
    EXPECT_TRUE(s.ui->isShowingJumpsLeft);
    s.w.Advance(2.05);
    EXPECT_EQ(s.Jumps()->text, "3");  // the maximum the display was started with
    EXPECT_FALSE(s.ui->isShowingJumpsLeft);
}

TEST(UIManager, AJumpWhileTheHudIsHiddenChangesNothing) {
    HudScene s;
    s.Build(false);
    s.hud->SetActive(false);
    // Routines do not run on a hidden HUD, so a display begun now would have nothing to end it.
    // The call therefore leaves both text and flag alone.
    s.ui->UpdateJumpsLeftDuringJump(2, 3);
    EXPECT_EQ(s.Jumps()->text, "3");
    EXPECT_FALSE(s.ui->isShowingJumpsLeft);
}

TEST(UIManager, AJumpsLeftDisplayCutOffByHidingTheHudFallsBackWhenShownAgain) {
    HudScene s;
    s.Build(false);
    s.ui->UpdateJumpsLeftDuringJump(1, 3);
    s.w.Advance(0.5);
    s.ui->ToggleSettingsMenu();  // hides the HUD, ending its routines
    s.w.Advance(3.0);
    // Time spent hidden does not count. Showing the HUD again begins a full new wait, which is why
    // the old 1/3 is still there at first and goes 2 s later.
    s.ui->ToggleSettingsMenu();
    EXPECT_EQ(s.Jumps()->text, "1/3");
    s.w.Advance(2.05);
    EXPECT_EQ(s.Jumps()->text, "3");
}

// ---------------------------------------------------------------- pulses

TEST(UIManager, APulseGrowsFlashesAndEndsAtRest) {
    HudScene s;
    s.Build(false);
    Text* wins = s.Wins();
    s.ui->PlayWinBonusEffects();
    EXPECT_TRUE(s.ui->isAnimatingWins);
    // The flash colours a material of the label's own; on the shared one it would tint the other
    // labels that use it.
    EXPECT_TRUE(wins->hasOwnMaterial());
    float peak = 0;
    bool sawRed = false, sawBlack = false;
    // Samples after each step, since the peak and the colours pass between steps. The limits for
    // red and black leave room for a step that misses the exact colour.
    for (int i = 0; i < 26; ++i) {  // 1.3 s
        s.w.Step();
        peak = std::max(peak, wins->transform().localScale().x);
        Color c = wins->faceColor();
        sawRed = sawRed || (c.r > 0.9f && c.g < 0.1f);
        sawBlack = sawBlack || (c.r < 0.1f && c.g < 0.1f && c.b < 0.1f);
    }
    EXPECT_GT(peak, 1.5f);
    EXPECT_LT(peak, 1.75f);  // out-back overshoots 1.6 a little
    EXPECT_TRUE(sawRed);
    EXPECT_TRUE(sawBlack);
    EXPECT_TRUE(s.ui->isAnimatingWins);
    // Now at 1.5 s: the pulse is still running at 1.3 s and must be over here.
    s.w.Advance(0.2);
    EXPECT_FALSE(s.ui->isAnimatingWins);
    EXPECT_EQ(wins->transform().localScale(), Vec3(1));
    EXPECT_EQ(wins->faceColor(), Color::White());
    // The shared material was never touched.
    EXPECT_EQ(wins->fontSharedMaterial()->GetColor("_FaceColor"), Color::White());
}

TEST(UIManager, APulseRestartedMidFlightStartsAndEndsAtRest) {
    HudScene s;
    s.Build(false);
    Text* jumps = s.Jumps();
    // Deliberately not white, so that returning to the recorded colour can be told apart from
    // returning to a fixed white.
    const Color rest(0.2f, 0.9f, 0.4f, 1);
    jumps->fontSharedMaterial()->SetColor("_FaceColor", rest);
    s.ui->originalColors.clear();  // record the new rest colour on the first pulse
    s.ui->AnimateBonusText(jumps);
    s.w.Advance(0.25);  // half grown and red
    // These two assertions make sure that the restart really happens in mid-flight; otherwise the
    // checks after it would prove nothing.
    ASSERT_GT(jumps->transform().localScale().x, 1.2f);
    ASSERT_FALSE(Near(jumps->faceColor(), rest));

    s.ui->AnimateBonusText(jumps);
    // Scale and colour are put back within the call itself, before any step, so the new pulse
    // starts from rest.
    EXPECT_EQ(jumps->transform().localScale(), Vec3(1));
    EXPECT_TRUE(Near(jumps->faceColor(), rest));
    EXPECT_TRUE(s.ui->isAnimatingJumps);

    float peak = 0;
    // 0.25 s plus 1.3 s is 1.55 s after the first pulse began, and a pulse is over by 1.5 s.
    for (int i = 0; i < 26; ++i) {  // past where the first pulse would have ended
        s.w.Step();
        peak = std::max(peak, jumps->transform().localScale().x);
    }
    // Growing by 1.6 from a scale of 1.2 would reach 1.92, well above this limit.
    EXPECT_LT(peak, 1.75f);  // never 1.6 times a half-grown scale
    EXPECT_TRUE(s.ui->isAnimatingJumps) << "the first pulse's finish must not end the second";
    s.w.Advance(0.2);
    EXPECT_FALSE(s.ui->isAnimatingJumps);
    EXPECT_EQ(jumps->transform().localScale(), Vec3(1));
    EXPECT_TRUE(Near(jumps->faceColor(), rest));
}

TEST(UIManager, TwoPulsesOnDifferentCountersDoNotTouchEachOther) {
    HudScene s;
    s.Build(false);
    s.ui->PlayWinBonusEffects();
    // The win pulse is under way when the height pulse begins. At the end of the test they are 1.8
    // s and 1.6 s old, so both must have finished.
    s.w.Advance(0.2);
    s.ui->PlayHeightBonusEffects(500);
    EXPECT_TRUE(s.ui->isAnimatingWins);
    EXPECT_GT(s.Wins()->transform().localScale().x, 1.1f);
    s.w.Advance(1.6);
    EXPECT_FALSE(s.ui->isAnimatingWins);
    EXPECT_FALSE(s.ui->isAnimatingHeight);
    EXPECT_EQ(s.Height()->transform().localScale(), Vec3(1));
}

TEST(UIManager, ABonusEffectSparksSoundsAndPulses) {
    HudScene s;
    s.Build(false);
    s.w.audio().Clear();
    s.ui->PlayJumpBonusEffects(2);
    GameObject* sparks = s.w->Find("HUD/JumpsCounter/Text/BonusSparks");
    ASSERT_NE(sparks, nullptr);
    ParticleSystem* ps = sparks->GetComponent<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    // The sparks sit at their anchor on the label, without an offset.
    EXPECT_EQ(sparks->GetComponent<RectTransform>()->anchoredPosition, Vec2(0));
    s.w.Step();
    EXPECT_TRUE(ps->isPlaying());
    // One call makes exactly one sound; the list was emptied before it.
    EXPECT_EQ(s.w.audio().PlayedClips(), std::vector<std::string>{"RewardBonus"});
    EXPECT_TRUE(s.ui->isAnimatingJumps);
    // Removed after its duration plus the longest lifetime.
    s.w.Advance(ps->duration + ps->startLifetime.max + 0.1);
    // The object and its ParticleSystem no longer exist at this point, so sparks and ps must not
    // be read any more.
    EXPECT_EQ(s.w->Find("HUD/JumpsCounter/Text/BonusSparks"), nullptr);
}

TEST(UIManager, AnEffectWithoutParticlesWarnsAndStays) {
    HudScene s;
    s.Build(false, [](HudScene& h) {
        // A template is a function that creates the effect under the given parent. This one
        // returns an object without a particle system, so there is no duration or lifetime to time
        // its removal by, and it stays.
        h.ui->winBonusParticleEffect = [](World& world, GameObject* parent) {
            return world.CreateObject("Empty", parent);
        };
    });
    s.ui->PlayWinBonusEffects();
    EXPECT_TRUE(s.w.log().Contains(LogLevel::Warning, "PlayWinBonusEffects: ParticleSystem не найден"));
    s.w.Advance(3);
    EXPECT_NE(s.w->Find("HUD/WinsCounter/Text/Empty"), nullptr);
    EXPECT_FALSE(s.ui->isAnimatingWins);  // the pulse still ran and ended
}

TEST(UIManager, PlayBonusEffectsByName) {
    HudScene s;
    s.Build(false);
    // The mixed spelling of the three names shows that case does not matter. An unknown name just
    // logs a warning.
    s.ui->PlayBonusEffects("WIN", 1);
    EXPECT_TRUE(s.ui->isAnimatingWins);
    s.ui->PlayBonusEffects("Height", 100);
    EXPECT_TRUE(s.ui->isAnimatingHeight);
    s.ui->PlayBonusEffects("jump", 1);
    EXPECT_TRUE(s.ui->isAnimatingJumps);
    s.ui->PlayBonusEffects("coin", 1);
    EXPECT_TRUE(s.w.log().Contains(LogLevel::Warning, "PlayBonusEffects: Неизвестный тип бонуса 'coin'."));
}

// ---------------------------------------------------------------- height reset

TEST(UIManager, TheResetCountsShakesFlashesAndEndsOnTheTarget) {
    HudScene s;
    s.Build(false);
    Text* height = s.Height();
    auto* rect = height->GetComponent<RectTransform>();
    // Taken before the reset, because the shake moves the label away from it.
    const Vec2 restPosition = rect->anchoredPosition;
    // The start of the count is read from the text shown, here 10.0m, and not from the game state,
    // which this scene lacks.
    s.ui->AnimateResetMaxJumpHeight(100, 2);
    EXPECT_EQ(height->faceColor(), Color::Red());
    bool moved = false;
    bool vertical = false;
    for (int i = 0; i < 20; ++i) {  // the first second
        s.w.Step();
        // The shake may move the label sideways only; a vertical move would show up in the second
        // flag.
        moved = moved || rect->anchoredPosition.x != restPosition.x;
        vertical = vertical || rect->anchoredPosition.y != restPosition.y;
    }
    EXPECT_TRUE(moved);
    EXPECT_FALSE(vertical);
    // Reads the leading number and stops at the unit. The count falls by 4.5 m a second, or 0.225
    // m a step, so the tolerance of 0.3 covers one step and the rounding to one decimal.
    float shown = std::stof(height->text);
    EXPECT_NEAR(shown, 5.5f, 0.3f);  // 1000 -> 100 linearly, half way
    // At 2.05 s the count and the shake are done, while the flash gets another 0.15 s to return to
    // white.
    s.w.Advance(1.05);
    EXPECT_EQ(height->text, "1.0m");
    EXPECT_EQ(rect->anchoredPosition, restPosition);
    s.w.Advance(0.15);
    EXPECT_EQ(height->faceColor(), Color::White());
    // The label and its transform are separate tween targets, so both are checked for leftovers.
    EXPECT_FALSE(Tween::IsTweening(height));
    EXPECT_FALSE(Tween::IsTweening(&height->transform()));
}

TEST(UIManager, AResetOnTheShownValueKeepsTheCountButStillFlashes) {
    HudScene s;
    s.Build(false);
    // Puts the target on the label beforehand, so the count has no distance to cover and the flash
    // has to keep its own time.
    s.ui->UpdateMaxJumpHeight(100);
    s.ui->AnimateResetMaxJumpHeight(100, 2);
    s.w.Advance(1.0);
    EXPECT_EQ(s.Height()->text, "1.0m");
    Color mid = s.Height()->faceColor();
    EXPECT_LT(mid.g, 0.1f);  // red darkening to black
    s.w.Advance(1.2);
    EXPECT_EQ(s.Height()->faceColor(), Color::White());
}

TEST(UIManager, AnInterruptedResetLeavesTheLabelInPlace) {
    HudScene s;
    s.Build(false);
    Text* height = s.Height();
    auto* rect = height->GetComponent<RectTransform>();
    const Vec2 restPosition = rect->anchoredPosition;
    s.ui->AnimateResetMaxJumpHeight(100, 2);
    s.w.Advance(0.5);
    s.ui->AnimateResetMaxJumpHeight(300, 2);  // a second reset mid-shake
    // The label is moved back within the call. If the new shake started from the shifted place, it
    // would take that as its rest and leave the label there for good.
    EXPECT_EQ(rect->anchoredPosition, restPosition);
    s.w.Advance(0.3);
    s.ui->PlayHeightBonusEffects(10);  // runs alongside the shake
    // Now 0.5 s into the second reset. The first bonus pulse found no other pulse to stop, so the
    // shake is still going.
    s.w.Advance(0.2);
    EXPECT_NE(rect->anchoredPosition, restPosition);
    s.ui->PlayHeightBonusEffects(10);  // stopping a running pulse stops the shake with it
    EXPECT_EQ(rect->anchoredPosition, restPosition);
    // The second reset is 3 s old after this, so its 2 s count is over. Stopping the shake did not
    // stop the count, which still arrives at 3.0m.
    s.w.Advance(2.5);
    EXPECT_EQ(height->text, "3.0m");
    EXPECT_EQ(rect->anchoredPosition, restPosition);
    EXPECT_EQ(height->faceColor(), Color::White());
    EXPECT_EQ(height->transform().localScale(), Vec3(1));
}

TEST(UIManager, AnUnreadableHeightFallsBackToTheTarget) {
    HudScene s;
    s.Build(false);
    // Text that does not begin with a number cannot give a starting height. The count then starts
    // at the target itself, so 2.5m appears from the first step and stays.
    s.Height()->text = "lots";
    s.ui->AnimateResetMaxJumpHeight(250, 1);
    EXPECT_TRUE(s.w.log().Contains(LogLevel::Error,
                                   "AnimateResetMaxJumpHeight: Не удалось распарсить текущую высоту из HeightText."));
    s.w.Step();
    EXPECT_EQ(s.Height()->text, "2.5m");
    s.w.Advance(1.2);
    EXPECT_EQ(s.Height()->text, "2.5m");
}

// ---------------------------------------------------------------- missing references

struct MissingCase {
    const char* what;
    std::function<void(HudScene&)> remove;
    std::function<void(HudScene&)> act;
    LogLevel level;
    const char* line;
};

TEST(UIManager, MissingReferencesLogAndDoNotCrash) {
    const MissingCase cases[] = {
        {"a counter", [](HudScene& s) { s.ui->WinsText = nullptr; },
         [](HudScene& s) {
             // Besides the win calls, one on another counter is made, to show that a single
             // missing label does not break the rest. The line looked for is the general one about
             // the main elements.
             s.ui->UpdateWins(3);
             s.ui->PlayWinBonusEffects();
             s.ui->ShowJumpsLeftText(1, 3);
         },
         LogLevel::Error, "UIManager: Все основные элементы UI"},
        {"the settings canvas", [](HudScene& s) { s.ui->SettingCanvas = nullptr; },
         [](HudScene& s) { s.ui->ToggleSettingsMenu(); }, LogLevel::Error,
         "UIManager: GameCanvas и SettingCanvas должны быть назначены в сцене!"},
        {"the settings button", [](HudScene& s) { s.ui->SettingsButton = nullptr; }, [](HudScene&) {},
         LogLevel::Warning, "UIManager: SettingsButton не назначена."},
        {"the growth label", [](HudScene& s) { s.ui->HeightIncrementText = nullptr; },
         [](HudScene& s) { s.ui->ShowHeightIncrement(10); }, LogLevel::Warning,
         "ShowHeightIncrement: HeightIncrementText не назначен."},
        {"the height label", [](HudScene& s) { s.ui->HeightText = nullptr; },
         [](HudScene& s) {
             // Both the direct write and the animated reset are tried; the logged line expected is
             // the reset's.
             s.ui->UpdateMaxJumpHeight(300);
             s.ui->AnimateResetMaxJumpHeight(100, 2);
         },
         LogLevel::Error, "AnimateResetMaxJumpHeight: HeightText не назначен."},
        {"a pulse without a label", [](HudScene&) {}, [](HudScene& s) { s.ui->AnimateBonusText(nullptr); },
         LogLevel::Warning, "AnimateBonusText: Переданный текст является null."},
        {"the jump template", [](HudScene& s) { s.ui->jumpBonusParticleEffect = nullptr; },
         [](HudScene& s) { s.ui->PlayJumpBonusEffects(1); }, LogLevel::Warning,
         "PlayJumpBonusEffects: jumpBonusParticleEffect не назначен."},
        {"the height template", [](HudScene& s) { s.ui->heightBonusParticleEffect = nullptr; },
         [](HudScene& s) { s.ui->PlayHeightBonusEffects(1); }, LogLevel::Warning,
         "PlayHeightBonusEffects: heightBonusParticleEffect не назначен."},
        {"the win template", [](HudScene& s) { s.ui->winBonusParticleEffect = nullptr; },
         [](HudScene& s) { s.ui->PlayWinBonusEffects(); }, LogLevel::Warning,
         "PlayWinBonusEffects: winBonusParticleEffect не назначен."},
        {"the managers of the other screens", [](HudScene&) {},
         [](HudScene& s) { s.ui->ShowCharacterSelection(); }, LogLevel::Error,
         "UIManager: Не удалось найти StartShopManager для показа UI выбора персонажа."},
        {"the location manager", [](HudScene&) {}, [](HudScene& s) { s.ui->ShowLevelSelection(); },
         LogLevel::Error, "UIManager: Не удалось найти GameLevelsManager для показа UI выбора локации."},
    };
    for (const auto& c : cases) {
        HudScene s;
        s.Build(false, [&](HudScene& h) { c.remove(h); });
        s.w.audio().Clear();
        c.act(s);
        // Longer than the 2 s routines, so one that touches the missing reference late would still
        // do so inside the test.
        s.w.Advance(2.5);
        EXPECT_TRUE(s.w.log().Contains(c.level, c.line)) << c.what;
    }
}

TEST(UIManager, AMissingTemplatePlaysNeitherSoundNorPulse) {
    HudScene s;
    s.Build(false, [](HudScene& h) { h.ui->winBonusParticleEffect = nullptr; });
    // Clears earlier sounds, so that an empty list below means this call played none.
    s.w.audio().Clear();
    s.ui->PlayWinBonusEffects();
    EXPECT_FALSE(s.ui->isAnimatingWins);
    EXPECT_TRUE(s.w.audio().PlayedClips().empty());
    // Without a template the call gives up before the pulse, so the label does not even get a
    // material of its own. A template that merely lacks particles still lets the pulse run.
    EXPECT_FALSE(s.Wins()->hasOwnMaterial());
}

TEST(UIManager, ASecondHudDestroysItself) {
    HudScene s;
    s.Build(false);
    GameObject* second = s.w->CreateObject("SecondHud");
    // Both managers are single instances. Added to an object while the first HUD lives, they have
    // that object removed by the next step, and Instance keeps returning the first ones.
    second->AddComponent<UIManager>();
    second->AddComponent<PlayerUIManager>();
    s.w.Step();
    EXPECT_EQ(s.w->Find("SecondHud"), nullptr);
    EXPECT_EQ(UIManager::Instance(), s.ui);
    EXPECT_EQ(PlayerUIManager::Instance(), s.player);
}

}  // namespace
}  // namespace sky
