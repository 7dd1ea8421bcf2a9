#pragma once
// The default city with its spawners switched off, for bots placed by hand on its real
// navigation mesh. The player stands on a street of the west district, far from the start.
#include <gtest/gtest.h>

#include <memory>

#include "bots/BotBehavior.h"
#include "bots/BotController.h"
#include "bots/BotSpawnManager.h"
#include "content/BotBuilder.h"
#include "content/DefaultCity.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "player/PlayerInputManager.h"
#include "save/GameDeathController.h"
#include "save/GameSaveManager.h"
#include "support/StartScreens.h"
#include "support/TestWorld.h"

namespace sky::test {

class BotCity : public ::testing::Test {
protected:
    // A north-south street of the west district; the crossing is its spawn point.
    static constexpr float kStreetX = -125.0f;
    static constexpr float kStreetZ = 25.0f;

    BotCity() {
        BotBehavior::ResetLoadingCheckpointFlag();
        tw_ = std::make_unique<TestWorld>(1.0 / 60.0);
        tw_->Load(content::BuildDefaultCity);
        for (BotSpawnManager* s : w().FindObjectsOfType<BotSpawnManager>(true)) s->gameObject().SetActive(false);
        tw_->Step(10);
        PassStartScreens(*tw_);
    }
    ~BotCity() override { BotBehavior::ResetLoadingCheckpointFlag(); }

    TestWorld& tw() { return *tw_; }
    World& w() { return tw_->world(); }

    static Vec3 Street(float z) { return Vec3(kStreetX, 0.05f, z); }

    GameObject* Player() { return w().FindWithTag("Player"); }
    Vec3 PlayerAt() { return Player()->transform().position(); }
    void PutPlayer(const Vec3& p) {
        Player()->transform().SetPosition(p);
        tw_->Step(2);
    }

    BotBehavior* AddBot(const Vec3& at) {
        GameObject* bot = w().Instantiate(content::BuildGroundBot, at, Quat(1, 0, 0, 0));
        tw_->Step();
        return bot->GetComponent<BotBehavior>();
    }
    static float Distance(const Component* a, const Vec3& p) { return glm::length(a->transform().position() - p); }

    // A checkpoint, written as a player writes it: by walking into the first save cube.
    void TouchSaveCube() {
        GameObject* cube = w().Find("SaveCube (1)");
        ASSERT_NE(cube, nullptr);
        if (w().time.time < 2.5) tw_->Advance(2.5 - w().time.time);  // save cubes wait out the start
        PutPlayer(cube->transform().position());
        tw_->Advance(0.5);
        GameSaveManager* save = GameSaveManager::Instance();
        ASSERT_TRUE(save && save->HasCheckpointFile()) << "the cube wrote no checkpoint";
    }

    bool AdvanceUntil(const std::function<bool()>& done, double seconds) {
        const double end = w().time.unscaledTime + seconds;
        while (!done()) {
            if (w().time.unscaledTime >= end) return false;
            tw_->Step();
        }
        return true;
    }

    bool ControlsOn() {
        PlayerInputManager* in = PlayerInputManager::Instance();
        return in && in->controlsEnabled;
    }

private:
    std::unique_ptr<TestWorld> tw_;
};

}  // namespace sky::test
