#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/render/ColorDepthSurface.h"
#include "app/render/DrawList.h"
#include "app/render/MeshCache.h"
#include "app/render/ParticleRenderer.h"
#include "app/render/SceneTarget.h"
#include "app/render/ShaderLibrary.h"
#include "app/render/StreamBuffer.h"
#include "app/render/TextRenderer.h"

namespace sky {

class World;
class Camera;
class RenderSettings;

struct RenderStats {
    size_t drawCalls = 0;
    size_t instances = 0;
    size_t triangles = 0;  // of the mesh batches
    size_t culled = 0;
    float renderScale = 1;  // of the screen's cameras
};

// Draws a world's cameras with OpenGL (3.3 core or ES 3.0): opaque
// instanced batches, the sky, transparent objects back to front, world text, then particles.
// The render model is left-handed with clockwise front faces; the GL side of that
// (front-face winding, clip space) is settled here and nowhere else.
class Renderer {
public:
    Renderer() = default;
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    bool Init(GlProfile profile, std::string& error);
    // Draws into the current framebuffer of width x height pixels. Cameras with a
    // target texture draw into their own framebuffers first. Below the screen's resolution
    // the picture waits in its own framebuffer for PresentScene (the screen's framebuffer
    // is bound again meanwhile), so the UI can fold a screen-wide backdrop into the stretch.
    void Render(const World& world, int width, int height);
    // Stretches the pending picture onto the screen with a flat colour laid over it (tint.a
    // 0: none); nothing when the picture was drawn at full size or is already shown.
    void PresentScene(const Vec4& tint = Vec4(0));
    bool scenePending() const { return scenePending_; }
    const RenderStats& stats() const { return stats_; }
    // The share of the screen's resolution the screen's cameras draw at; 0 picks it from
    // the GL (RenderScaleFor). The UI always draws at the full size.
    float renderScale = 0;
    // The GL texture a RenderTexture was last drawn into (by its id); 0 before any.
    unsigned TextureFor(uint64_t renderTextureId) const;

private:
    bool FirstCameraClearsScreen() const;
    void DrawCamera(const World& world, const Camera& camera, const RenderSettings* settings, int width, int height);
    void DrawToTexture(const World& world, const Camera& camera, const RenderSettings* settings);
    void CollectTargets();
    void DrawSky(const Camera& camera, const RenderSettings* settings);
    // Uses the batch's program with room for exactly its lights, and sets the frame's values.
    void SetFrameUniforms(ProgramId id, uint8_t lightMask, const RenderSettings* settings);
    // The opaque batches, or the transparent ones (after the sky).
    void DrawBatches(const RenderSettings* settings, bool transparent);

    ShaderLibrary shaders_;
    MeshCache meshes_;
    SceneTarget sceneTarget_;
    bool scenePending_ = false;
    unsigned screen_ = 0;
    int screenWidth_ = 0, screenHeight_ = 0;
    bool software_ = false;  // the GL rasterises on the CPU
    TextRenderer text_;
    ParticleRenderer particles_;
    DrawList list_;
    // One instance buffer per batch of the frame, each read from offset 0: a varying
    // attribute offset makes Mesa's software pipeline compile a new vertex fetch per batch.
    std::vector<StreamBuffer> instanceBuffers_;
    unsigned emptyVao_ = 0;
    std::vector<const Camera*> cameras_;  // this frame's, in drawing order
    // The framebuffers of each RenderTexture drawn into, by its id: four, drawn in turn, and
    // the UI shows the picture of two frames before, which no frame in flight writes any more.
    // Drawing into a picture that a frame in flight still reads, or reading one that a frame
    // in flight draws, makes the software rasteriser finish every frame queued first; two
    // frames' lag on a preview goes unseen.
    static constexpr int kSurfaces = 4;
    static constexpr int kShownLag = 2;
    struct Surface : ColorDepthSurface {
        int64_t drawnFrame = -1;
    };
    struct Target {
        Surface surfaces[kSurfaces];
        int current = 0;  // the one drawn last
        int width = 0, height = 0;
        int64_t lastFrame = 0;
    };
    static void DeleteSurfaces(Target& t);
    std::unordered_map<uint64_t, Target> targets_;
    int64_t frames_ = 0;
    RenderStats stats_;
};

}  // namespace sky
