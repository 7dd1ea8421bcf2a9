#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "app/render/ShaderLibrary.h"

union SDL_Event;
struct SDL_Window;

namespace sky {

class Renderer;
class World;

// Draws the world's canvases over the 3D frame through Dear ImGui's draw lists,
// and hosts the developer inspector (F1). Only exists when there is a window.
class UiRenderer {
public:
    UiRenderer();
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // The GL context must be current. Without the font file ImGui's own font is used.
    bool Init(SDL_Window* window, void* glContext, GlProfile profile, std::string& error);
    // Every SDL event goes here first (the inspector's widgets read them).
    void ProcessEvent(const SDL_Event& e);
    // Draws into the current framebuffer, which is drawableWidth x drawableHeight pixels.
    // F1 on the world's Input (a key or a script's press) toggles the inspector; while
    // the inspector has the mouse, the world's Input is told so and the game gets no clicks.
    // RawImages show the pictures `renderer` drew this frame (nothing without one); its
    // pending 3D picture is stretched onto the screen first, with a screen-wide backdrop
    // folded in when one is the first thing over it that cannot be recoloured.
    void Draw(World& world, int drawableWidth, int drawableHeight, Renderer* renderer = nullptr);
    bool inspectorOpen() const { return inspectorOpen_; }

private:
    void ReadToggle(World& world);
    struct State;
    std::unique_ptr<State> state_;
    bool ready_ = false;
    bool inspectorOpen_ = false;
    int64_t toggleFrame_ = -1;
};

}  // namespace sky
