#pragma once
#include "platform/core/Math.h"

namespace sky {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger as seen during one frame. Positions are screen pixels with the
// origin at the bottom-left corner, like the mouse.
struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position{0};
    Vec2 deltaPosition{0};  // since the previous frame; zero in the Began frame
    float deltaTime = 0;    // seconds since this finger was last reported in a frame
};

const char* TouchPhaseName(TouchPhase phase);

}  // namespace sky
