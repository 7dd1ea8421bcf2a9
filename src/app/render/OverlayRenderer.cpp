/*
 * Replays ImGui's draw lists with two small shader programs that share a vertex shader, one
 * sampling a texture and one using the vertex colour alone. Init builds the programs, the vertex
 * layout and the font texture, and has to succeed before Draw can show anything. Draw sets the
 * whole GL state once through SetState, then uploads each list and walks its commands, clipping
 * each with the scissor. SetState and Draw share bound_, which remembers the program in use so
 * that runs of commands with the same program cause no switch.
 */
#include "app/render/OverlayRenderer.h"

#include <epoxy/gl.h>
#include <imgui.h>

#include <cstddef>
#include <cstdint>

namespace sky {
namespace {

const char* const kVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_projection;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_projection * vec4(a_position, 0.0, 1.0);
}
)";

const char* const kFragment = R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
layout(location = 0) out vec4 o_color;
void main() { o_color = v_color * texture(u_texture, v_uv); }
)";

// Gives the same result as kFragment with a pure white texel.
const char* const kFlatFragment = R"(
in vec2 v_uv;
in vec4 v_color;
layout(location = 0) out vec4 o_color;
void main() { o_color = v_color; }
)";

// Never a GL texture name: names are small positive numbers.
const intptr_t kFlatTexture = -1;

// Undoes the cast by which Init registers the font texture; an id equal to kFlatTexture must be
// sorted out before this call.
GLuint TextureOf(ImTextureID id) { return static_cast<GLuint>(reinterpret_cast<intptr_t>(id)); }

}  // namespace

OverlayRenderer::~OverlayRenderer() { Shutdown(); }

void* OverlayRenderer::FlatTexture() { return reinterpret_cast<void*>(kFlatTexture); }

// Zeroing the names makes a second call harmless, such as the destructor's after an explicit
// Shutdown.
void OverlayRenderer::Shutdown() {
    if (program_) glDeleteProgram(program_);
    if (flat_) glDeleteProgram(flat_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (fontTexture_) glDeleteTextures(1, &fontTexture_);
    program_ = flat_ = vao_ = fontTexture_ = 0;
    vertices_ = StreamBuffer(StreamBuffer::Kind::Vertices);
    indices_ = StreamBuffer(StreamBuffer::Kind::Indices);
}

bool OverlayRenderer::Init(GlProfile profile, std::string& error) {
    program_ = LinkProgram(profile, "", kVertex, kFragment, error);
    if (!program_) return false;
    projection_ = glGetUniformLocation(program_, "u_projection");
    texture_ = glGetUniformLocation(program_, "u_texture");
    flat_ = LinkProgram(profile, "", kVertex, kFlatFragment, error);
    if (!flat_) return false;
    flatProjection_ = glGetUniformLocation(flat_, "u_projection");

    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    // Both buffers must be bound before the layout below: each attribute pointer records the
    // vertex buffer bound at that moment, and the vertex array keeps the index buffer binding.
    vertices_.Bind();
    indices_.Bind();
    const auto stride = static_cast<GLsizei>(sizeof(ImDrawVert));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
    glEnableVertexAttribArray(2);
    // The colour is four packed bytes; normalising turns 255 into 1.0 for the shader's vec4.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
    glBindVertexArray(0);

    ImGuiIO& io = ImGui::GetIO();
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    // The pixels belong to the font atlas, so they are not freed here.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    glGenTextures(1, &fontTexture_);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glBindTexture(GL_TEXTURE_2D, 0);
    // Text commands carry this id from now on, and Draw turns it back into the texture name.
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(fontTexture_)));
    io.BackendRendererName = "skyhop";
    return true;
}

