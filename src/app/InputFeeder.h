#pragma once

union SDL_Event;

namespace sky {

class Input;

// Turns SDL events into Input's feed: keys by lower-cased SDL key name, text, the
// mouse and fingers in drawable pixels from the bottom-left corner (events come in
// window points from the top left; on a high-density screen the two differ).
// Mouse presses and the wheel are dropped while Input::pointerOverOverlay() says a
// developer overlay has the mouse. On a device without a mouse, Input turns the
// mouse into a finger itself.
class InputFeeder {
public:
    void Feed(const SDL_Event& e, Input& input, int windowWidth, int windowHeight, int drawableWidth,
              int drawableHeight);
};

}  // namespace sky
