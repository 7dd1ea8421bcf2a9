#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace sky {

class GameObject;
class InputDriver;
class ModalPanel;
class Pilot;
class Random;
class World;

// What a policy step may use in one frame: the world to read (as a player reads the
// screen), the hands and motor skills to act with, and the policy's own seeded
// randomness (never the world's: a replay must not draw from it).
struct PlayContext {
    PlayContext(World& w, InputDriver& in, Pilot& p, Random& r, int64_t f, double s)
        : world(w), input(in), pilot(p), random(r), frame(f), seconds(s) {}

    World& world;
    InputDriver& input;
    Pilot& pilot;
    Random& random;
    int64_t frame = 0;  // autoplay frames so far
    double seconds = 0;  // simulated seconds so far

    // The dialog on screen (an advertisement is one), or null; and its object path.
    ModalPanel* dialog = nullptr;
    std::string dialogPath;
    // Paths of the buttons on screen that take a click now (the dump's "buttons").
    const std::vector<std::string>& Buttons();
    // The listed buttons under the shown dialog.
    std::vector<std::string> DialogButtons();
    // Whether the object at `path` is a listed button (on screen, taking a click).
    bool Listed(const std::string& path);
    // Whether the object is on screen at all: a cheap look, for every frame, where
    // Listed looks at every button of the scene.
    static bool Shown(const GameObject* g);

private:
    bool buttonsRead_ = false;
    std::vector<std::string> buttons_;
};

// One thing the autoplayer knows how to do. Each frame the policy asks its steps in
// order and lets the first that wants the frame act; a feature adds its own step
// (steps/DefaultSteps.cpp) instead of teaching another step about it.
class PolicyStep {
public:
    virtual ~PolicyStep() = default;
    virtual const char* name() const = 0;
    virtual bool Wants(PlayContext& c) = 0;
    virtual void Act(PlayContext& c) = 0;
    // Another step took over from this one (let go of what it held).
    virtual void Yield(PlayContext&) {}
    // The world was replaced (a relaunch): forget everything found in the old one.
    virtual void OnRelaunch() {}
};

}  // namespace sky
