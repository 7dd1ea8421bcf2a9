/*
 * Opens an SDL window with an OpenGL context, pumps its events and presents its frames. Open goes
 * through the video subsystem, the driver check, the window and the context in that order; a step
 * that fails gives back what the earlier ones took and returns null with a status and an error
 * text. Whether the driver is offscreen is settled there and changes the pacing from then on: on a
 * display the swap interval sets the pace, offscreen Swap waits on fences.
 */
#include "app/Window.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <cstring>

namespace sky {
namespace {

// SDL keeps these attributes as global state and reads them when a context is created, so each
// attempt sets all of them again: the second try overwrites 3.3 core with ES 3.0. Null when the
// driver refuses.
SDL_GLContext TryContext(SDL_Window* w, GlProfile p) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        p == GlProfile::Es30 ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, p == GlProfile::Es30 ? 0 : 3);
    return SDL_GL_CreateContext(w);
}

}  // namespace

std::unique_ptr<Window> Window::Open(const Options& options, Status& status, std::string& error) {
    // Stands for the window and context failures below, which set only the error text.
    status = Status::Failed;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display found (") + SDL_GetError() + ")";
        status = Status::NoDisplay;
        return nullptr;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* requested = std::getenv("SDL_VIDEODRIVER");
    // With SDL_VIDEODRIVER=offscreen both flags are true and opening goes on; with the variable
    // unset and the offscreen driver picked by SDL, only acceptOffscreen lets it through.
    bool offscreen = driver && std::strcmp(driver, "offscreen") == 0;
    bool asked = requested && std::strcmp(requested, "offscreen") == 0;
    // SDL falls back to its offscreen driver when there is no display at all.
    if (!driver || std::strcmp(driver, "dummy") == 0 || (offscreen && !asked && !options.acceptOffscreen)) {
        error = "no display found";
        // SDL counts subsystem inits, so each exit after the successful one gives back its single
        // reference.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        status = Status::NoDisplay;
        return nullptr;
    }
    // These must be set before the window exists, because its pixel format is chosen from them.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_Window* w = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     options.width, options.height,
                                     SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w) {
        error = std::string("cannot create the window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
#ifdef __EMSCRIPTEN__
    // A browser offers WebGL2, which is OpenGL ES 3.0.
    GlProfile profile = GlProfile::Es30;
#else
    GlProfile profile = GlProfile::Core33;
#endif
    SDL_GLContext ctx = TryContext(w, profile);
    if (!ctx && profile != GlProfile::Es30) {
        profile = GlProfile::Es30;
        ctx = TryContext(w, profile);
    }
    if (!ctx) {
        // Read before the teardown, whose own SDL calls could replace the last error.
        error = std::string("cannot create an OpenGL 3.3 or ES 3.0 context: ") + SDL_GetError();
        SDL_DestroyWindow(w);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    std::unique_ptr<Window> win(new Window());
    win->window_ = w;
    win->context_ = ctx;
    win->profile_ = profile;
    win->offscreen_ = offscreen;
    // The swap interval and glGetString both act on the current context, so this comes before
    // them.
    SDL_GL_MakeCurrent(w, ctx);
    SDL_GL_SetSwapInterval(offscreen ? 0 : 1);
    auto str = [](GLenum e) {
        const auto* s = reinterpret_cast<const char*>(glGetString(e));
        return std::string(s ? s : "?");
    };
    win->glDescription_ = str(GL_VERSION) + ", " + str(GL_RENDERER);
    win->RefreshSize();
    status = Status::Ok;
    return win;
}

Window::~Window() {
    // The fence belongs to the context and has to go while that still exists.
    if (inFlight_ && context_) glDeleteSync(static_cast<GLsync>(inFlight_));
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// With high DPI the two sizes differ: a 1280x720 window may have a 2560x1440 drawable.
void Window::RefreshSize() {
    SDL_GetWindowSize(window_, &width_, &height_);
    SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
}

// Drains the whole queue even after a quit event, so onEvent still gets the events behind it.
bool Window::PollEvents() {
    SDL_Event e;
    bool keepGoing = true;
    while (SDL_PollEvent(&e)) {
        if (onEvent) onEvent(e);
        if (e.type == SDL_QUIT) keepGoing = false;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) RefreshSize();
    }
    return keepGoing;
}

void Window::Swap() {
    SDL_GL_SwapWindow(window_);
    if (!offscreen_) return;
    // The new frame goes to the rasteriser now, so it draws while the next one is built;
    // unflushed, it would wait for the next fence and two frames would draw as one.
    auto fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
    // This waits for the previous frame's fence, not the one just made: after submitting frame 7
    // it blocks until frame 6 is drawn, or for 5 seconds (the timeout is in nanoseconds, and 5e9
    // needs the 64-bit type). The first swap has nothing to wait for.
    if (inFlight_) {
        auto sync = static_cast<GLsync>(inFlight_);
        glClientWaitSync(sync, GL_SYNC_FLUSH_COMMANDS_BIT, GLuint64(5) * 1000 * 1000 * 1000);
        glDeleteSync(sync);
    }
    inFlight_ = fence;
}

}  // namespace sky
