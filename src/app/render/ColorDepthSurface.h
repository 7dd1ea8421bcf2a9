#pragma once

namespace sky {

// A colour texture (filtered, clamped at its edges) and a depth buffer behind one
// framebuffer: what a camera draws into when it does not draw straight to the screen.
struct ColorDepthSurface {
    unsigned fbo = 0, color = 0, depth = 0;

    // Leaves the framebuffer bound; false when GL finds it incomplete (Release it then).
    bool Create(int width, int height);
    void Release();
};

}  // namespace sky
