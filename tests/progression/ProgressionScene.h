#pragma once
// A small city for win zones, rebirth and portals: ground, one tower, the HUD, the game
// state, the save manager, analytics, the ads service over the scripted SDK, and a
// player with a capsule controller that falls while nothing holds it up.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "content/HudBuilder.h"
#include "content/ProgressionBuilder.h"
#include "core/GameManager.h"
#include "monetization/AdsManager.h"
#include "monetization/AnalyticsManager.h"
#include "platform/ads/ScriptedAdsSdk.h"
#include "platform/analytics/RecordingSecondaryAnalyticsBackend.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/MeshRenderer.h"
#include "platform/storage/Storage.h"
#include "player/PlayerInputManager.h"
#include "save/GameSaveManager.h"
#include "support/TestWorld.h"

namespace sky::test {

// Gravity for the test player: the controller itself applies none.
class Faller : public Component {
public:
    float speed = 12;  // metres per second, straight down
    void FixedUpdate() override {
        if (auto* c = GetComponent<CharacterController>(); c && c->enabled())
            c->Move(Vec3(0, -speed * static_cast<float>(world().time.fixedDeltaTime), 0));
    }
};

struct ProgressionScene {
    TestWorld w{1.0 / 60.0};
    GameManager* gm = nullptr;
    AudioManager* audio = nullptr;
    PlayerInputManager* input = nullptr;
    AdsManager* ads = nullptr;
    GameSaveManager* save = nullptr;
    GameObject* hud = nullptr;
    GameObject* tower = nullptr;
    GameObject* player = nullptr;
    CharacterController* controller = nullptr;

    static constexpr float kTowerHeight = 30;
    inline static const Vec3 kTowerBase{20, 0, 0};
    inline static const Vec3 kStart{0, 0.1f, -4};

    using Extra = std::function<void(ProgressionScene&, World&)>;
    // Builds the scene, runs extra inside the build, then steps until the ads service
    // is initialised and the first rewarded advertisement is loaded.
    void Build(Extra extra = {}) {
        extra_ = std::move(extra);
        // Kept by the world for reloads: it captures only this scene.
        w.Load([this](World& world) { BuildInto(world); });
        w.Step(3);
        ASSERT_TRUE(ads->isInitialized);
    }
    void BuildInto(World& world) {
        {
            World::ConstructionScope scope(world);
            audio = world.CreateObject("AudioManager")->AddComponent<AudioManager>();
            input = world.CreateObject("PlayerInputManager")->AddComponent<PlayerInputManager>();
            world.CreateObject("AnalyticsManager")->AddComponent<AnalyticsManager>();
            ads = world.CreateObject("AdsManager")->AddComponent<AdsManager>();
            save = world.CreateObject("GameSaveManager")->AddComponent<GameSaveManager>();
            gm = world.CreateObject("GameManager")->AddComponent<GameManager>();
            hud = content::BuildHud(world);
            GameObject* ground = world.CreateObject("Ground");
            ground->transform().SetPosition(Vec3(0, -0.5f, 0));
            ground->AddComponent<BoxCollider>()->size = Vec3(200, 1, 200);
            tower = world.CreateObject("Sky Tower");
            tower->transform().SetPosition(kTowerBase);
            auto* body = MeshRenderer::CreatePrimitive(world, PrimitiveType::Cube, "Body", tower);
            body->transform().SetLocalPosition(Vec3(0, kTowerHeight * 0.5f, 0));
            body->transform().SetLocalScale(Vec3(10, kTowerHeight, 10));
            body->gameObject().AddComponent<BoxCollider>();
            player = world.CreateObject("Player");
            player->tag = "Player";
            player->transform().SetPosition(kStart);
            controller = player->AddComponent<CharacterController>();
            controller->center = Vec3(0, 1, 0);
            player->AddComponent<Faller>();
            if (extra_) extra_(*this, world);
        }
        // On a reload the managers kept across loads turn their new copies away.
        if (auto* kept = AdsManager::Instance()) ads = kept;
        if (auto* kept = GameSaveManager::Instance()) save = kept;
        if (auto* kept = AudioManager::Instance()) audio = kept;
    }

    // Queued before Build, the first script is the start-up load's.
    void ScriptRewarded(AdOutcome outcome) {
        AdScript s;
        s.outcome = outcome;
        w.ads().Enqueue(AdFormat::Rewarded, s);
    }

    void Drop(const Vec3& at) { player->transform().SetPosition(at); }
    // Steps until pred holds, at most `frames` frames; false when it never did.
    bool StepUntil(const std::function<bool()>& pred, int frames = 600) {
        for (int i = 0; i < frames; ++i) {
            if (pred()) return true;
            w.Step();
        }
        return pred();
    }
    // Sends the player's collider into (or out of) a trigger without moving it.
    void Enter(Component& zone) { w->SendTriggerEnter(zone.gameObject(), *controller); }
    void Leave(Component& zone) { w->SendTriggerExit(zone.gameObject(), *controller); }

    std::vector<RecordedAnalyticsEvent> Events(const std::string& name) {
        std::vector<RecordedAnalyticsEvent> out;
        for (auto& e : w.secondaryAnalytics().Events())
            if (e.name == name) out.push_back(e);
        return out;
    }
    static std::string Param(const RecordedAnalyticsEvent& e, const std::string& key) {
        for (auto& p : e.params) {
            if (p.key != key) continue;
            if (auto* s = std::get_if<std::string>(&p.value)) return *s;
            if (auto* i = std::get_if<int32_t>(&p.value)) return std::to_string(*i);
            if (auto* b = std::get_if<bool>(&p.value)) return *b ? "true" : "false";
            return "<other>";
        }
        return "<missing>";
    }
    bool SaveFileExists() { return w.storage().Exists(GameSaveManager::kSaveFileName); }
    void DeleteSaveFile() { w.storage().Delete(GameSaveManager::kSaveFileName); }
    GameObject* Find(const std::string& path) { return w->Find(path, true); }

private:
    Extra extra_;
};

}  // namespace sky::test
