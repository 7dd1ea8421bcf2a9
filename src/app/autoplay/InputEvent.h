#pragma once
#include <cstdint>
#include <string>

#include "platform/core/Math.h"

namespace sky {

class Input;

// One thing a player did, at the autoplay frame it was done before: the unit of a
// recording. Positions are screen pixels from the bottom left, as Input takes them.
struct InputEvent {
    enum class Kind {
        Key,          // key held or let go
        Press,        // a key tapped: down one frame, up the next
        MouseButton,  // button held or let go
        MouseClick,   // a button tapped
        MouseTo,      // pointer to a position
        MouseMove,    // pointer moved by a delta
        Wheel,        // notches
        TouchBegin,
        TouchMove,
        TouchEnd,
        Relaunch,     // the game quits and starts again on the same data
    };
    int64_t frame = 0;
    Kind kind = Kind::Key;
    std::string key;  // Key, Press
    int id = 0;       // mouse button or finger
    bool held = false;
    Vec2 point{0};

    bool operator==(const InputEvent&) const = default;

    // Feeds the event to the world's input (Relaunch is the host's business, not input's).
    void ApplyTo(Input& input) const;
    // One JSON object: {"f": 12, "key": "w", "held": true}; floats exactly.
    std::string ToJson() const;
    // False (with a message) for a line that is not an event.
    static bool FromJson(const std::string& line, InputEvent& out, std::string& error);
};

}  // namespace sky
