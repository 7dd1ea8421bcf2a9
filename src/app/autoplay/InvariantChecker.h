#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "save/SaveDataWrapper.h"

namespace sky {

class ModalPanel;
class SceneScan;
class Storage;
class World;

// One broken rule: the autoplay frame it was seen at, which rule, and what was seen.
struct InvariantFailure {
    int64_t frame = 0;
    std::string invariant;
    std::string message;
    std::string Line() const;  // "autoplay: frame 123: <invariant>: <message>"
};

// What must hold in every frame of play, checked after each frame:
// - "finite": no NaN or infinite position or value (the player, the camera, the game
//   state; every object's position once a second);
// - "below the world": the player never stays more than belowWorldSeconds under it;
// - "controls": the player's controls are never off longer than controlsOffSeconds
//   unless a dialog or an advertisement (itself a dialog) is up;
// - "one dialog": never two dialogs on screen at once;
// - "death overlay": the overlay shows only while a death is handled, and every death
//   follows a death cause in the same frame (a load point, a bot's capture, a hit;
//   later features add theirs);
// - "counters": wins, rebirths, used portals, owned pets (drawn or bought) and unlocked
//   locations never decrease, except wins in a frame where a counter that spends them
//   rose (a rebirth, a portal walked through, a pet drawn or bought);
// - "never negative": wins and every bot's health (the boss's too) stay at 0 or above;
// - "save parses": every save file parses after every write;
// - "relaunch": a new start restores what the old one left saved (wins, rebirths,
//   jumps, height, used portals, bought pets).
// Every rule can be broken on purpose in a small scene, so each is tested to fail.
class InvariantChecker {
public:
    struct Limits {
        double belowWorldSeconds = 2;
        double controlsOffSeconds = 10;
        float worldFloorY = -1;  // metres; the lowest ground is at 0
        double relaunchLoadSeconds = 5;  // a start-up load that takes longer never ran
    };
    using Reader = std::function<int64_t(World&)>;
    using Happened = std::function<bool(World&)>;

    InvariantChecker();
    explicit InvariantChecker(Limits limits);
    ~InvariantChecker();

    // ---- what later features add
    // A counter that never decreases (pets bought, locations unlocked, ...).
    void AddCounter(std::string name, Reader read);
    // A value that never goes below zero (wins, a bot's health).
    void AddNonNegative(std::string name, Reader read);
    // `counter` may decrease in a frame where `spender` rose (wins spent on a pet).
    void AddSpender(std::string counter, std::string spender);
    // Something that may end in the death flow (a bot's capture, a bomb's hit).
    void AddDeathCause(std::string name, Happened happened);

    // A new world to watch (the first start, or after a relaunch): baselines are taken
    // from its first checked frame.
    void Attach(World& world);
    void Detach();
    // After the frame `frame` of dt seconds has run.
    void Check(World& world, int64_t frame, double dt);
    // The record the old start left on disk, to be restored by the start just attached.
    void ExpectRestored(std::optional<SaveDataWrapper> saved);

    std::function<void(const InvariantFailure&)> onFailure;
    const std::vector<InvariantFailure>& failures() const { return failures_; }
    bool ok() const { return failures_.empty(); }

private:
    struct Counter {
        std::string name;
        Reader read;
        int64_t last = 0;
        bool rose = false;
    };
    struct Cause {
        std::string name;
        Happened happened;
    };

    void Fail(int64_t frame, const char* invariant, const std::string& message);
    void CheckFinite(World& world, int64_t frame);
    void CheckBelowWorld(World& world, int64_t frame, double dt);
    void CheckControls(World& world, int64_t frame, double dt);
    void CheckDialogs(World& world, int64_t frame);
    void CheckDeath(World& world, int64_t frame);
    void CheckFloors(World& world, int64_t frame);
    void CheckCounters(World& world, int64_t frame);
    void CheckSaves(World& world, int64_t frame);
    void CheckRestored(World& world, int64_t frame, double dt);

    Limits limits_;
    std::shared_ptr<SceneScan> scan_;
    std::vector<Counter> counters_;
    std::vector<Counter> floors_;
    std::vector<std::pair<std::string, std::string>> spenders_;
    std::vector<Cause> causes_;
    std::vector<InvariantFailure> failures_;

    // ---- per world
    Storage* storage_ = nullptr;
    EventToken writeToken_;
    std::vector<std::string> written_;
    bool fresh_ = true;
    double belowSeconds_ = 0;
    bool belowReported_ = false;
    double controlsOffSeconds_ = 0;
    bool controlsReported_ = false;
    bool twoDialogsReported_ = false;
    uint64_t deaths_ = 0;
    uint64_t deathsAtOverlay_ = 0;
    bool overlayShown_ = false;
    std::optional<SaveDataWrapper> expected_;
    double expectedFor_ = 0;
};

// The save file a relaunch should restore, read straight from the data directory;
// none when there is none or it does not parse.
std::optional<SaveDataWrapper> ReadSavedRecord(const std::string& dataDir);

}  // namespace sky
