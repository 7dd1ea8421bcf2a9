#pragma once
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace sky {

class RenderRegistry;
class ShaderLibrary;

// Draws TextLabel3D components as textured quads from a baked font atlas.
class TextRenderer {
public:
    TextRenderer() = default;
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // Without a readable font file the labels are skipped (one warning), nothing else.
    void Init();
    bool ready() const { return texture_ != 0; }
    void Draw(const RenderRegistry& registry, ShaderLibrary& shaders, const Mat4& viewProj, const Vec3& cameraRight,
              const Vec3& cameraUp);

private:
    struct Vertex {
        float p[3], uv[2], c[4];
    };
    void AddText(const std::string& text, const Vec3& anchor, const Vec3& right, const Vec3& up, float scale,
                 float align, const Color& color);

    static constexpr int kAtlas = 512;
    static constexpr float kPixelHeight = 48.0f;
    std::vector<unsigned char> glyphs_;  // stbtt_bakedchar[95], kept opaque here
    std::vector<Vertex> vertices_;
    unsigned texture_ = 0, vao_ = 0, vbo_ = 0;
    size_t vboCapacity_ = 0;
};

}  // namespace sky
