/*
 * Turns labels and world canvases into one triangle list in world space and draws it with one
 * program, texture and vertex array. Init has to run first with a GL context; if it fails,
 * texture_ stays zero and Draw returns at once. Each Draw empties the list, sorts labels and
 * canvases far to near and lets the Add methods append in that order, so list order is paint
 * order. Canvas texts and 3D labels both end in AddText, images in AddQuad. The list is uploaded
 * once and drawn once, or twice when depth is wanted.
 */
#include "app/render/TextRenderer.h"

#include <epoxy/gl.h>
#include <stb/stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "app/render/ShaderLibrary.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/TextLabel3D.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace sky {
namespace {
// Tried in order; the first file that opens and isn't empty is used, so the bold face wins when
// both are installed.
const char* const kFontFiles[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};
// Characters 32 to 126, the printable ASCII range. Glyph c in the baked table is character c + 32.
constexpr int kFirstChar = 32, kCharCount = 95;
}  // namespace

// The GL context must still be current here; vertexBuffer_ deletes its own buffer afterwards.
TextRenderer::~TextRenderer() {
    if (texture_) glDeleteTextures(1, &texture_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

void TextRenderer::Init() {
    std::vector<unsigned char> ttf;
    for (const char* path : kFontFiles) {
        std::ifstream in(path, std::ios::binary);
        if (!in) continue;
        ttf.assign(std::istreambuf_iterator<char>(in), {});
        if (!ttf.empty()) break;
    }
    if (ttf.empty()) {
        Log::Warning("TextRenderer: файл шрифта не найден, подписи в мире не рисуются");
        return;
    }
    std::vector<unsigned char> bitmap(kAtlas * kAtlas);
    glyphs_.resize(sizeof(stbtt_bakedchar) * kCharCount);
    auto* chars = reinterpret_cast<stbtt_bakedchar*>(glyphs_.data());
    const int usedRows = stbtt_BakeFontBitmap(ttf.data(), 0, kPixelHeight, bitmap.data(), kAtlas, kAtlas, kFirstChar,
                                              kCharCount, chars);
    // A positive result is the first unused row, and zero or less means that not all glyphs
    // fitted. The limit of 510 keeps rows 510 and 511 free for the solid corner written below.
    if (usedRows <= 0 || usedRows > kAtlas - 2) {
        Log::Warning("TextRenderer: шрифт не поместился в атлас, подписи в мире не рисуются");
        return;
    }
    // Full coverage in the atlas's last corner, below every glyph: flat quads of the
    // world-space canvases sample it and so share the font's program and draw call.
    for (int y = kAtlas - 2; y < kAtlas; ++y)
        for (int x = kAtlas - 2; x < kAtlas; ++x) bitmap[static_cast<size_t>(y * kAtlas + x)] = 255;
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlas, kAtlas, 0, GL_RED, GL_UNSIGNED_BYTE, bitmap.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    // The attribute pointers below record whichever buffer is bound now. Upload later replaces the
    // storage under the same buffer name, so Draw only has to bind the vertex array.
    vertexBuffer_.Bind();
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, p)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, c)));
    glBindVertexArray(0);
}

// Appends six vertices per character. scale is world units per atlas pixel, and align is the share
// of a line's width that lies left of the anchor: 0, 0.5 or 1. Works only after a successful Init,
// since it reads the baked glyph table.
void TextRenderer::AddText(const std::string& text, const Vec3& anchor, const Vec3& right, const Vec3& up, float scale,
                           float align, const Color& color) {
    const auto* chars = reinterpret_cast<const stbtt_bakedchar*>(glyphs_.data());
    // Lines are laid out in atlas pixels (y down), centred on the cap height of the block.
    size_t lines = 1;
    for (char ch : text) lines += ch == '\n';
    const float lineStep = kPixelHeight * 1.15f, capHeight = kPixelHeight * 0.72f;
    // Baseline of the first line. One line gives 34.56 / 2 = 17.28, so the middle of the capitals
    // sits on the anchor. Two lines give -27.6 + 17.28 = -10.32 and then 44.88, evenly spread
    // around it.
    float y = -(static_cast<float>(lines - 1) * lineStep) * 0.5f + capHeight * 0.5f;
    size_t start = 0;
    // The <= lets a trailing newline produce its empty last line, matching the count above. The
    // last pass sets start to size + 1, which ends the loop.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        float width = 0;
        for (size_t i = start; i < end; ++i) {
            int c = static_cast<unsigned char>(text[i]) - kFirstChar;
            if (c >= 0 && c < kCharCount) width += chars[c].xadvance;
        }
        float x = -width * align, baseline = y;
        for (size_t i = start; i < end; ++i) {
            int c = static_cast<unsigned char>(text[i]) - kFirstChar;
            // Works on bytes, not code points, so a two-byte UTF-8 character comes out as two
            // question marks.
            if (c < 0 || c >= kCharCount) c = '?' - kFirstChar;
            stbtt_aligned_quad q;
            float py = baseline;
            // The call also moves x on by the glyph's advance, which places the next character.
            stbtt_GetBakedQuad(chars, kAtlas, kAtlas, c, &x, &py, &q, 1);
            auto corner = [&](float px, float pyy, float u, float v) {
                // Layout y grows downwards while up points upwards, hence the minus.
                Vec3 p = anchor + right * (px * scale) - up * (pyy * scale);
                vertices_.push_back({{p.x, p.y, p.z}, {u, v}, {color.r, color.g, color.b, color.a}});
            };
            corner(q.x0, q.y1, q.s0, q.t1);
            corner(q.x0, q.y0, q.s0, q.t0);
            corner(q.x1, q.y0, q.s1, q.t0);
            corner(q.x0, q.y1, q.s0, q.t1);
            corner(q.x1, q.y0, q.s1, q.t0);
            corner(q.x1, q.y1, q.s1, q.t1);
        }
        y += lineStep;
        start = end + 1;
    }
}

