#pragma once
// A floor, a player standing on it and the death controller: enough for shots and
// grenades to meet real colliders.
#include <gtest/gtest.h>

#include "content/Colliders.h"
#include "hazards/BulletController.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "save/GameDeathController.h"
#include "support/TestWorld.h"

namespace sky::test {

class HazardScene : public ::testing::Test {
protected:
    explicit HazardScene(double dt = 1.0 / 60.0) : tw(dt) {
        GameObject* floor = tw->CreateObject("Floor");
        floor->transform().SetPosition(Vec3(0, -0.5f, 0));
        content::AddStaticCollider(floor, Vec3(200, 1, 200));
        player = tw->CreateObject("Player");
        player->tag = "Player";
        auto* cc = player->AddComponent<CharacterController>();
        cc->height = 1.8f;
        cc->radius = 0.4f;
        cc->center = Vec3(0, 0.9f, 0);
        player->transform().SetPosition(Vec3(0, 0.1f, 0));
        // No game state behind it: every death it is handed counts and ends at once.
        death = tw->CreateObject("GameDeathController")->AddComponent<GameDeathController>();
        tw.Step();
    }

    GameObject* Wall(const Vec3& at, const Vec3& size, const char* name = "Wall") {
        GameObject* g = tw->CreateObject(name);
        g->transform().SetPosition(at);
        content::AddStaticCollider(g, size);
        return g;
    }

    // A shot of the given template flying along `forward` from `at`.
    BulletController* Shoot(const Template& t, const Vec3& at, const Vec3& forward, float speed, float gravity = 0,
                            float maxDistance = 50) {
        GameObject* g = tw->Instantiate(t, at, math::LookRotation(forward));
        auto* b = g->GetComponent<BulletController>();
        b->Initialize(speed, maxDistance, gravity, 0.05f);
        return b;
    }

    int Deaths() const { return static_cast<int>(death->deathCount()); }

    TestWorld tw;
    GameObject* player = nullptr;
    GameDeathController* death = nullptr;
};

}  // namespace sky::test
