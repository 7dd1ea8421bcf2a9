/*
 * Translates one SDL event at a time into calls on Input, keeping no state of its own. Positions
 * from mouse and fingers pass through one conversion, so both land in the same pixel space. Key
 * presses and typed text are fed separately, since one key may do both. Events SDL makes up from
 * touches are dropped, or a finger would count twice.
 */
#include "app/InputFeeder.h"

#include <SDL2/SDL.h>

#include <cctype>
#include <string>

#include "platform/input/Input.h"

namespace sky {
namespace {

// "Left Shift" becomes "left shift". The cast to unsigned char is needed because tolower is
// undefined for negative values, which bytes of non-ASCII names can be.
std::string KeyName(SDL_Keycode key) {
    std::string name = SDL_GetKeyName(key);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// Not SDL's number minus one: SDL counts left, middle, right, while here right is 1 and middle 2.
// Feed ignores a button that gives -1.
int MouseButtonIndex(Uint8 sdl) {
    switch (sdl) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        case SDL_BUTTON_X1: return 3;
        case SDL_BUTTON_X2: return 4;
        default: return -1;
    }
}

}  // namespace

void InputFeeder::Feed(const SDL_Event& e, Input& input, int windowWidth, int windowHeight, int drawableWidth,
                       int drawableHeight) {
    // A window size of 0 falls back to a scale of 1 instead of dividing by zero.
    const float sx = windowWidth > 0 ? static_cast<float>(drawableWidth) / static_cast<float>(windowWidth) : 1.0f;
    const float sy = windowHeight > 0 ? static_cast<float>(drawableHeight) / static_cast<float>(windowHeight) : 1.0f;
    const auto h = static_cast<float>(windowHeight);
    // With a 640x480 window on a 1280x960 drawable, the point (100, 80) becomes (200, 800): y is
    // flipped in window points, then scaled.
    auto point = [&](float x, float y) { return Vec2(x * sx, (h - y) * sy); };
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = e.type == SDL_KEYDOWN;
            // A held key sends repeated key-downs; only the first one changes the key state.
            if (!e.key.repeat) input.SetKey(KeyName(e.key.keysym.sym), down);
            if (down && e.key.keysym.sym == SDLK_BACKSPACE) input.TypeText("\b");  // repeats too
            // Backspace and Enter do not arrive as SDL_TEXTINPUT, so they are typed as control
            // characters. Enter ignores repeats, so holding it submits one newline.
            if (down && !e.key.repeat && (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER))
                input.TypeText("\n");
            break;
        }
        case SDL_TEXTINPUT:
            input.TypeText(e.text.text);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // the finger already counts
            input.SetMousePosition(point(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            // A press on the developer overlay is its own; releases pass, so nothing stays held.
            if (e.type == SDL_MOUSEBUTTONDOWN && input.pointerOverOverlay()) break;
            int b = MouseButtonIndex(e.button.button);
            if (b < 0) break;
            // The position goes first, so the button changes at the place of this event and not at
            // the last motion.
            input.SetMousePosition(point(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            input.SetMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
            break;
        }
        case SDL_MOUSEWHEEL:
            if (e.wheel.which == SDL_TOUCH_MOUSEID || input.pointerOverOverlay()) break;
            // A flipped wheel reports its values negated; -1 turns them back, so y = -1 flipped
            // counts as 1.
            input.AddWheel(Vec2(static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)) *
                           (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f));
            break;
        // Fingers are scaled to window points so that point() can serve them too: (0.25, 0.75) in
        // the 640x480 window above is (160, 360), then (320, 240) in pixels.
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Fingers come normalised to 0..1 from the top left.
            Vec2 p = point(e.tfinger.x * static_cast<float>(windowWidth), e.tfinger.y * h);
            const int id = static_cast<int>(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) input.BeginTouch(id, p);
            else if (e.type == SDL_FINGERMOTION) input.MoveTouch(id, p);
            else input.EndTouch(id, p);
            break;
        }
        case SDL_WINDOWEVENT:
            // Releases that happen while another window has the focus are not delivered here, so
            // whatever is held is let go now.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input.ReleaseAll();
            break;
        default:
            break;
    }
}

}  // namespace sky
