/*
 * Provides the scene that pet tests run in, with short helpers to act on it and query it. The
 * constructor creates the TestWorld, lets the caller adjust it, builds the objects, links them and
 * steps three frames, so a test starts with a running scene. Afterwards Own, Enter and Leave
 * change the state, Step, Advance and StepUntil move time on, and Pet, Equipped and CountEvents
 * read the outcome.
 */
#pragma once
// The default city's player on a floor with its pets, the game state, the HUD, the save
// manager, analytics and the ads service over the scripted SDK; shops are added by the
// tests with the city's own builders. A relaunch is a second scene on the same folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/HudBuilder.h"
#include "content/PetBuilder.h"
#include "content/PetShopBuilder.h"
#include "content/PlayerBuilder.h"
#include "core/GameManager.h"
#include "monetization/AdsManager.h"
#include "monetization/AnalyticsManager.h"
#include "pets/PetController.h"
#include "pets/PetManager.h"
#include "platform/ads/ScriptedAdsSdk.h"
#include "platform/analytics/RecordingSecondaryAnalyticsBackend.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "player/PlayerController.h"
#include "save/GameSaveManager.h"
#include "support/TestWorld.h"

namespace sky::test {

// Tests mostly care about the name and the multiplier, so price and rarity have defaults and the
// two colours are fixed. The name is also the key that PetScene::Pet looks up.
inline content::PetKind Kind(const std::string& name, float multiplier, float price = 5, float rarity = 1) {
    content::PetKind k;
    k.name = name;
    k.multiplier = multiplier;
    k.price = price;
    k.rarity = rarity;
    k.body = Color(0.8f, 0.5f, 0.3f);
    k.accent = Color(0.3f, 0.2f, 0.1f);
    return k;
}

// tw owns the world, and the raw pointers refer to objects inside it, so they are valid only while
// the scene lives.
struct PetScene {
    std::unique_ptr<TestWorld> tw;
    GameManager* gm = nullptr;
    PlayerController* player = nullptr;
    GameObject* playerObj = nullptr;
    PetManager* pets = nullptr;
    GameSaveManager* save = nullptr;
    AdsManager* ads = nullptr;
    std::vector<content::PetKind> kinds;

    explicit PetScene(std::vector<content::PetKind> petKinds, const std::filesystem::path& dataDir = {},
                      const std::function<void(TestWorld&)>& beforeBuild = {})
        : kinds(std::move(petKinds)) {
        // Without a folder the TestWorld is built with its own defaults. Passing the same folder
        // to a second scene is what lets it find the data saved by the first.
        tw = dataDir.empty() ? std::make_unique<TestWorld>() : std::make_unique<TestWorld>(dataDir);
        // Runs when the world exists but holds none of the objects below, so a test can prepare
        // what they will meet at start-up.
        if (beforeBuild) beforeBuild(*tw);
        World& world = w();
        {
            // The inner braces close this scope before the first frame is stepped. Links such as
            // gm->playerController and save->petManager are made while it is still open.
            World::ConstructionScope scope(world);
            GameObject* floor = world.CreateObject("Floor");
            // The box is 1 high and centred at -0.5, which puts its top at y = 0, where the player
            // is built.
            floor->transform().SetPosition(Vec3(0, -0.5f, 0));
            floor->AddComponent<BoxCollider>()->size = Vec3(80, 1, 80);
            content::BuildHud(world);
            playerObj = content::BuildPlayer(world, Vec3(0, 0, 0));
            player = playerObj->GetComponent<PlayerController>();
            gm = world.CreateObject("GameManager")->AddComponent<GameManager>();
            gm->playerController = player;
            save = world.CreateObject("GameSaveManager")->AddComponent<GameSaveManager>();
            world.CreateObject("AnalyticsManager")->AddComponent<AnalyticsManager>();
            ads = world.CreateObject("AdsManager")->AddComponent<AdsManager>();
            pets = content::BuildPlayerPets(world, playerObj, kinds);
            save->petManager = pets;
        }
        Step(3);
    }

    World& w() { return tw->world(); }
    void Step(int frames = 1) { tw->Step(frames); }
    void Advance(double seconds) { tw->Advance(seconds); }
    // Looks under the player's Pets object and returns null for an unknown name. Hidden pets are
    // found too, which the tests rely on after unequipping.
    PetController* Pet(const std::string& name) {
        GameObject* g = playerObj->Find("Pets/" + name);
        return g ? g->GetComponent<PetController>() : nullptr;
    }
    // Sets the flag alone: nothing is paid and the pet is not equipped. The name must exist, as
    // the result of Pet() is used unchecked.
    void Own(const std::string& name) { Pet(name)->petBought = true; }
    // Sends the trigger message with the player's CharacterController as the other collider; the
    // player is not moved into the zone.
    void Enter(Component& zone) {
        w().SendTriggerEnter(zone.gameObject(), *playerObj->GetComponent<CharacterController>());
    }
    void Leave(Component& zone) {
        w().SendTriggerExit(zone.gameObject(), *playerObj->GetComponent<CharacterController>());
    }
    // The condition is tested before each frame, so one that already holds costs no time. The
    // check after the loop covers the last frame stepped.
    bool StepUntil(const std::function<bool()>& pred, int frames = 1200) {
        for (int i = 0; i < frames; ++i) {
            if (pred()) return true;
            Step();
        }
        return pred();
    }
    // Counts from the start of the world, so a test interested in one action should compare the
    // count before and after it.
    int CountEvents(const std::string& name) {
        int n = 0;
        for (auto& e : tw->secondaryAnalytics().Events()) n += e.name == name ? 1 : 0;
        return n;
    }
    // Names come in the order GetEquippedPets() gives them, which PetManager's tests compare as
    // slot order.
    std::vector<std::string> Equipped() {
        std::vector<std::string> out;
        for (PetController* p : pets->GetEquippedPets()) out.push_back(p->petName);
        return out;
    }
};

}  // namespace sky::test
