/*
 * Drives the default city in a headless world for scenario tests. Launch builds a TestWorld over
 * one temporary data directory, applies the options, loads the city and normally answers the start
 * screens; Relaunch destroys that world first and launches again over the same directory. The
 * input helpers change the state of the world's input and then step frames so that the game reacts
 * before they return. Click and Tap aim through ScreenCentre, which goes through Find and so
 * accepts only objects active in the hierarchy.
 */
#include "scenarios/CityScenario.h"

#include <gtest/gtest.h>

#include "content/DefaultCity.h"
#include "core/GameLevelsManager.h"
#include "core/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ModalPanel.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "player/PlayerController.h"
#include "player/PlayerInputManager.h"
#include "save/GameDeathController.h"
#include "save/GameSaveManager.h"

namespace sky::test {

CityScenario::CityScenario() : CityScenario(Options{}) {}

// The directory is created once, here, and not in Launch, which is why files written by one world
// are found by the next. Launch reads both members, so it runs in the body, after they are set.
CityScenario::CityScenario(Options options) : options_(std::move(options)), dataDir_(TestWorld::NewTempDir()) {
    Launch();
}

CityScenario::~CityScenario() {
    // The world goes before its directory, so it is not running on files that have just been
    // deleted. The error code overload keeps a failed removal from throwing out of the destructor.
    tw_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
}

void CityScenario::Launch() {
    tw_ = std::make_unique<TestWorld>(dataDir_, options_.frameDt, options_.seed);
    if (options_.mobile) {
        // The device flags are set before Load, so objects built with the city already find a
        // touch device when they start.
        tw_->world().GetSystem<Device>()->SetMobile(true);
        tw_->input().SetTouchSupported(true);
        tw_->input().SetMousePresent(false);
    }
    // The camera's size is set through a static call, not through this world, so each launch sets
    // it anew. It has to agree with the UI size on the next line.
    Camera::SetScreenSize(static_cast<int>(options_.screen.x), static_cast<int>(options_.screen.y));
    tw_->ui().SetScreenSize(options_.screen);
    if (options_.beforeLoad) options_.beforeLoad(*tw_);
    tw_->Load(content::BuildDefaultCity);
    tw_->Step(options_.startupFrames);
    if (options_.passStartScreens) PassStartScreens();
}

// False also when the screen is absent, inactive or has no ModalPanel, so a wait for "not covered"
// ends at once if that screen is not up at all.
bool CityScenario::StartScreenCovered(const std::string& path) const {
    GameObject* g = Find(path);
    auto* modal = g ? g->GetComponent<ModalPanel>() : nullptr;
    return modal && modal->isSuppressed();
}

// Both waits are bounded and their results dropped: on a timeout the method simply goes on to
// whatever is shown. The character screen is answered before the location screen, with two frames
// after each click.
bool CityScenario::PassStartScreens() {
    // A player taps after the start-up restored the saved game, not within its first
    // frames, and once the screen is in front (a loading overlay may cover it a while).
    AdvanceUntil([] { return !GameSaveManager::Instance() || !GameSaveManager::Instance()->isAwaitingStartupLoad(); }, 2);
    Step(5);
    AdvanceUntil([&] { return !StartScreenCovered("CharacterSelect/Screen") && !StartScreenCovered("LocationSelect/Screen"); },
                 5);
    bool answered = false;
    if (IsShown("ApplyModel1Button")) {
        answered = Click("ApplyModel1Button");
        Step(2);
    }
    if (GameLevelsManager* levels = GameLevelsManager::Instance(); levels && levels->isStartScreenShown()) {
        // The index counts from zero and the button names from one, so index 0 clicks
        // "Map1Button". Click stands left of the || because a true answered would otherwise
        // short-circuit and skip it.
        answered = Click("Map" + std::to_string(levels->currentActiveMapIndex + 1) + "Button") || answered;
        Step(2);
    }
    return answered;
}

void CityScenario::Relaunch() { Relaunch(options_); }

// The options come by value, so Relaunch() hands in a copy of options_ and the move below never
// reads from its own target. The old world is destroyed before Launch makes the new one, so the
// two never overlap.
void CityScenario::Relaunch(Options options) {
    tw_.reset();
    options_ = std::move(options);
    Launch();
}

// The limit is in unscaled time, so a game that slows or pauses its own clock still runs into it.
// The condition is tested before the limit: one that already holds costs no frame, and one that
// comes true on the last frame still counts. At the default 1/60 s a limit of 2 allows about 120
// steps.
bool CityScenario::AdvanceUntil(const std::function<bool()>& done, double maxSeconds) {
    const double end = world().time.unscaledTime + maxSeconds;
    while (!done()) {
        if (world().time.unscaledTime >= end) return false;
        Step();
    }
    return true;
}

void CityScenario::Press(const std::string& key) {
    tw_->input().PressKey(key);
    Step(2);
}

void CityScenario::Hold(const std::string& key, double seconds) {
    tw_->input().HoldKey(key);
    Advance(seconds);
    tw_->input().ReleaseKey(key);
    Step();
}

void CityScenario::KeyDown(const std::string& key) {
    tw_->input().HoldKey(key);
    Step();
}

void CityScenario::KeyUp(const std::string& key) {
    tw_->input().ReleaseKey(key);
    Step();
}

// A path match decides the result alone: if that object is inactive the answer is null and no
// search by name follows. The search by name takes one candidate from each active root, in root
// order.
GameObject* CityScenario::Find(const std::string& pathOrName) const {
    World& w = tw_->world();
    if (GameObject* g = w.Find(pathOrName)) return g->activeInHierarchy() ? g : nullptr;
    for (GameObject* root : w.roots()) {
        if (!root->activeInHierarchy()) continue;
        if (root->name == pathOrName) return root;
        // FindDeep also walks inactive objects: keep looking past a hidden match.
        GameObject* d = root->FindDeep(pathOrName);
        if (d && d->activeInHierarchy()) return d;
    }
    return nullptr;
}

// On failure out is left untouched. The centre is the mean of the four corners: (100,50),
// (100,90), (300,90) and (300,50) add up to (800,280), which gives (200,70).
bool CityScenario::ScreenCentre(const std::string& pathOrName, Vec2& out) const {
    GameObject* g = Find(pathOrName);
    if (!g) return false;
    auto* rect = g->GetComponent<RectTransform>();
    if (!rect) return false;
    Vec2 c[4];
    rect->GetScreenCorners(c);
    out = (c[0] + c[1] + c[2] + c[3]) * 0.25f;
    return true;
}

bool CityScenario::Click(const std::string& pathOrName) {
    Vec2 at;
    if (!ScreenCentre(pathOrName, at)) {
        // This records a failure without ending the test, so callers that can't go on wrap the
        // call in ASSERT_TRUE.
        ADD_FAILURE() << "click: no active UI element \"" << pathOrName << "\"";
        return false;
    }
    tw_->input().SetMousePosition(at);
    tw_->input().PressMouseButton(0);
    Step(2);
    return true;
}

bool CityScenario::Tap(const std::string& pathOrName, int fingerId) {
    Vec2 at;
    if (!ScreenCentre(pathOrName, at)) {
        ADD_FAILURE() << "tap: no active UI element \"" << pathOrName << "\"";
        return false;
    }
    // The touch begins and ends in different frames, so the game sees the finger down before it
    // sees it lifted.
    tw_->input().BeginTouch(fingerId, at);
    Step();
    tw_->input().EndTouch(fingerId, at);
    Step();
    return true;
}

void CityScenario::Teleport(const Vec3& position) {
    GameObject* player = tw_->world().FindWithTag("Player");
    // A fatal assertion returns from this method only. The calling test runs on unless it checks
    // HasFatalFailure.
    ASSERT_NE(player, nullptr) << "no object tagged Player";
    player->transform().SetPosition(position);
}

void CityScenario::TouchFirstSaveCube() {
    Advance(2.5);
    GameObject* cube = Find("SaveCube (1)");
    ASSERT_NE(cube, nullptr);
    Teleport(cube->transform().position());
    // Setting the position only places the player in the cube; frames have to pass before the
    // contact is handled and the checkpoint written.
    Advance(0.5);
    GameSaveManager* save = GameSaveManager::Instance();
    ASSERT_TRUE(save && save->HasCheckpointFile()) << "the cube wrote no checkpoint";
}

int CityScenario::DeathCount() {
    GameDeathController* d = GameDeathController::Instance();
    return d ? static_cast<int>(d->deathCount()) : -1;
}

// A missing object, an object without a label and an empty label all give the same empty string.
std::string CityScenario::TextOf(const std::string& pathOrName) const {
    GameObject* g = Find(pathOrName);
    if (!g) return {};
    auto* t = g->GetComponent<Text>();
    if (!t) t = g->GetComponentInChildren<Text>();
    return t ? t->text : std::string{};
}

GameManager* CityScenario::game() const { return GameManager::Instance(); }
PlayerController* CityScenario::player() const { return PlayerController::Instance(); }
PlayerInputManager* CityScenario::input() const { return PlayerInputManager::Instance(); }

// Without a player this is the origin, which a caller can't tell from a player standing there.
Vec3 CityScenario::playerPosition() const {
    GameObject* p = tw_->world().FindWithTag("Player");
    return p ? p->transform().position() : Vec3(0);
}

bool CityScenario::CanPlay() const {
    PlayerInputManager* in = input();
    GameObject* hud = tw_->world().FindWithTag("GameCanvas");
    if (!in || !in->controlsEnabled || !hud || !hud->activeInHierarchy()) return false;
    // A full-screen advertisement hides the HUD by switching its canvas off, not its object.
    auto* canvas = hud->GetComponent<Canvas>();
    // A HUD object that has no Canvas counts as shown, since its active state was checked above.
    return !canvas || canvas->enabled();
}

}  // namespace sky::test
