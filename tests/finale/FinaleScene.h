/*
 * Gives the finale tests a playable scene and the moves they share. Build has to come first: it
 * creates the objects inside Load, fills the pointers and steps five frames, and the accessors
 * follow those pointers without checking them. From there a test either steps onto the roof zone
 * to start the finale by play, or activates the finale object itself and parks the player out of
 * reach. AdvanceUntil and HitAt then carry it through the encounters, the first by waiting for a
 * state and the second by stopping the power slider.
 */
#pragma once
// A small finale: ground, one 104 m tower with the finale on its roof, the player, the
// camera, the HUD and the managers the city uses, built by the city's own builders.
#include <gtest/gtest.h>

#include <string>

#include "audio/AudioManager.h"
#include "content/CameraRigBuilder.h"
#include "content/CityMaterials.h"
#include "content/FinaleBuilder.h"
#include "content/GameSetup.h"
#include "content/HudBuilder.h"
#include "content/PlayerBuilder.h"
#include "content/Templates.h"
#include "core/GameManager.h"
#include "finale/PostLevelController.h"
#include "finale/PostLevelObstaclesDestroy.h"
#include "finale/PostLevelPowerAdjust.h"
#include "finale/PostLevelWinZone.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "player/PlayerController.h"
#include "player/PlayerInputManager.h"
#include "support/TestWorld.h"

namespace sky::test {

struct FinaleScene {
    static constexpr float kTowerHeight = 104;
    TestWorld w{1.0 / 60.0};
    GameObject* player = nullptr;
    GameObject* finale = nullptr;
    GameObject* tower = nullptr;
    AudioManager* audio = nullptr;

    void Build() {
        w.Load([this](World& world) {
            World::ConstructionScope scope(world);
            audio = world.CreateObject("AudioManager")->AddComponent<AudioManager>();
            GameObject* ground = world.CreateObject("Ground");
            // The box is 1 m thick and centred half a metre down, which puts its top at y = 0.
            ground->transform().SetPosition(Vec3(0, -0.5f, 0));
            ground->AddComponent<BoxCollider>()->size = Vec3(400, 1, 400);
            content::BuildingLot lot;
            lot.name = "Tower";
            lot.base = Vec3(0);
            lot.color = Color(0.7f, 0.7f, 0.75f);
            lot.size = Vec3(20, kTowerHeight, 20);
            tower = content::BuildSkyscraper(world, lot, content::CityMaterials::Shared(), nullptr);
            GameObject* cam = world.CreateObject("Main Camera");
            cam->tag = "MainCamera";
            cam->AddComponent<Camera>();
            player = content::BuildPlayer(world, Vec3(0, 0.1f, -30));
            content::AttachCameraController(world, cam, player);
            GameObject* hud = content::BuildHud(world);
            content::BuildMobileControls(world, hud);
            content::BuildGameManagers(world, player);
            // Comes after the tower, which it is attached to; BuildSkyscraper's result is passed
            // straight in.
            finale = content::AddFinale(world, tower);
        });
        w.Step(5);
    }

    PostLevelController* controller() const { return finale->GetComponent<PostLevelController>(); }
    PostLevelPowerAdjust* adjust() const { return controller()->powerAdjust.Get(); }
    GameManager* gm() const { return GameManager::Instance(); }
    PostLevelObstaclesDestroy* obstacle(int n) const {
        // The number becomes part of the path, as in Column/Obstacle_3, so it must belong to an
        // obstacle that exists.
        return finale->Find("Column/Obstacle_" + std::to_string(n))->GetComponent<PostLevelObstaclesDestroy>();
    }
    float playerY() const { return player->transform().position().y; }
    // The CharacterController is off while the position is written and on again afterwards, so it
    // takes no part in the jump from one place to the other.
    void Teleport(const Vec3& p) {
        auto* cc = player->GetComponent<CharacterController>();
        cc->SetEnabled(false);
        player->transform().SetPosition(p);
        cc->SetEnabled(true);
    }
    // Onto the finale zone on the roof.
    void StepOntoZone() {
        Teleport(tower->Find("FinaleZone")->transform().position() + Vec3(0, -0.5f, 0));
    }
    // Tests the condition before each step, so a state already reached costs no frame. A limit of
    // 3 s at 60 frames per second allows about 180 steps.
    bool AdvanceUntil(const std::function<bool()>& done, double maxSeconds) {
        for (double t = 0; t < maxSeconds; t += w.frameDt()) {
            if (done()) return true;
            w.Step(1);
        }
        // The loop ends after a step, so this last look catches a condition that became true in
        // that final frame.
        return done();
    }
    // Holds the player in the air far from the column, so no encounter starts by itself.
    void Park() {
        Teleport(Vec3(-60, 150, 0));
        // Both lines are needed: without gravity a fall speed left over from before would still
        // carry the player down.
        PlayerController::Instance()->gravity = 0;
        PlayerController::Instance()->ResetVerticalVelocity();
    }
    // Stops the slider at `value` with the panel's own button.
    void HitAt(float value) {
        adjust()->targetSlider->SetValue(value);
        // A failed ASSERT returns from this helper only, and the calling test goes on, so the
        // checks after a HitAt still run.
        ASSERT_TRUE(adjust()->overlayButton->Click());
    }
};

}  // namespace sky::test