// Also runs in the middle of a list when ImGui asks for a reset, so it sets everything the command
// loop relies on, bound_ included.
void OverlayRenderer::SetState(const ImDrawData& data, int framebufferWidth, int framebufferHeight) {
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Alpha has its own factors so that an opaque target stays opaque: alpha 0.5 over 1 gives 0.5
    // + 1 * 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_SCISSOR_TEST);
    glViewport(0, 0, framebufferWidth, framebufferHeight);
    const float l = data.DisplayPos.x, r = data.DisplayPos.x + data.DisplaySize.x;
    const float t = data.DisplayPos.y, b = data.DisplayPos.y + data.DisplaySize.y;
    // Column-major orthographic matrix with y pointing down. For an 800 by 600 display at the
    // origin, x 0 to 800 becomes -1 to 1 and y 0 to 600 becomes 1 to -1.
    const float projection[16] = {2.0f / (r - l),    0, 0, 0, 0, 2.0f / (t - b), 0, 0, 0, 0, -1, 0,
                                  (r + l) / (l - r), (t + b) / (b - t), 0, 1};
    // Uniform values belong to a program, so both get the matrix here and Draw can switch between
    // them without setting it again.
    glUseProgram(flat_);
    glUniformMatrix4fv(flatProjection_, 1, GL_FALSE, projection);
    glUseProgram(program_);
    glUniform1i(texture_, 0);
    glUniformMatrix4fv(projection_, 1, GL_FALSE, projection);
    bound_ = program_;
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
}

void OverlayRenderer::Draw(const ImDrawData& data) {
    const int framebufferWidth = static_cast<int>(data.DisplaySize.x * data.FramebufferScale.x);
    const int framebufferHeight = static_cast<int>(data.DisplaySize.y * data.FramebufferScale.y);
    // A minimised window can have a display size of zero, which would also make SetState divide by
    // zero.
    if (!program_ || framebufferWidth <= 0 || framebufferHeight <= 0 || data.CmdListsCount == 0) return;
    SetState(data, framebufferWidth, framebufferHeight);
    const ImVec2 offset = data.DisplayPos, scale = data.FramebufferScale;
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList& list = *data.CmdLists[n];
        if (list.VtxBuffer.Size == 0 || list.IdxBuffer.Size == 0) continue;
        // The vertex array keeps pointing at these buffers: only their storage is new.
        vertices_.Upload(list.VtxBuffer.Data, static_cast<size_t>(list.VtxBuffer.Size) * sizeof(ImDrawVert));
        indices_.Upload(list.IdxBuffer.Data, static_cast<size_t>(list.IdxBuffer.Size) * sizeof(ImDrawIdx));
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            if (cmd.UserCallback) {
                // The reset marker is a special value to compare with, not a function to call.
                // Other callbacks run as they are; one that changes the program needs a reset
                // after it, because bound_ would still name the old one.
                if (cmd.UserCallback == ImDrawCallback_ResetRenderState) SetState(data, framebufferWidth, framebufferHeight);
                else cmd.UserCallback(&list, &cmd);
                continue;
            }
            // Clip rectangles are in display coordinates; taking off the display origin and
            // scaling gives framebuffer pixels.
            const float x0 = (cmd.ClipRect.x - offset.x) * scale.x, y0 = (cmd.ClipRect.y - offset.y) * scale.y;
            const float x1 = (cmd.ClipRect.z - offset.x) * scale.x, y1 = (cmd.ClipRect.w - offset.y) * scale.y;
            if (x1 <= x0 || y1 <= y0 || cmd.ElemCount == 0) continue;
            // GL counts scissor rows from the bottom. With a framebuffer 1200 high and scale 2, a
            // clip from y 100 to 150 becomes 200 to 300, so the box starts at 1200 - 300 = 900 and
            // is 100 high.
            glScissor(static_cast<GLint>(x0), static_cast<GLint>(static_cast<float>(framebufferHeight) - y1),
                      static_cast<GLsizei>(x1 - x0), static_cast<GLsizei>(y1 - y0));
            const bool flat = reinterpret_cast<intptr_t>(cmd.GetTexID()) == kFlatTexture;
            const unsigned program = flat ? flat_ : program_;
            if (program != bound_) {
                glUseProgram(program);
                bound_ = program;
            }
            if (!flat) glBindTexture(GL_TEXTURE_2D, TextureOf(cmd.GetTexID()));
            // IdxOffset counts indices while GL wants bytes: offset 30 with two-byte indices
            // becomes 60.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount),
                           sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<intptr_t>(cmd.IdxOffset * sizeof(ImDrawIdx))));
        }
    }
    // These states are set to fixed values, not to what they were before Draw.
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

}  // namespace sky
