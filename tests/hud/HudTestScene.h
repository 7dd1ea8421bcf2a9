/*
 * Sets up a HUD scene for the tests and gives them short ways to reach its parts. Build fills the
 * pointers, lets the test adjust the scene and then steps one frame; the label helpers look
 * objects up by path at each call, so they also work for objects that are hidden at the time.
 */
#pragma once
#include <functional>
#include <string>

#include "content/HudBuilder.h"
#include "core/GameManager.h"
#include "hud/PlayerUIManager.h"
#include "hud/UIManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/PlayerController.h"
#include "support/TestWorld.h"

namespace sky::test {

// The default city's HUD, optionally with the game state and a player, started
// (one frame stepped) before the test body runs.
struct HudScene {
    // One step is 0.05 s, so advancing by 1.0 takes 20 steps.
    TestWorld w{0.05};
    GameObject* hud = nullptr;
    UIManager* ui = nullptr;
    PlayerUIManager* player = nullptr;
    // Stays null, like character, after Build(false).
    GameManager* gm = nullptr;
    PlayerController* character = nullptr;

    using Tweak = std::function<void(HudScene&)>;
    // tweak runs after the scene is built and before anything starts.
    void Build(bool withGameState = true, const Tweak& tweak = {}) {
        w.Load([&](World& world) {
            if (withGameState) {
                character = world.CreateObject("Player")->AddComponent<PlayerController>();
                character->gameObject().tag = "Player";
                gm = world.CreateObject("GameManager")->AddComponent<GameManager>();
                gm->playerController = character;
            }
            hud = content::BuildHud(world);
            ui = hud->GetComponent<UIManager>();
            player = hud->GetComponent<PlayerUIManager>();
            // Runs last, when all the pointers are set, so a tweak can reach any part of the
            // scene.
            if (tweak) tweak(*this);
        });
        w.Step();
    }

    // Null if the object is missing or has no Text. The second argument of Find lets it return
    // inactive objects, which the pop-ups are at rest.
    Text* Label(const std::string& path) {
        GameObject* g = w.world().Find(path, true);
        return g ? g->GetComponent<Text>() : nullptr;
    }
    // A missing label gives a marker naming its path, so a comparison fails readably instead of
    // dereferencing null.
    std::string Shown(const std::string& path) {
        Text* t = Label(path);
        return t ? t->displayText() : "<missing " + path + ">";
    }
    Text* Wins() { return Label("HUD/WinsCounter/Text"); }
    Text* Jumps() { return Label("HUD/JumpsCounter/Text"); }
    Text* Height() { return Label("HUD/HeightCounter/Text"); }
    Text* Increment() { return Label("HUD/HeightIncrement"); }
    Text* Nick() { return Label("HUD/PlayerNickName"); }
    Text* CurrentHeight() { return Label("HUD/CurrentHeight"); }
    Text* HeightPopUp() { return Label("HUD/HeightBonusMessage"); }
    Text* JumpPopUp() { return Label("HUD/JumpBonusMessage"); }
    GameObject* Settings() { return w.world().Find("Settings", true); }
};

}  // namespace sky::test
