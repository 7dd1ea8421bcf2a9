#pragma once
#include <string>

#include "app/render/ColorDepthSurface.h"
#include "app/render/ShaderLibrary.h"
#include "platform/core/Math.h"

namespace sky {

// Where the screen's cameras draw when the 3D pass runs below the screen's resolution: a
// framebuffer of the reduced size, stretched onto the screen before the UI draws at full
// size. Two of them, drawn in turn, so a frame never draws over the picture the frame
// still in flight is copying.
class SceneTarget {
public:
    SceneTarget() = default;
    ~SceneTarget();
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;

    // Builds the stretching program; false with the reason in error.
    bool Init(GlProfile profile, std::string& error);
    // Binds the next framebuffer of width x height (made or remade as needed); false
    // (nothing bound) when the GL cannot make one.
    bool Begin(int width, int height);
    // Stretches what was drawn since Begin onto the framebuffer screen of the given size,
    // with a flat colour laid over it (tint.a 0: none), and binds that framebuffer again.
    // One filtered triangle over the screen: a screen-wide backdrop folded in here costs
    // the software rasteriser no second pass over every pixel.
    void Present(unsigned screen, int screenWidth, int screenHeight, const Vec4& tint);

private:
    using Surface = ColorDepthSurface;
    static constexpr int kSurfaces = 2;
    void Release();

    unsigned program_ = 0, tinted_ = 0, vao_ = 0;
    int tintLocation_ = -1;
    Surface surfaces_[kSurfaces];
    int current_ = 0;
    int width_ = 0, height_ = 0;
};

// The share of the screen's resolution the 3D pass draws at. GPUs draw the full size; a
// software rasteriser (shading on the CPU) keeps to about kSoftwarePixelBudget pixels,
// never below half the size: a phone-sized window stays sharp, a desktop one draws softer.
float RenderScaleFor(bool softwareRasteriser, int width, int height);
constexpr int kSoftwarePixelBudget = 960 * 540;

}  // namespace sky
