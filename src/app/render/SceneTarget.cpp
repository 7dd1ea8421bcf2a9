/*
 * Holds a reduced-size 3D picture off screen and later stretches it over the screen with one
 * triangle. Init has to succeed first, since Begin refuses to bind without program_. Begin picks a
 * surface through current_, the caller draws into it, and Present samples the surface at that same
 * index, so another Begin in between would present the wrong picture.
 */
#include "app/render/SceneTarget.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

namespace sky {
namespace {

// Ids 0, 1 and 2 give (-1,-1), (3,-1) and (-1,3), so v_uv runs from 0 to 1 over the visible part.
// No attributes are read, which is why vao_ stays empty.
const char* const kStretchVertex = R"(
out vec2 v_uv;
void main() {
    // One triangle that covers the screen.
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    v_uv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// The plain copy is a program the software rasteriser knows as a copy and runs faster.
const char* const kStretchFragment = R"(
in vec2 v_uv;
uniform sampler2D u_scene;
layout(location = 0) out vec4 o_color;
void main() { o_color = texture(u_scene, v_uv); }
)";

// The tint blends as the UI's flat shapes do: colour over, alpha accumulated.
const char* const kTintedFragment = R"(
in vec2 v_uv;
uniform sampler2D u_scene;
uniform vec4 u_tint;
layout(location = 0) out vec4 o_color;
void main() {
    vec4 c = texture(u_scene, v_uv);
    o_color = vec4(mix(c.rgb, u_tint.rgb, u_tint.a), u_tint.a + c.a * (1.0 - u_tint.a));
}
)";

}  // namespace

SceneTarget::~SceneTarget() {
    Release();
    if (program_) glDeleteProgram(program_);
    if (tinted_) glDeleteProgram(tinted_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool SceneTarget::Init(GlProfile profile, std::string& error) {
    program_ = LinkProgram(profile, "", kStretchVertex, kStretchFragment, error);
    if (!program_) return false;
    tinted_ = LinkProgram(profile, "", kStretchVertex, kTintedFragment, error);
    if (!tinted_) return false;
    for (unsigned p : {program_, tinted_}) {
        // Uniform values stay with their program, so u_scene is set once here; Present must keep
        // binding the picture to unit 0.
        glUseProgram(p);
        glUniform1i(glGetUniformLocation(p, "u_scene"), 0);
    }
    tintLocation_ = glGetUniformLocation(tinted_, "u_tint");
    glUseProgram(0);
    glGenVertexArrays(1, &vao_);
    return true;
}

void SceneTarget::Release() {
    for (Surface& s : surfaces_) s.Release();
    width_ = height_ = 0;
}

bool SceneTarget::Begin(int width, int height) {
    if (!program_) return false;
    if (width != width_ || height != height_ || !surfaces_[0].fbo) {
        Release();
        for (Surface& s : surfaces_) {
            if (!s.Create(width, height)) {
                Release();
                return false;
            }
        }
        // Recorded once both surfaces exist: after a failure the size stays 0 x 0 and the next
        // Begin tries again.
        width_ = width;
        height_ = height;
    }
    current_ = (current_ + 1) % kSurfaces;
    glBindFramebuffer(GL_FRAMEBUFFER, surfaces_[current_].fbo);
    return true;
}

void SceneTarget::Present(unsigned screen, int screenWidth, int screenHeight, const Vec4& tint) {
    glBindFramebuffer(GL_FRAMEBUFFER, screen);
    glViewport(0, 0, screenWidth, screenHeight);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    // The tinted program reads the picture and mixes the colour itself, so the result replaces
    // what the screen held.
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    if (tint.w > 0.0f) {
        glUseProgram(tinted_);
        glUniform4fv(tintLocation_, 1, &tint[0]);
    } else {
        glUseProgram(program_);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, surfaces_[current_].color);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
}

float RenderScaleFor(bool softwareRasteriser, int width, int height) {
    const double pixels = static_cast<double>(width) * static_cast<double>(height);
    if (!softwareRasteriser || pixels <= kSoftwarePixelBudget) return 1.0f;
    // The root is taken because the scale applies to both sides: 1280 x 720 gives sqrt(518400 /
    // 921600) = 0.75, so 960 x 540; 2560 x 1440 gives 0.375, raised to 0.5.
    return std::max(0.5f, static_cast<float>(std::sqrt(kSoftwarePixelBudget / pixels)));
}

}  // namespace sky
