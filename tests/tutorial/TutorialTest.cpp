/*
 * Plays the tutorial chain without real movement or physics: trigger events are sent by hand, and
 * the tests read the progress, the panel, the arrow trail and the log. TutorialScene wires the
 * manager, the beacon and three points together; a test steps it first so that the components
 * start, then reaches points or calls Initialize as a load would. Progress counts the points
 * passed and picks the next target, which in turn decides the instruction shown and where the
 * beacon's arrows lead. The last test covers the input hints in a world of its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"
#include "tutorial/TutorialBeacon.h"
#include "tutorial/TutorialChooseInput.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/TutorialPoint.h"

namespace sky::test {
namespace {

// Serves as the beacon's arrow prefab: the function is assigned to arrowPrefab, and the beacon
// calls it for the arrows of its trail.
GameObject* Arrow(World& w, GameObject* parent) {
    GameObject* g = w.CreateObject("Arrow", parent);
    g->AddComponent<MeshRenderer>();
    return g;
}

// Three points in a row 10 m apart, the panel, the button and the beacon on the player.
struct TutorialScene {
    // A tenth of a second a frame, so Advance(0.5) takes five steps.
    TestWorld w{0.1};
    TutorialManager* t = nullptr;
    TutorialBeacon* beacon = nullptr;
    GameObject* panel = nullptr;
    Text* text = nullptr;
    GameObject* button = nullptr;
    GameObject* player = nullptr;
    BoxCollider* body = nullptr;
    // The scene's own list in the original order. The manager's chain can lose entries, so the
    // same index may name different points in the two.
    std::vector<GameObject*> points;

    explicit TutorialScene(int instructionCount = 3) {
        World& world = w.world();
        // Lasts until the constructor returns, so all the objects and the manager's fields below
        // are set up within one scope.
        World::ConstructionScope scope(world);
        player = world.CreateObject("Player");
        player->tag = "Player";
        body = player->AddComponent<BoxCollider>();
        beacon = world.CreateObject("Beacon", player)->AddComponent<TutorialBeacon>();
        beacon->arrowPrefab = Arrow;
        panel = world.CreateObject("Panel");
        text = world.CreateObject("Text", panel)->AddComponent<Text>();
        // The manager is given no reference to the button, so the name is what ties the two
        // together; it comes from the manager's own constant.
        button = world.CreateObject(TutorialManager::kButtonName);
        t = world.CreateObject("Tutorial")->AddComponent<TutorialManager>();
        for (int i = 0; i < 3; ++i) {
            GameObject* p = world.CreateObject("Point" + std::to_string(i));
            // Places the points at z 10, 20 and 30, with the player left at the origin.
            p->transform().SetPosition(Vec3(0, 0, 10.0f * static_cast<float>(i + 1)));
            points.push_back(p);
            t->tutorialPoints.emplace_back(p);
        }
        // May be fewer than the three points, which is how the test of a missing text gets its
        // chain.
        for (int i = 0; i < instructionCount; ++i) t->instructions.push_back("Go to " + std::to_string(i));
        t->instructionPanel = panel;
        t->instructionText = text;
        t->tutorialBeacon = beacon;
    }
    // Sends the trigger event straight to the point, so the player does not move and the distances
    // to the points stay as they were. The step afterwards lets the panel and the beacon follow
    // the new progress.
    void Reach(int i) {
        w->SendTriggerEnter(*points[static_cast<size_t>(i)], *body);
        w.Step();
    }
    // The panel, the text component and the exact wording must all agree; a right text on a hidden
    // panel does not count.
    bool Showing(const std::string& instruction) const {
        return panel->activeSelf() && text->enabled() && text->text == instruction;
    }
};

TEST(Tutorial, AFirstStartLeadsToPointZeroAndReachingItSavesAndHidesTheGuidance) {
    TutorialScene s;
    s.w.Step(2);
    EXPECT_TRUE(s.points[0]->GetComponent<TutorialPoint>()) << "every point gets its trigger";
    EXPECT_TRUE(s.Showing("Go to 0"));
    EXPECT_EQ(s.beacon->target.Get(), &s.points[0]->transform());
    // Point 0 is 10 m from the player, which makes four arrows, at 2, 4, 6 and 8 m.
    EXPECT_EQ(s.beacon->arrows.size(), 4u);
    s.w.Advance(0.5);
    EXPECT_NE(s.text->faceColor(), Color::White()) << "the instruction pulses";

    s.Reach(0);
    EXPECT_EQ(s.t->totalProgress, 1);
    EXPECT_EQ(s.t->CurrentIndex(), 1);
    // The log is part of what is tested: rewording these messages in the manager breaks the test.
    // The reported step is the index of the point just reached, 0, not the new progress of 1.
    EXPECT_TRUE(s.w.log().Contains("[TutorialManager] Достигнута точка 0, totalProgress: 0 -> 1"));
    EXPECT_TRUE(s.w.log().Contains("[TutorialManager] Отправка события Tutorial - step: 0, name: Go to 0"));
    EXPECT_FALSE(s.t->isTutorialVisible) << "hidden after the first point";
    EXPECT_FALSE(s.panel->activeSelf());
    EXPECT_FALSE(s.beacon->arrowsVisible);

    // Hiding the guidance did not stop the chain: shown again, it leads to point 1 at once.
    s.t->ToggleTutorial();  // the tutorial button
    s.w.Step(2);
    EXPECT_TRUE(s.Showing("Go to 1"));
    EXPECT_TRUE(s.beacon->arrowsVisible);
    EXPECT_EQ(s.beacon->target.Get(), &s.points[1]->transform());
}

TEST(Tutorial, APointReachedOutOfOrderChangesNothing) {
    TutorialScene s;
    s.w.Step(2);
    s.Reach(0);
    // Point 1 is due, so reaching point 2 neither counts nor skips ahead.
    s.Reach(2);
    EXPECT_EQ(s.t->totalProgress, 1);
    EXPECT_EQ(s.t->activeTargetIndex, 1);
    GameObject* stranger = s.w->CreateObject("Stranger");
    // This time the point is the one that is due, so the collider's owner is the only reason left
    // to ignore it.
    s.w->SendTriggerEnter(*s.points[1], *stranger->AddComponent<BoxCollider>());
    EXPECT_EQ(s.t->totalProgress, 1) << "only the player reaches points";
}

TEST(Tutorial, ALoadWithProgressResumesAtTheNextPoint) {
    TutorialScene s;
    s.w.Step(2);
    s.t->Initialize(1);
    // Passed points are switched off within the call, but leave the chain only later, hence the
    // steps before the count is checked.
    EXPECT_FALSE(s.points[0]->activeSelf());
    s.w.Step(2);
    EXPECT_EQ(s.t->PointCount(), 2) << "removed from the chain at the end of that frame";
    // The chain has shifted, so its entry 0 is now the original point 1. Texts and reported steps
    // still follow the original numbering: "Go to 1" is shown, and the step logged below is 1, not
    // 0.
    EXPECT_EQ(s.t->tutorialPoints[0].Get(), s.points[1]);
    EXPECT_TRUE(s.Showing("Go to 1"));
    EXPECT_EQ(s.beacon->target.Get(), &s.points[1]->transform());
    s.Reach(1);
    EXPECT_EQ(s.t->totalProgress, 2);
    EXPECT_TRUE(s.w.log().Contains("[TutorialManager] Отправка события Tutorial - step: 1, name: Go to 1"));
}

TEST(Tutorial, AFinishedTutorialEndsForGoodAndNeverReturns) {
    TutorialScene s;
    s.w.Step(2);
    // A Ref tells when its object has been destroyed; the raw pointer in the scene could not be
    // tested after that.
    const Ref<GameObject> button = s.button;  // the object is gone once the frame ends
    // Progress 3 equals the number of points, so there is nothing left to lead to and the tutorial
    // ends. The total then reads kEnded in place of a count.
    s.t->Initialize(3);
    s.w.Step();
    EXPECT_TRUE(s.t->isTutorialFinished);
    EXPECT_EQ(s.t->TotalProgress(), TutorialManager::kEnded);
    EXPECT_EQ(s.t->PointCount(), 0);
    EXPECT_FALSE(button) << "the guide button is destroyed";
    EXPECT_FALSE(s.panel->activeSelf());
    // Tries both ways back: a forced show, and a load whose progress of 1 would resume an
    // unfinished chain.
    s.t->ForceShowTutorial();
    s.t->Initialize(1);
    s.w.Step(2);
    EXPECT_EQ(s.t->TotalProgress(), TutorialManager::kEnded) << "a later load cannot bring it back";
    EXPECT_FALSE(s.text->enabled() && s.panel->activeSelf());
}

TEST(Tutorial, TheLastPointPassesTheChainAndHidesTheButton) {
    TutorialScene s;
    // Moves the automatic hiding from the first point, where the first-start test meets it, to the
    // third, so the guidance is not put away early.
    s.t->autoHidePointIndex = 3;
    s.w.Step(2);
    // Takes the progress from 0 to 3 in order; after the third point there is no next target, and
    // the button, the panel and the arrows all go.
    for (int i = 0; i < 3; ++i) s.Reach(i);
    EXPECT_EQ(s.t->totalProgress, 3);
    EXPECT_FALSE(s.button->activeSelf());
    EXPECT_FALSE(s.panel->activeSelf());
    EXPECT_FALSE(s.beacon->arrowsVisible);
}

// A chain with fewer texts than points still runs: the point without one shows none,
// and its step is reported with an empty name instead of reading past the list.
TEST(Tutorial, APointWithoutInstructionRunsWithoutText) {
    TutorialScene s(1);
    // Beyond the end of the chain, so the guidance is not hidden by this setting and the manager
    // does come to ask for the missing text.
    s.t->autoHidePointIndex = 5;
    s.w.Step(2);
    EXPECT_TRUE(s.w.log().Contains(LogLevel::Error, "Количество инструкций должно быть равно количеству точек"));
    s.Reach(0);
    // After point 0 the progress is 1, but the list holds only index 0.
    EXPECT_TRUE(s.w.log().Contains(LogLevel::Warning, "TutorialManager: Инструкция для индекса 1 отсутствует."));
    s.Reach(1);
    EXPECT_EQ(s.t->totalProgress, 2);
    EXPECT_TRUE(s.w.log().Contains("[TutorialManager] Отправка события Tutorial - step: 1, name: "));
}

TEST(Tutorial, ThePointsGoneWithTheSceneLeaveTheChainAlone) {
    auto s = std::make_unique<TutorialScene>();
    s->w.Step(2);
    s->Reach(0);
    TutorialManager* t = s->t;
    // Point 2 is not the current target, so losing it must not touch the progress. The count falls
    // from 3 to 2, which also shows that point 0 was reached but stayed in the chain.
    s->w->Destroy(s->points[2]);
    s->w.Step();
    EXPECT_EQ(t->PointCount(), 2) << "an object destroyed in play leaves the chain";
    EXPECT_EQ(t->totalProgress, 1);
}

// ---------------------------------------------------------------- the arrow trail

TEST(TutorialBeacon, ArrowsEveryTwoMetresUpToTheLastMetre) {
    struct Case {
        float distance;
        int arrows;
    };
    // Arrows stand 2 m apart from 2 m on, and the last metre before the target stays free. That
    // makes the count (distance - 1) / 2 rounded down: 2.9 gives 0.95 and so 0, 3 gives 1, 4.9
    // gives 1.95 and so 1, 10 gives 4.5 and so 4. At distance 0 the count is 0, not negative.
    const Case cases[] = {{0, 0}, {2.9f, 0}, {3, 1}, {4.9f, 1}, {5, 2}, {10, 4}, {11, 5}};
    // Needs no world or target, as the count follows from the distance alone.
    TutorialBeacon beacon;
    for (const Case& c : cases) EXPECT_EQ(beacon.ArrowCountFor(c.distance), c.arrows) << c.distance;
}

TEST(TutorialBeacon, TheTrailFollowsThePlayerAndPointsAtTheTarget) {
    TutorialScene s;
    s.w.Step(2);
    ASSERT_EQ(s.beacon->arrows.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        const Vec3 at = s.beacon->arrows[i]->transform().position();
        EXPECT_NEAR(at.z, 2.0f + 2.0f * static_cast<float>(i), 1e-4);
        EXPECT_NEAR(at.y, 0.1f, 1e-4);
        // The model points along its own +Y; laid flat by the extra turn, it points at the target.
        const Vec3 tip = s.beacon->arrows[i]->transform().rotation() * Vec3(0, 1, 0);
        EXPECT_GT(tip.z, 0.99f) << i;
        // The tolerance leaves room for a slight tilt: from the last arrow, 2 m before the point
        // and 0.1 m up, the slope down to the ground is about 0.05.
        EXPECT_NEAR(tip.y, 0, 0.06f) << "lying flat";
    }
    // Leaves 4 m to the point: (4 - 1) / 2 is 1.5, so one arrow remains.
    s.player->transform().SetPosition(Vec3(0, 0, 6));
    s.w.Step();
    EXPECT_EQ(s.beacon->arrows.size(), 1u);
    const GameObject* kept = s.beacon->arrows[0].Get();
    s.beacon->SetTarget(&s.points[0]->transform());
    EXPECT_EQ(s.beacon->arrows[0].Get(), kept) << "the same target keeps the trail";
    s.points[0]->transform().SetPosition(Vec3(0, 0, 11));
    // The same transform as before, but it now stands elsewhere. The trail is dropped within the
    // call, and no step runs before the check.
    s.beacon->SetTarget(&s.points[0]->transform());
    EXPECT_TRUE(s.beacon->arrows.empty()) << "a moved target rebuilds it";
    s.beacon->SetTarget(nullptr);
    EXPECT_TRUE(s.w.log().Contains(LogLevel::Error, "TutorialBeacon: Попытка установить null как цель."));
}

TEST(TutorialBeacon, HiddenArrowsStayPutAndCatchUpWhenShown) {
    TutorialScene s;
    s.w.Step(2);
    s.beacon->ToggleArrows(false);
    // Kept in local space, so that being carried along by the player would not count as being laid
    // out again.
    const Vec3 local = s.beacon->arrows[0]->transform().localPosition();
    s.player->transform().SetPosition(Vec3(5, 0, 0));
    s.w.Step();
    EXPECT_NEAR(glm::length(s.beacon->arrows[0]->transform().localPosition() - local), 0, 1e-4) << "not laid out while hidden";
    EXPECT_FALSE(s.beacon->arrows[0]->activeSelf());
    s.beacon->ToggleArrows(true);
    // Showing the arrows is followed by a frame, in which the trail is laid out from the player's
    // new place.
    s.w.Step();
    // On the line from (5, 0, 0) to the point at (0, 0, 10), two metres out.
    EXPECT_NEAR(s.beacon->arrows[0]->transform().position().x, 5 - 2 * 5 / std::sqrt(125.0f), 1e-3);
}

// A standing player's trail is left alone frame after frame, but an arrow knocked out of
// place is put back the next frame.
TEST(TutorialBeacon, AStillTrailStaysAndAMovedArrowIsPutBack) {
    TutorialScene s;
    s.w.Step(2);
    ASSERT_EQ(s.beacon->arrows.size(), 4u);
    Transform& arrow = s.beacon->arrows[1]->transform();
    const Vec3 at = arrow.position();
    const Quat facing = arrow.rotation();
    // Grows when the transform is written, so an equal number after three frames shows that the
    // beacon wrote nothing, not even the same values.
    const uint64_t version = arrow.version();
    s.w.Step(3);
    EXPECT_EQ(arrow.version(), version) << "nothing to lay out again";
    // Knocks the arrow out of both place and direction, since the beacon has to restore the two
    // together.
    arrow.SetPosition(at + Vec3(3, 1, 0));
    arrow.SetRotation(Quat(1, 0, 0, 0));
    s.w.Step();
    // Compared exactly: neither the player nor the target moved, so the layout must come out the
    // same as before.
    EXPECT_EQ(arrow.position(), at);
    EXPECT_EQ(arrow.rotation(), facing);
}

// ---------------------------------------------------------------- input hints

TEST(TutorialChooseInput, AHintGoesOnceItsControlIsUsed) {
    TestWorld w{0.1};
    TutorialChooseInput* c = nullptr;
    {
        // The inner braces end the scope before the first step, by which time the hint references
        // are filled in.
        World::ConstructionScope scope(w.world());
        GameObject* root = w->CreateObject("Hints");
        c = root->AddComponent<TutorialChooseInput>();
        c->uiPC = w->CreateObject("PC", root);
        c->uiMobile = w->CreateObject("Mobile", root);
        c->wasd = w->CreateObject("Wasd", c->uiPC.Get());
        c->mouse = w->CreateObject("Mouse", c->uiPC.Get());
    }
    w.Step();
    EXPECT_TRUE(c->uiPC->activeSelf());
    EXPECT_FALSE(c->uiMobile->activeSelf()) << "no input manager: the desktop hints";
    // Sets a starting position and gives it a frame, so that the jump to (300, 300) is seen as a
    // movement between two frames.
    w.input().SetMousePosition(Vec2(100, 100));
    w.Step();
    w.input().SetMousePosition(Vec2(300, 300));
    w.Step();
    EXPECT_FALSE(c->mouseMoved) << "a move without the right button is no look";
    // The key named "right" counts as walking: it sets wasdTouched although it is none of the four
    // letters.
    w.input().HoldKey("right");
    w.Step(2);
    w.input().ReleaseKey("right");
    EXPECT_TRUE(c->wasdTouched);
    // The reference is empty because the used hint is destroyed, not merely hidden.
    EXPECT_FALSE(c->wasd);
}

}  // namespace
}  // namespace sky::test
