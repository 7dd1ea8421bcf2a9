// The height counter's reset count against the values that keep arriving while it runs.
#include <gtest/gtest.h>

#include <string>

#include "HudTestScene.h"
#include "hud/LiveJumpHeightText.h"
#include "platform/tween/Tween.h"

namespace sky {
namespace {

using test::HudScene;

float ShownMetres(Text* label) { return std::stof(label->text); }

TEST(HeightResetCount, AWinCountsDownFromTheHeightShownBeforeIt) {
    HudScene s;
    s.Build();
    s.gm->UpdateMaxJumpHeight(1500);
    ASSERT_EQ(s.Height()->text, "15.0m");
    s.gm->ResetMaxJumpHeight();
    EXPECT_EQ(s.gm->MaxJumpHeight, 100);
    s.w.Advance(1.0);  // half of the 2 s count
    EXPECT_NEAR(ShownMetres(s.Height()), 8.0f, 0.3f);
    s.w.Advance(1.1);
    EXPECT_EQ(s.Height()->text, "1.0m");
}

TEST(HeightResetCount, ANewerHeightStopsTheCountAndShowsAtOnce) {
    // A growth tick inside the count must not be hidden under it.
    HudScene s;
    s.Build();
    s.gm->UpdateMaxJumpHeight(1500);
    s.gm->ResetMaxJumpHeight();
    s.w.Advance(0.5);
    s.gm->UpdateMaxJumpHeight(110);
    EXPECT_EQ(s.Height()->text, "1.1m");
    s.w.Advance(2.0);
    EXPECT_EQ(s.Height()->text, "1.1m");
    // The shake and the flash still end where they belong.
    EXPECT_FALSE(Tween::IsTweening(&s.Height()->transform()));
    EXPECT_EQ(s.Height()->faceColor(), Color::White());
}

TEST(LiveJumpHeight, AnOpenOfferFollowsTheGrowingHeight) {
    HudScene s;
    s.Build();
    GameObject* offer = s.w->CreateObject("Offer", s.hud);
    auto* label = offer->AddComponent<Text>();
    offer->AddComponent<LiveJumpHeightText>();
    s.gm->UpdateMaxJumpHeight(1234);
    s.w.Step();
    EXPECT_EQ(label->text, "<color=#00FF00>12.3m");
    s.w.Advance(5.1);  // one growth tick
    EXPECT_EQ(s.gm->MaxJumpHeight, 1244);
    EXPECT_EQ(label->text, "<color=#00FF00>12.4m");
    // Hidden, it is left alone, and shown again it is current at once.
    offer->SetActive(false);
    s.gm->UpdateMaxJumpHeight(2000);
    offer->SetActive(true);
    EXPECT_EQ(label->text, "<color=#00FF00>20.0m");
}

}  // namespace
}  // namespace sky
