#pragma once
// The player of the default city on a floor, with the game state, a main camera
// looking along +Z and, when asked, the touch controls on a phone-sized HUD.
#include <cmath>
#include <string>

#include "content/PlayerBuilder.h"
#include "core/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"
#include "player/CameraController.h"
#include "player/PlayerController.h"
#include "player/PlayerInputManager.h"
#include "support/TestWorld.h"

namespace sky::test {

inline GameObject* MakeBlock(World& w, const std::string& name, const Vec3& centre, const Vec3& size) {
    GameObject* g = w.CreateObject(name);
    g->AddComponent<BoxCollider>()->size = size;
    g->transform().SetPosition(centre);
    return g;
}

struct PlayerSceneOptions {
    bool mobile = false;
    bool withInput = true;  // the input manager (and with mobile, the touch controls)
    bool withGameManager = true;
    Vec3 start{0, 0, 0};
    // A 40 m floor with its top at y = 0; off: a 4 m platform with its top at y = 0
    // and a floor 5 m below.
    bool wideFloor = true;
    bool invertZoom = false;
};

struct PlayerScene {
    TestWorld w;
    PlayerController* player = nullptr;
    PlayerInputManager* input = nullptr;
    GameManager* gm = nullptr;
    CameraController* cam = nullptr;
    GameObject* hud = nullptr;

    explicit PlayerScene(PlayerSceneOptions o = {}, double frameDt = 1.0 / 60.0) : w(frameDt) {
        w->GetSystem<Device>()->SetMobile(o.mobile);
        w.input().SetTouchSupported(o.mobile);
        w.ui().SetScreenSize({1080, 1920});
        w.Load([&](World& world) {
            if (o.wideFloor) {
                MakeBlock(world, "Floor", {0, -0.5f, 0}, {40, 1, 40});
            } else {
                MakeBlock(world, "Platform", {0, -0.5f, 0}, {4, 1, 4});
                MakeBlock(world, "Floor", {0, -5.5f, 0}, {40, 1, 40});
            }
            GameObject* camObj = world.CreateObject("Main Camera");
            camObj->tag = "MainCamera";
            camObj->transform().SetPosition({0, 3, -6});
            cam = camObj->AddComponent<CameraController>();
            cam->desiredDistance = cam->initialDistance;

            GameObject* playerObj = content::BuildPlayer(world, o.start);
            player = playerObj->GetComponent<PlayerController>();
            input = world.FindObjectOfType<PlayerInputManager>(true);
            input->invertZoom = o.invertZoom;
            if (!o.withInput) {
                input->gameObject().SetActive(false);  // never wakes, so never registers
                world.Destroy(&input->gameObject());
                input = nullptr;
            } else if (o.mobile) {
                hud = world.CreateObject("HUD");
                hud->tag = "GameCanvas";
                auto* canvas = hud->AddComponent<Canvas>();
                canvas->referenceResolution = {1080, 1920};
                content::BuildMobileControls(world, hud);
            }
            if (o.withGameManager) {
                gm = world.CreateObject("GameManager")->AddComponent<GameManager>();
                gm->playerController = player;
                gm->JumpsLeft = gm->MaxJumpCount;
            }
        });
        w.Step(10);  // wake, start and settle on the ground
    }

    Vec3 Position() const { return player->transform().position(); }
    float HorizontalDistance(const Vec3& from) const {
        Vec3 d = Position() - from;
        return std::sqrt(d.x * d.x + d.z * d.z);
    }
    // Steps until the player falls again after rising, or `maxFrames`; returns the highest feet height.
    float StepToApex(int maxFrames = 2000) {
        float top = Position().y;
        for (int i = 0; i < maxFrames; ++i) {
            w.Step();
            top = std::max(top, Position().y);
            if (player->VelocityY() < 0) break;
        }
        return top;
    }
    // Steps until grounded (at most `maxFrames`); returns the frames stepped.
    int StepUntilGrounded(int maxFrames = 2000) {
        for (int i = 1; i <= maxFrames; ++i) {
            w.Step();
            if (player->IsGrounded() && player->VelocityY() <= -2) return i;
        }
        return maxFrames;
    }
    static Vec2 Centre(GameObject* g) { return g->GetComponent<RectTransform>()->screenRect().center(); }
};

}  // namespace sky::test
