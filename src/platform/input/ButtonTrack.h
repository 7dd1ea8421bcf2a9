#pragma once
#include <cstdint>

namespace sky {

// The shown state of one key or button. Feeding records level changes; each frame
// start shows at most one of them, so a press and release that both arrive between
// two frames still give one frame "down" and the next frame "up", and "down" holds
// for exactly one frame. Because shown changes alternate, a count of pending
// toggles is the whole queue.
struct ButtonTrack {
    bool held = false;  // as shown this frame
    bool down = false;  // became held at this frame start
    bool up = false;    // stopped being held at this frame start
    uint8_t pendingToggles = 0;
    // Taken by the UI for the press under way: game-facing reads see the button idle
    // until the frame after it is let go, so they never get an up without its down.
    bool claimed = false;

    bool ShownHeld() const { return held && !claimed; }
    bool ShownDown() const { return down && !claimed; }
    bool ShownUp() const { return up && !claimed; }

    bool LatestLevel() const { return held != ((pendingToggles & 1u) != 0); }

    void Feed(bool level) {
        if (level == LatestLevel()) return;
        // A feeder hammering one key between frames must not build an endless backlog;
        // dropping a press/release pair keeps the final level.
        if (pendingToggles >= 8) pendingToggles -= 2;
        ++pendingToggles;
    }

    void FrameStart() {
        if (claimed && !held) claimed = false;
        down = up = false;
        if (pendingToggles == 0) return;
        --pendingToggles;
        held = !held;
        down = held;
        up = !held;
    }

    // Drops everything pending; a held key shows its release next frame.
    void ReleaseNow() {
        pendingToggles = 0;
        if (held) pendingToggles = 1;
    }

    bool Idle() const { return !held && !down && !up && pendingToggles == 0; }
    // Claims only a press that is under way.
    void Claim() { claimed = held || down; }
};

}  // namespace sky
