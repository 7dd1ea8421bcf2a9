#pragma once
// A small level for the save points, load points and the death flow: the game state,
// the player, the input, the save manager, analytics and audio, with optional ads,
// interstitial pacing and a HUD canvas carrying the death overlay.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "bots/BotBehavior.h"
#include "content/CheckpointBuilder.h"
#include "core/GameManager.h"
#include "monetization/AdsManager.h"
#include "monetization/AnalyticsManager.h"
#include "monetization/InterstitialAdsManager.h"
#include "platform/ads/ScriptedAdsSdk.h"
#include "platform/analytics/RecordingSecondaryAnalyticsBackend.h"
#include "platform/physics/BoxCollider.h"
#include "platform/storage/Storage.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "player/PlayerController.h"
#include "player/PlayerInputManager.h"
#include "save/GameDeathController.h"
#include "save/GameLoadPoint.h"
#include "save/GameSaveManager.h"
#include "save/GameSavePoint.h"
#include "save/SaveFormat.h"
#include "support/TestWorld.h"

namespace sky::test {

// The input's switch, whichever name the input manager gives it.
template <class T>
bool ControlsOn(const T& input) {
    if constexpr (requires { input.controlsEnabled; })
        return input.controlsEnabled;
    else
        return input.areControlsEnabled;
}

class PointsScene : public ::testing::Test {
protected:
    struct Options {
        bool gameState = true;
        bool saveManager = true;
        bool ads = false;
        bool pacing = false;
        bool overlay = true;  // a HUD canvas and the death overlay on it
        bool deathController = true;
    };

    GameManager* gm = nullptr;
    PlayerController* player = nullptr;
    BoxCollider* playerCollider = nullptr;
    PlayerInputManager* input = nullptr;
    GameSaveManager* save = nullptr;
    AudioManager* audio = nullptr;
    AdsManager* ads = nullptr;
    GameDeathController* death = nullptr;
    std::vector<GameSavePoint*> cubes;

private:
    std::unique_ptr<TestWorld> world_;

protected:

    PointsScene() { Fresh(); }

    TestWorld& w() { return *world_; }

    // A new world, and the state shared across worlds in one process as at program start.
    void Fresh() {
        world_.reset();
        GameSavePoint::ResetSharedState();
        GameLoadPoint::ResetSharedState();
        BotBehavior::isLoadingCheckpoint = false;
        world_ = std::make_unique<TestWorld>(0.05);
        gm = nullptr;
        save = nullptr;
        ads = nullptr;
        death = nullptr;
        cubes.clear();
    }

    // What a scene load builds again: the game state, the player and the climb of three
    // cubes, ten metres apart.
    void BuildLevel(World& world, bool gameState = true) {
        gm = gameState ? world.CreateObject("GameManager")->AddComponent<GameManager>() : nullptr;
        GameObject* p = world.CreateObject("Player");
        p->tag = "Player";
        player = p->AddComponent<PlayerController>();
        playerCollider = p->AddComponent<BoxCollider>();
        if (gm) gm->playerController = player;
        cubes.clear();
        for (int n = 1; n <= 3; ++n) cubes.push_back(content::AddSavePoint(world, Vec3(0, 10.0f * n, 0), n));
    }
    // Loads the level again; the managers kept across loads stay.
    void ReloadLevel() {
        w().Load([&](World& world) { BuildLevel(world); });
        w().Step();
    }

    void Build() { Build(Options{}); }
    void Build(Options o) {
        w().Load([&](World& world) {
            BuildLevel(world, o.gameState);
            input = world.CreateObject("PlayerInputManager")->AddComponent<PlayerInputManager>();
            audio = world.CreateObject("AudioManager")->AddComponent<AudioManager>();
            world.CreateObject("AnalyticsManager")->AddComponent<AnalyticsManager>();
            if (o.saveManager) save = world.CreateObject("GameSaveManager")->AddComponent<GameSaveManager>();
            if (o.ads) ads = world.CreateObject("AdsManager")->AddComponent<AdsManager>();
            if (o.pacing) world.CreateObject("InterstitialAdsManager")->AddComponent<InterstitialAdsManager>();
            if (o.overlay) {
                GameObject* hud = world.CreateObject("HUD");
                hud->tag = "GameCanvas";
                hud->AddComponent<Canvas>();
            }
            if (o.deathController) death = content::AddDeathOverlay(world);
        });
        // Start, and the ads SDK's initialisation and first loads.
        w().Step(o.ads ? 3 : 1);
    }

    // Steps until the game time reaches t.
    void AdvanceTo(double t) {
        while (w()->time.time + 1e-9 < t) w().Step();
    }

    Vec3 PlayerPosition() { return player->transform().position(); }
    void MovePlayer(const Vec3& p) { player->transform().SetPosition(p); }
    void Touch(Component& point) { w()->SendTriggerEnter(point.gameObject(), *playerCollider); }

    // The checkpoint of cube n, as touching it would write.
    void CheckpointAt(int n) {
        GameSavePoint* cube = cubes[static_cast<size_t>(n - 1)];
        save->SaveCheckpoint(cube->transform().position(), cube->gameObject().name, -1);
    }
    Vec3 CubePosition(int n) { return cubes[static_cast<size_t>(n - 1)]->transform().position(); }
    std::string CheckpointName() {
        std::string text, error;
        SimpleCheckpointData c;
        if (!w().storage().ReadText(GameSaveManager::kCheckpointFileName, text) || !ParseCheckpoint(text, c, error))
            return "<none>";
        return c.saveCubeName;
    }
    bool HasCheckpointFile() { return w().storage().Exists(GameSaveManager::kCheckpointFileName); }

    int CountEvents(const std::string& name, const std::string& key = {}, const std::string& value = {}) {
        int n = 0;
        for (auto& e : w().secondaryAnalytics().Events()) {
            if (e.name != name) continue;
            if (key.empty()) {
                ++n;
                continue;
            }
            for (auto& p : e.params)
                if (p.key == key && std::holds_alternative<std::string>(p.value) &&
                    std::get<std::string>(p.value) == value)
                    ++n;
        }
        return n;
    }

    Button* ContinueButton() { return death->yesButton.Get(); }
    Button* RespawnButton() { return death->noButton.Get(); }
    bool Shown(const Ref<GameObject>& g) { return g && g->activeInHierarchy(); }
    bool OverlayShown() { return Shown(death->deathOverlay); }
    bool ChoiceShown() { return Shown(death->confirmationOverlay); }
    bool RespawnButtonShown() { return RespawnButton() && RespawnButton()->gameObject().activeInHierarchy(); }

    // Dies and waits for the choice to be offered (the no button after its delay).
    void DieAndWaitForChoice() {
        death->HandlePlayerDeath(false, false);
        w().Advance(death->confirmationDelay + death->noButtonDelaySeconds + 0.1);
    }
};

inline AdScript Advert(AdOutcome outcome, double showSeconds = 0) {
    AdScript s;
    s.outcome = outcome;
    s.showSeconds = showSeconds;
    return s;
}

}  // namespace sky::test