void TextRenderer::AddQuad(const Vec3 c[4], const Color& color) {
    // 511/512 is the point where the four solid texels (510 and 511 on both axes) meet. Linear
    // filtering there mixes only those four, so the coverage is full; with a smaller solid patch
    // it would blend in empty texels.
    const float uv = (static_cast<float>(kAtlas) - 1.0f) / static_cast<float>(kAtlas);
    // Two triangles sharing the diagonal from corner 0 to corner 2, so the corners must be given
    // in order around the quad.
    for (int i : {0, 1, 2, 0, 2, 3})
        vertices_.push_back({{c[i].x, c[i].y, c[i].z}, {uv, uv}, {color.r, color.g, color.b, color.a}});
}

void TextRenderer::AddImage(const Canvas& canvas, const UIDrawItem& item, const Quat& view) {
    const auto* image = static_cast<const Image*>(item.graphic.Get());
    // Radial fills are drawn whole here; the signs use none.
    const UIRect f = image->fillMethod == FillMethod::Radial360 ? UIRect{0, 0, 1, 1} : image->DrawFraction();
    if (f.width <= 0 || f.height <= 0) return;
    // The fourth corner isn't read: at() spans the rectangle from the bottom left along two edges.
    // A fraction of {0, 0, 0.25, 1} gives a quad over the left quarter.
    const Vec2 bl = item.corners[0], tl = item.corners[1], br = item.corners[3];
    auto at = [&](float u, float v) { return canvas.CanvasToWorld(bl + (br - bl) * u + (tl - bl) * v, view); };
    const Vec3 quad[4] = {at(f.x, f.y), at(f.x, f.yMax()), at(f.xMax(), f.yMax()), at(f.xMax(), f.y)};
    AddQuad(quad, item.color);
}

// Joins all runs into one string and takes colour and size from the first run alone. The graphic
// must be a Text, which AddCanvas has checked.
void TextRenderer::AddLabel(const Canvas& canvas, const UIDrawItem& item, const Quat& view) {
    const auto* label = static_cast<const Text*>(item.graphic.Get());
    const auto& runs = label->runs();
    if (runs.empty()) return;
    std::string text;
    for (const TextRun& run : runs) text += run.text;
    const Color color = label->RunDrawColor(runs.front());
    if (color.a <= 0) return;
    // Canvas units to metres, and the view's axes as the canvas maps them.
    const Vec3 origin = canvas.CanvasToWorld(Vec2(0), view);
    Vec3 right = canvas.CanvasToWorld(Vec2(1, 0), view) - origin;
    Vec3 up = canvas.CanvasToWorld(Vec2(0, 1), view) - origin;
    // World length of one canvas unit, measured upwards. The axes are normalised below because
    // size already carries this factor; leaving them scaled would apply it twice.
    const float metres = glm::length(up);
    if (metres <= 0 || glm::length(right) <= 0) return;
    right = glm::normalize(right);
    up = glm::normalize(up);
    const float size = runs.front().style.size * item.pixelScale * metres;
    size_t lines = 1;
    for (char ch : text) lines += ch == '\n';
    // Half the block's height, divided by metres to return to canvas units. At 0.01 metres per
    // unit, a size of 20 with pixelScale 1 is 0.2 metres, so one line gives 1.15 * 0.2 * 0.5 /
    // 0.01 = 11.5 units.
    const float blockHalf = static_cast<float>(lines) * 1.15f * size * 0.5f / metres;  // canvas units
    const UIRect& r = item.rect;
    // The alignment value counts through a grid of three columns by three rows, top row first.
    // Value 5 gives 5 % 3 = 2, the right edge, and lies in the middle row.
    const int a = static_cast<int>(label->alignment);
    const float align = (a % 3) * 0.5f;  // left, centre, right
    const float y = a < 3 ? r.yMax() - blockHalf : a < 6 ? r.y + r.height * 0.5f : r.y + blockHalf;
    const Vec3 anchor = canvas.CanvasToWorld(Vec2(r.x + r.width * align, y), view);
    AddText(text, anchor, right, up, size / kPixelHeight, align, color);
}

