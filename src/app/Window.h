#pragma once
#include <functional>
#include <memory>
#include <string>

#include "app/render/ShaderLibrary.h"

union SDL_Event;
struct SDL_Window;

namespace sky {

// The SDL window and its GL context (3.3 core, or ES 3.0 where core is refused).
class Window {
public:
    enum class Status { Ok, NoDisplay, Failed };

    struct Options {
        int width = 1280;
        int height = 720;
        std::string title = "skyhop";
        // Use SDL's offscreen driver even when nobody asked for it with SDL_VIDEODRIVER.
        bool acceptOffscreen = false;
    };

    // NoDisplay: there is no screen to show a window on (and offscreen was not asked for).
    static std::unique_ptr<Window> Open(const Options& options, Status& status, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Handles pending events; false once the user asked to quit.
    bool PollEvents();
    void Swap();
    // Called for every SDL event, before the window's own handling (input goes here).
    std::function<void(const SDL_Event&)> onEvent;

    int drawableWidth() const { return drawableWidth_; }
    int drawableHeight() const { return drawableHeight_; }
    int width() const { return width_; }
    int height() const { return height_; }
    GlProfile profile() const { return profile_; }
    bool offscreen() const { return offscreen_; }
    const std::string& glDescription() const { return glDescription_; }
    // For the UI layer's SDL and GL backends, which live in app code too.
    SDL_Window* sdlWindow() const { return window_; }
    void* glContext() const { return context_; }

private:
    Window() = default;
    void RefreshSize();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    int width_ = 0, height_ = 0, drawableWidth_ = 0, drawableHeight_ = 0;
    GlProfile profile_ = GlProfile::Core33;
    bool offscreen_ = false;
    // Offscreen nothing paces the frames (no vsync, no compositor): the driver would queue
    // frames without end and hold their memory. One frame may be in flight, never more.
    void* inFlight_ = nullptr;  // GLsync of the last swapped frame
    std::string glDescription_;
};

}  // namespace sky
