/*
 * Gives shop tests a base to build on: it owns a headless world, puts the common managers into it
 * on request and keeps borrowed pointers to them. A derived scene calls AddManagers from the
 * builder it passes to Load, adds its own objects there and then steps the world; before that the
 * pointers are null. Ad outcomes go in through the scripted SDK, and results come back from the
 * world's storage and the recording analytics back end.
 */
#pragma once
// Small scenes for the shop: the game state and player, the save manager, the ads
// service over the scripted SDK, and the shop's pieces as bare objects and buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameManager.h"
#include "monetization/AdsManager.h"
#include "monetization/AnalyticsManager.h"
#include "platform/ads/ScriptedAdsSdk.h"
#include "platform/analytics/RecordingSecondaryAnalyticsBackend.h"
#include "platform/core/GameObject.h"
#include "platform/storage/Storage.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "player/PlayerController.h"
#include "player/PlayerInputManager.h"
#include "save/GameSaveManager.h"
#include "support/TestWorld.h"

namespace sky::test {

struct ShopBase {
    TestWorld w;
    GameManager* gm = nullptr;
    PlayerController* player = nullptr;
    GameSaveManager* save = nullptr;
    // Stays null when AddManagers is called with withAds false, so check it before use.
    AdsManager* ads = nullptr;
    PlayerInputManager* input = nullptr;
    GameObject* hud = nullptr;

    // The common managers; call inside a Load.
    void AddManagers(World& world, bool withAds) {
        gm = world.CreateObject("GameManager")->AddComponent<GameManager>();
        GameObject* p = world.CreateObject("Player");
        p->tag = "Player";
        // Away from the origin, so a checkpoint that recorded the live player can be told by its x
        // of 3.
        p->transform().SetPosition(Vec3(3, 0.25f, -4));
        player = p->AddComponent<PlayerController>();
        gm->playerController = player;
        save = world.CreateObject("GameSaveManager")->AddComponent<GameSaveManager>();
        world.CreateObject("AnalyticsManager")->AddComponent<AnalyticsManager>();
        input = world.CreateObject("PlayerInput")->AddComponent<PlayerInputManager>();
        if (withAds) ads = world.CreateObject("AdsManager")->AddComponent<AdsManager>();
        hud = world.CreateObject("HUD");
    }
    static Button* AddButton(World& world, const std::string& name, GameObject* parent = nullptr) {
        GameObject* g = world.CreateObject(name, parent);
        g->AddComponent<RectTransform>();
        return g->AddComponent<Button>();
    }
    Storage& storage() { return w.storage(); }
    std::string FileText(const char* file) {
        std::string text;
        storage().ReadText(file, text);
        return text;
    }
    size_t Events(const std::string& name) {
        size_t n = 0;
        // Counts exact name matches among the recorded events, so an event sent twice gives 2.
        for (auto& e : w.secondaryAnalytics().Events())
            if (e.name == name) ++n;
        return n;
    }
    void ScriptRewarded(AdOutcome outcome) {
        AdScript s;
        s.outcome = outcome;
        w.ads().Enqueue(AdFormat::Rewarded, s);
    }
};

}  // namespace sky::test
