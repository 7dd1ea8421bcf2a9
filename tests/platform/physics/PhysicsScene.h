#pragma once
// Small scene builders and a message recorder shared by the physics tests.
#include <map>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/TestWorld.h"

namespace sky::test {

// One fixed step per frame keeps the tests' arithmetic simple.
constexpr double kStep = 0.02;

inline GameObject* MakeBox(World& w, const std::string& name, const Vec3& pos, const Vec3& size, bool trigger = false,
                           int layer = 0, GameObject* parent = nullptr) {
    GameObject* g = w.CreateObject(name, parent);
    g->layer = layer;
    auto* b = g->AddComponent<BoxCollider>();
    b->size = size;
    b->isTrigger = trigger;
    g->transform().SetPosition(pos);
    return g;
}

inline GameObject* MakeSphere(World& w, const std::string& name, const Vec3& pos, float radius, bool trigger = false) {
    GameObject* g = w.CreateObject(name);
    auto* s = g->AddComponent<SphereCollider>();
    s->radius = radius;
    s->isTrigger = trigger;
    g->transform().SetPosition(pos);
    return g;
}

// A 40 m floor whose top is at y = 0.
inline GameObject* MakeFloor(World& w) { return MakeBox(w, "Floor", Vec3(0, -0.5f, 0), Vec3(40, 1, 40)); }

// A controller standing with its feet at `feet` (height 2, radius 0.5).
inline CharacterController* MakeController(World& w, const Vec3& feet, const std::string& name = "Player") {
    GameObject* g = w.CreateObject(name);
    auto* cc = g->AddComponent<CharacterController>();
    g->transform().SetPosition(feet + Vec3(0, 1, 0));
    return cc;
}

inline PhysicsSystem& Phys(World& w) { return *w.GetSystem<PhysicsSystem>(); }

// Counts every physics message an object receives, by the other collider's object name.
struct Recorder : Component {
    std::map<std::string, int> enter, stay, exit, collision;
    std::vector<std::string> order;  // "enter:X", "exit:X", "collision:X"
    Collision lastCollision;

    void OnTriggerEnter(Collider& o) override { Note(enter, "enter:", o); }
    void OnTriggerStay(Collider& o) override { ++stay[o.gameObject().name]; }
    void OnTriggerExit(Collider& o) override { Note(exit, "exit:", o); }
    void OnCollisionEnter(const Collision& c) override {
        Note(collision, "collision:", *c.collider());
        lastCollision = c;
    }
    int Enter(const std::string& n) const { return Get(enter, n); }
    int Stay(const std::string& n) const { return Get(stay, n); }
    int Exit(const std::string& n) const { return Get(exit, n); }
    int Hits(const std::string& n) const { return Get(collision, n); }

private:
    void Note(std::map<std::string, int>& m, const char* kind, Collider& o) {
        ++m[o.gameObject().name];
        order.push_back(kind + o.gameObject().name);
    }
    static int Get(const std::map<std::string, int>& m, const std::string& n) {
        auto it = m.find(n);
        return it == m.end() ? 0 : it->second;
    }
};

// Moves a controller like a walking character: constant horizontal speed, gravity
// accumulated while airborne, one Move per frame.
struct Walker {
    CharacterController* cc;
    Vec3 horizontal;  // m/s
    float fallSpeed = 0;

    void Frame(TestWorld& w) {
        const float dt = static_cast<float>(kStep);
        fallSpeed = cc->isGrounded() ? 1.0f : fallSpeed + 9.81f * dt;
        cc->Move((horizontal + Vec3(0, -fallSpeed, 0)) * dt);
        w.Step();
    }
};

}  // namespace sky::test
