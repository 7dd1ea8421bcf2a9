// The reward fly-ins of the city: each heads for its own HUD counter, above the dialogs.
#include <gtest/gtest.h>

#include "bonuses/BonusAnimationUI.h"
#include "content/BonusBuilder.h"
#include "content/HudBuilder.h"
#include "content/ProgressionBuilder.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "support/TestWorld.h"

namespace sky::test {
namespace {

// Plays three reward fly-ins in turn under one freshly built HUD and compares each landing place
// with the icon of the counter it belongs to. The target is read before play starts, so it has to
// be set as soon as the object exists. Both rectangles are taken in canvas space and compared by
// their centres, so fly-in and icon may differ in size.
TEST(FlyIns, EachRewardFliesToItsCounterOnACanvasAboveTheDialogs) {
    TestWorld w;
    GameObject* hud = content::BuildHud(w.world());
    w.Step();
    struct Case {
        Template flyIn;
        const char* counter;
    };
    const Case cases[] = {{content::JumpFlyInTemplate(), "JumpsCounter"},
                          {content::HeightFlyInTemplate(), "HeightCounter"},
                          {content::WinAnimationTemplate(3), "WinsCounter"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counter);
        GameObject* g = w->Instantiate(c.flyIn, hud);
        auto* animation = g->GetComponent<BonusAnimationUI>();
        ASSERT_NE(animation, nullptr);
        const Vec2 target = animation->targetPosition;
        EXPECT_LT(target.x, -300) << "towards the counters on the left";
        EXPECT_GT(target.y, 200) << "and up";
        animation->PlayAnimation();
        // The extra hundredth of a second carries the clock past the end of the movement, so the
        // place compared is the resting one and not a frame in flight.
        w.Advance(animation->totalMovementTime + 0.01);
        const UIRect icon = hud->FindChild(c.counter)->FindChild("Icon")->GetComponent<RectTransform>()->canvasRect();
        const UIRect at = g->GetComponent<RectTransform>()->canvasRect();
        EXPECT_NEAR(at.x + at.width / 2, icon.x + icon.width / 2, 1);
        EXPECT_NEAR(at.y + at.height / 2, icon.y + icon.height / 2, 1);
        EXPECT_GT(g->GetComponent<Canvas>()->sortOrder, 100) << "above the modal layer";
    }
}

}  // namespace
}  // namespace sky::test
