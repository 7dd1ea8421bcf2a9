#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "support/TestWorld.h"

namespace sky {
class GameManager;
class GameObject;
class PlayerController;
class PlayerInputManager;
}  // namespace sky

namespace sky::test {

// The default city exactly as the app builds it, in a headless world, played the
// way a player plays it: keys, clicks and taps on what is on screen. A relaunch
// is a new world on the same data directory, so whatever the game kept on disk
// is all that carries over.
//
//   CityScenario city;
//   city.Teleport(roof);                 // where the automation's "teleport" would put the player
//   city.AdvanceUntil([&] { return city.IsShown("KeepHeightOffer"); }, 5);
//   ASSERT_TRUE(city.Click("NoButton"));
//   city.Relaunch();
class CityScenario {
public:
    struct Options {
        Vec2 screen{1280, 720};
        bool mobile = false;
        double frameDt = 1.0 / 60.0;
        uint64_t seed = 12345;
        // Frames stepped after the scene loads, so start-up (and the delayed checkpoint) is done.
        int startupFrames = 10;
        // Then the start screens are answered as a player would: on a first start model 1
        // is chosen, and the location screen takes the current location. Off: the start
        // screens stay up for the test to answer.
        bool passStartScreens = true;
        // Runs after the engine is installed and before the city is built (scripted SDKs and the like).
        std::function<void(TestWorld&)> beforeLoad;
    };

    CityScenario();
    explicit CityScenario(Options options);
    ~CityScenario();
    CityScenario(const CityScenario&) = delete;
    CityScenario& operator=(const CityScenario&) = delete;

    TestWorld& tw() { return *tw_; }
    World& world() { return tw_->world(); }
    World* operator->() { return &tw_->world(); }
    const std::filesystem::path& dataDir() const { return dataDir_; }
    const Options& options() const { return options_; }

    // Quits (the world is destroyed as at process exit) and starts again on the same data.
    void Relaunch();
    // The same, with other options for the new start (another screen, a scripted SDK).
    void Relaunch(Options options);

    // ---- time
    void Step(int frames = 1) { tw_->Step(frames); }
    void Advance(double seconds) { tw_->Advance(seconds); }
    // Steps until `done` holds, at most `maxSeconds` of unscaled time; whether it held.
    bool AdvanceUntil(const std::function<bool()>& done, double maxSeconds);

    // ---- input, as from a device: each call steps the frames the input needs
    void Press(const std::string& key);                      // down one frame, up the next
    void Hold(const std::string& key, double seconds);       // held, stepping meanwhile, then let go
    void KeyDown(const std::string& key);                    // held until KeyUp
    void KeyUp(const std::string& key);
    // A left click at the centre of the active UI element named by path or name; false
    // (and a test failure naming why) when there is none or it is not a UI element.
    bool Click(const std::string& pathOrName);
    // A finger tap at the element's centre.
    bool Tap(const std::string& pathOrName, int fingerId = 0);
    // The centre of a UI element in screen pixels (origin bottom-left); false without one.
    bool ScreenCentre(const std::string& pathOrName, Vec2& out) const;

    // Answers whatever start screen is up by clicking: model 1 on the character selection,
    // the current location on the location screen. Whether anything was up.
    bool PassStartScreens();

    // ---- the automation's own moves
    // Moves the object tagged "Player", as the script command "teleport" does.
    void Teleport(const Vec3& position);
    // A checkpoint as a player makes one: into the save cube by the start once the cubes
    // have woken after a start; fails the test when no checkpoint was written.
    void TouchFirstSaveCube();

    // ---- what is on screen
    // The active object with that path, or the first active object with that name.
    GameObject* Find(const std::string& pathOrName) const;
    bool IsShown(const std::string& pathOrName) const { return Find(pathOrName) != nullptr; }
    // The text of the label on that object (or its first child label); empty without one.
    std::string TextOf(const std::string& pathOrName) const;

    // Deaths counted by the death controller so far; -1 without one.
    static int DeathCount();

    // ---- the game's single instances (null when absent)
    GameManager* game() const;
    PlayerController* player() const;
    PlayerInputManager* input() const;
    Vec3 playerPosition() const;
    // Player controls on and the HUD canvas shown: the player can play.
    bool CanPlay() const;

private:
    void Launch();
    bool StartScreenCovered(const std::string& path) const;

    Options options_;
    std::filesystem::path dataDir_;
    std::unique_ptr<TestWorld> tw_;
};

}  // namespace sky::test
