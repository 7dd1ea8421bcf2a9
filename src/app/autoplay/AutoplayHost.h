#pragma once
#include <cstdint>
#include <optional>

namespace sky {

class World;

// What the autoplayer plays on: a world it may only touch through input, one frame
// at a time, and a relaunch (the world is destroyed as at process exit and the game
// starts again on the same data directory).
class AutoplayHost {
public:
    virtual ~AutoplayHost() = default;
    virtual World& world() = 0;
    // One frame of frameDt(): input, the world step and, with a window, drawing.
    virtual void AdvanceFrame() = 0;
    virtual double frameDt() const = 0;
    // A relaunch in two halves, so what the old start left on disk can be read between
    // them: Quit destroys the world as at process exit, Launch starts a new one on the
    // same data directory.
    virtual void Quit() = 0;
    virtual void Launch() = 0;
    // The device's wall clock when the run began, and the data directory's creation
    // time, as the game reads them: a host that simulates them holds them fixed (a
    // replay needs the recording's), else 0 and none.
    virtual double clockStart() const { return 0; }
    virtual std::optional<int64_t> dataDirCreated() const { return std::nullopt; }
    // The user interrupted the run.
    virtual bool quitRequested() const { return false; }
    // The run's last frame has been played (a watched run takes its picture now).
    virtual void Finished() {}
};

}  // namespace sky
