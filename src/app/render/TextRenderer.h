#pragma once
#include <string>
#include <vector>

#include "app/render/StreamBuffer.h"

#include "platform/core/Math.h"
#include "platform/ui/UISystem.h"

namespace sky {

class TextLabel3D;

class Canvas;
class RenderRegistry;
class ShaderLibrary;
class World;

// Draws TextLabel3D components and world-space canvases (their images as flat
// quads, their labels in one colour per label) as textured quads from a baked font
// atlas, depth-tested against the scene.
class TextRenderer {
public:
    TextRenderer() = default;
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // Without a readable font file the labels are skipped (one warning), nothing else.
    void Init();
    bool ready() const { return texture_ != 0; }
    // writeDepth: the solid parts also go into depth (a second pass), for what is drawn later.
    void Draw(const World& world, const RenderRegistry& registry, ShaderLibrary& shaders, const Mat4& viewProj,
              const Quat& viewRotation, bool writeDepth);

private:
    void AddLabel3D(const TextLabel3D& label, const Vec3& cameraRight, const Vec3& cameraUp);
    void AddCanvas(const UISystem& ui, const Canvas& canvas, const Quat& viewRotation);
    void AddImage(const Canvas& canvas, const UIDrawItem& item, const Quat& viewRotation);
    void AddLabel(const Canvas& canvas, const UIDrawItem& item, const Quat& viewRotation);
    void AddQuad(const Vec3 corners[4], const Color& color);
    struct Vertex {
        float p[3], uv[2], c[4];
    };
    void AddText(const std::string& text, const Vec3& anchor, const Vec3& right, const Vec3& up, float scale,
                 float align, const Color& color);

    static constexpr int kAtlas = 512;
    static constexpr float kPixelHeight = 48.0f;
    std::vector<unsigned char> glyphs_;  // stbtt_bakedchar[95], kept opaque here
    std::vector<Vertex> vertices_;
    std::vector<Canvas*> canvases_;
    // Labels and world canvases in the order they are drawn: far first, since they blend
    // without writing depth and a nearer one must cover a farther one.
    struct Drawn {
        float depth;
        const TextLabel3D* label;
        const Canvas* canvas;
    };
    std::vector<Drawn> order_;
    std::vector<UIDrawItem> items_;
    unsigned texture_ = 0, vao_ = 0;
    StreamBuffer vertexBuffer_;
};

}  // namespace sky
