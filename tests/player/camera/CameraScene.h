#pragma once
// A target, a camera with its controller and the player's input stand-in, shared by the camera tests.
#include <cmath>

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "player/CameraController.h"
#include "player/PlayerInputManager.h"
#include "support/TestWorld.h"

namespace sky::test {

inline Vec3 OrbitOffset(float yawDeg, float pitchDeg, float distance) {
    const float y = yawDeg * math::kDeg2Rad, p = pitchDeg * math::kDeg2Rad;
    return {std::sin(y) * std::cos(p) * distance, std::sin(p) * distance, std::cos(y) * std::cos(p) * distance};
}

inline bool IsFinite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool IsFinite(const Quat& q) { return std::isfinite(q.w) && IsFinite(Vec3(q.x, q.y, q.z)); }

inline void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Rotations q and -q are the same turn.
inline float AngleBetween(const Quat& a, const Quat& b) { return math::Angle(a, b); }

class CameraTest : public ::testing::Test {
protected:
    // 50 frames a second: one fixed physics step per frame.
    TestWorld w{0.02};
    GameObject* player = nullptr;
    CameraController* cam = nullptr;
    PlayerInputManager* input = nullptr;

    // The camera starts at `cameraStart` turned to `cameraEuler`, which its first frame reads as yaw and pitch.
    void Build(bool withTarget = true, const Vec3& cameraStart = Vec3(0, 3, -6), const Vec3& cameraEuler = Vec3(20, 0, 0),
               bool withInput = true) {
        player = w->CreateObject("Player");
        player->tag = "Player";
        if (withInput) input = w->CreateObject("HUD")->AddComponent<PlayerInputManager>();
        GameObject* c = w->CreateObject("Main Camera");
        c->transform().SetPosition(cameraStart);
        c->transform().SetEulerAngles(cameraEuler);
        cam = c->AddComponent<CameraController>();
        if (withTarget) cam->target = &player->transform();
    }

    Vec3 CameraPosition() const { return cam->transform().position(); }
    Quat CameraRotation() const { return cam->transform().rotation(); }
    Vec3 TargetPosition() const { return player->transform().position(); }
};

}  // namespace sky::test
