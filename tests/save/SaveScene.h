#pragma once
// A small scene for the save manager: the game state, the player, the save manager
// and analytics, plus helpers to read what reached the disk and the back ends.
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "monetization/AnalyticsManager.h"
#include "platform/analytics/RecordingSecondaryAnalyticsBackend.h"
#include "platform/storage/Storage.h"
#include "player/PlayerController.h"
#include "save/GameSaveManager.h"
#include "support/TestWorld.h"

namespace sky::test {

struct SaveScene {
    TestWorld w;
    GameManager* gm = nullptr;
    PlayerController* player = nullptr;
    GameSaveManager* save = nullptr;

    SaveScene() {
        gm = w->CreateObject("GameManager")->AddComponent<GameManager>();
        GameObject* p = w->CreateObject("Player");
        p->tag = "Player";
        player = p->AddComponent<PlayerController>();
        gm->playerController = player;
        save = w->CreateObject("GameSaveManager")->AddComponent<GameSaveManager>();
        w->CreateObject("AnalyticsManager")->AddComponent<AnalyticsManager>();
    }

    GameObject& playerObject() { return player->gameObject(); }
    Storage& storage() { return w.storage(); }

    std::string Text(const char* file) {
        std::string text;
        storage().ReadText(file, text);
        return text;
    }
    void Write(const char* file, const std::string& text) { ASSERT_TRUE(storage().WriteTextAtomic(file, text)); }

    // Events the secondary back end received under one name, in order.
    std::vector<RecordedAnalyticsEvent> Events(const std::string& name) {
        std::vector<RecordedAnalyticsEvent> out;
        for (auto& e : w.secondaryAnalytics().Events())
            if (e.name == name) out.push_back(e);
        return out;
    }
    std::string Param(const RecordedAnalyticsEvent& e, const std::string& key) {
        for (auto& p : e.params)
            if (p.key == key) return std::get<std::string>(p.value);
        return "<missing>";
    }
};

}  // namespace sky::test