void TextRenderer::AddCanvas(const UISystem& ui, const Canvas& canvas, const Quat& view) {
    ui.BuildWorldDrawList(canvas, items_);
    // Items are appended in list order, and a later one paints over an earlier one. Graphics that
    // are neither images nor texts are skipped.
    for (const UIDrawItem& item : items_) {
        const Graphic* g = item.graphic.Get();
        if (dynamic_cast<const Image*>(g)) AddImage(canvas, item, view);
        else if (dynamic_cast<const Text*>(g)) AddLabel(canvas, item, view);
    }
}

void TextRenderer::AddLabel3D(const TextLabel3D& l, const Vec3& cameraRight, const Vec3& cameraUp) {
    const Transform& t = l.transform();
    Vec3 scale = glm::abs(t.lossyScale());
    Vec3 right = (l.faceCamera ? cameraRight : t.right()) * scale.x;
    Vec3 up = (l.faceCamera ? cameraUp : t.up()) * scale.y;
    float s = l.fontSize / kPixelHeight;
    float align = l.alignment == LabelAlignment::Left ? 0.0f : l.alignment == LabelAlignment::Right ? 1.0f : 0.5f;
    Vec3 anchor = t.position();
    if (l.outlineWidth > 0 && l.outlineColor.a > 0) {
        // The outline width is a fraction of the font size: 0.1 at size 2 shifts the copies by 0.2
        // before the transform's scale. Eight shifted copies go in first so the fill covers their
        // middle; 0.7 keeps the diagonal ones at nearly the same distance.
        float o = l.outlineWidth * l.fontSize;
        const Vec2 offsets[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {0.7f, 0.7f}, {-0.7f, 0.7f}, {0.7f, -0.7f}, {-0.7f, -0.7f}};
        for (const auto& d : offsets)
            AddText(l.text, anchor + right * (d.x * o) + up * (d.y * o), right, up, s, align, l.outlineColor);
    }
    AddText(l.text, anchor, right, up, s, align, l.color);
}

void TextRenderer::Draw(const World& world, const RenderRegistry& registry, ShaderLibrary& shaders,
                        const Mat4& viewProj, const Quat& viewRotation, bool writeDepth) {
    if (!ready()) return;
    const Vec3 cameraRight = viewRotation * Vec3(1, 0, 0), cameraUp = viewRotation * Vec3(0, 1, 0);
    // Distance along the view axis up to a constant, which is all the order needs.
    const Vec3 forward = viewRotation * Vec3(0, 0, 1);
    vertices_.clear();
    order_.clear();
    for (const auto& ref : registry.labels.items()) {
        const TextLabel3D* l = ref.Get();
        if (!l || l->text.empty() || l->fontSize <= 0) continue;
        order_.push_back({glm::dot(l->transform().position(), forward), l, nullptr});
    }
    const UISystem* ui = world.GetSystem<UISystem>();
    if (ui) {
        ui->WorldCanvases(canvases_);
        for (const Canvas* c : canvases_) order_.push_back({glm::dot(c->transform().position(), forward), nullptr, c});
    }
    // Stable, so entries of equal depth keep their order from frame to frame, labels before
    // canvases. A canvas is sorted as a whole by its own position.
    std::stable_sort(order_.begin(), order_.end(), [](const Drawn& a, const Drawn& b) { return a.depth > b.depth; });
    for (const Drawn& d : order_) {
        if (d.label) AddLabel3D(*d.label, cameraRight, cameraUp);
        else AddCanvas(*ui, *d.canvas, viewRotation);
    }
    if (vertices_.empty()) return;
    glBindVertexArray(vao_);
    vertexBuffer_.Upload(vertices_.data(), vertices_.size() * sizeof(Vertex));
    shaders.Use(ProgramId::Text);
    glUniformMatrix4fv(shaders.Uniform("u_viewProj"), 1, GL_FALSE, &viewProj[0][0]);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glUniform1i(shaders.Uniform("u_font"), 0);
    // Labels and signs can be seen from behind, where their triangles wind the other way.
    glDisable(GL_CULL_FACE);
    // Hidden by buildings like any object; coplanar outlines and sign backings write no
    // depth while they blend, so none of them fights another.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glUniform1f(shaders.Uniform("u_alphaCut"), 0.01f);
    const auto count = static_cast<GLsizei>(vertices_.size());
    glDrawArrays(GL_TRIANGLES, 0, count);
    glDisable(GL_BLEND);
    // Must be on again before the second pass, which would otherwise write no depth.
    glDepthMask(GL_TRUE);
    if (writeDepth) {
        // Then their solid parts into depth alone, so what is drawn later (particles) goes
        // behind a sign in front of it and over one behind it.
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glUniform1f(shaders.Uniform("u_alphaCut"), 0.5f);
        glDrawArrays(GL_TRIANGLES, 0, count);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    }
    // Blending, the masks and culling are set back for later drawing, but the depth test stays on
    // with GL_LEQUAL.
    glEnable(GL_CULL_FACE);
    glBindVertexArray(0);
}

}  // namespace sky
