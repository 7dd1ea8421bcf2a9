#pragma once
#include <string>

#include "app/render/ShaderLibrary.h"
#include "app/render/StreamBuffer.h"

struct ImDrawData;

namespace sky {

// Draws Dear ImGui's draw data over the frame. Each draw list's vertices and indices go
// into fresh buffer storage, so the software rasteriser never waits for the frame in
// flight (or an earlier list of this frame) to let go of them.
class OverlayRenderer {
public:
    OverlayRenderer() = default;
    ~OverlayRenderer();
    OverlayRenderer(const OverlayRenderer&) = delete;
    OverlayRenderer& operator=(const OverlayRenderer&) = delete;

    // Needs the ImGui context with its fonts added; uploads the font atlas and registers as
    // the context's renderer. False with the reason in error.
    bool Init(GlProfile profile, std::string& error);
    void Shutdown();
    // Into the current framebuffer, which is the data's display size times its scale.
    void Draw(const ImDrawData& data);
    // The texture id to push around flat-coloured shapes (panels, bars): they are drawn
    // without a texture fetch, which a software rasteriser pays for on every pixel.
    static void* FlatTexture();

private:
    void SetState(const ImDrawData& data, int framebufferWidth, int framebufferHeight);

    // program_ samples the command's texture; flat_ uses the vertex colour alone.
    unsigned program_ = 0, flat_ = 0, vao_ = 0, fontTexture_ = 0;
    int projection_ = -1, texture_ = -1, flatProjection_ = -1;
    unsigned bound_ = 0;  // the program in use
    StreamBuffer vertices_{StreamBuffer::Kind::Vertices};
    StreamBuffer indices_{StreamBuffer::Kind::Indices};
};

}  // namespace sky
