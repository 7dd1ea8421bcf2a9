#include "app/UiRenderer.h"

#include <SDL2/SDL.h>
#include <imgui.h>
#include <backends/imgui_impl_sdl.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <climits>
#include <cstdio>
#include <vector>

#include "app/UiInspector.h"
#include "app/UiParticles.h"
#include "app/render/BackdropFold.h"
#include "app/render/OverlayRenderer.h"
#include "app/render/Renderer.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/RenderTexture.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

namespace sky {
namespace {

constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Baked large so HUD numbers stay crisp when scaled down; ImGui scales glyphs per call.
constexpr float kFontBakeSize = 40.0f;
// Points of the inspector's widgets.
constexpr float kInspectorTextSize = 16.0f;

static_assert(IM_COL32_R_SHIFT == 0, "BackdropFold recolours red-lowest packed colours");

ImU32 ToImColor(const Color& c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f),
                                                 std::clamp(c.b, 0.0f, 1.0f), std::clamp(c.a, 0.0f, 1.0f)));
}

// UI items are in drawable pixels from the bottom-left; ImGui works in window points from the top-left.
struct Mapping {
    float drawableHeight = 0, sx = 1, sy = 1;
    ImVec2 Point(Vec2 p) const { return {p.x / sx, (drawableHeight - p.y) / sy}; }
    // Top-left and bottom-right corners of a bottom-up rect.
    ImVec2 Min(const UIRect& r) const { return Point({r.x, r.yMax()}); }
    ImVec2 Max(const UIRect& r) const { return Point({r.xMax(), r.y}); }
};

// A point of the element's quad at fractions (u across, v up) of it.
Vec2 OnQuad(const UIDrawItem& item, float u, float v) {
    const Vec2 bl = item.corners[0], tl = item.corners[1], br = item.corners[3];
    return bl + (br - bl) * u + (tl - bl) * v;
}

void DrawImage(ImDrawList& dl, const Mapping& m, const UIDrawItem& item, const Image& img) {
    if (item.color.a <= 0.0f) return;
    const ImU32 col = ToImColor(item.color);
    if (img.type == ImageType::Filled && img.fillMethod == FillMethod::Radial360) {
        float start = 0, sweep = 0;
        img.RadialFill(start, sweep);
        if (std::abs(sweep) < 0.01f) return;
        // Angles are the element's own: a turned element turns its fill with it. The
        // element's half axes on screen, rotation and scale included.
        const Vec2 c = OnQuad(item, 0.5f, 0.5f);
        Vec2 u = (item.corners[3] - item.corners[0]) * 0.5f, v = (item.corners[1] - item.corners[0]) * 0.5f;
        const int steps = std::max(2, static_cast<int>(std::abs(sweep) / 6.0f));
        if (!img.fillInEllipse) {
            // A fan around the centre, reaching past the corners and clipped to the element.
            const float reach = glm::length(item.corners[2] - item.corners[0]);
            u = glm::length(u) > 0 ? glm::normalize(u) * reach : u;
            v = glm::length(v) > 0 ? glm::normalize(v) * reach : v;
            dl.PushClipRect(m.Min(item.rect), m.Max(item.rect), true);
        }
        auto at = [&](float deg) { return c + u * std::cos(glm::radians(deg)) + v * std::sin(glm::radians(deg)); };
        if (img.fillInEllipse && std::abs(sweep) >= 359.9f) {
            // A whole disc as one convex shape: a fan's anti-aliased seams would show as
            // spokes through a translucent disc.
            for (int i = 0; i < steps; ++i) dl.PathLineTo(m.Point(at(start + 360.0f * static_cast<float>(i) / static_cast<float>(steps))));
            dl.PathFillConvex(col);
            return;
        }
        Vec2 prev = at(start);
        for (int i = 1; i <= steps; ++i) {
            Vec2 next = at(start + sweep * static_cast<float>(i) / static_cast<float>(steps));
            dl.AddTriangleFilled(m.Point(c), m.Point(prev), m.Point(next), col);
            prev = next;
        }
        if (!img.fillInEllipse) dl.PopClipRect();
        return;
    }
    const UIRect f = img.DrawFraction();
    if (f.width <= 0.0f || f.height <= 0.0f) return;
    // Clockwise on screen: top-left, top-right, bottom-right, bottom-left.
    dl.AddQuadFilled(m.Point(OnQuad(item, f.x, f.yMax())), m.Point(OnQuad(item, f.xMax(), f.yMax())),
                     m.Point(OnQuad(item, f.xMax(), f.y)), m.Point(OnQuad(item, f.x, f.y)), col);
}

// An image drawn as its whole rect in one flat colour.
bool IsPlainRect(const Image& img) {
    if (img.type == ImageType::Filled && img.fillMethod == FillMethod::Radial360) return false;
    const UIRect f = img.DrawFraction();
    return f.x <= 0.0f && f.y <= 0.0f && f.xMax() >= 1.0f && f.yMax() >= 1.0f;
}

// A camera's picture over the element's quad. GL keeps the picture's rows bottom up.
void DrawRawImage(ImDrawList& dl, const Mapping& m, const UIDrawItem& item, const RawImage& img,
                  const Renderer* renderer) {
    if (item.color.a <= 0.0f || !img.texture || !renderer) return;
    const unsigned texture = renderer->TextureFor(img.texture->id());
    if (!texture) return;
    const auto id = reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture));
    dl.AddImageQuad(id, m.Point(OnQuad(item, 0, 1)), m.Point(OnQuad(item, 1, 1)), m.Point(OnQuad(item, 1, 0)),
                    m.Point(OnQuad(item, 0, 0)), ImVec2(0, 1), ImVec2(1, 1), ImVec2(1, 0), ImVec2(0, 0),
                    ToImColor(item.color));
}

struct Piece {
    const char* begin;
    const char* end;
    float size;  // points
    ImU32 color;
    bool bold;
    float width;
    ImU32 outline = 0;  // transparent: none
};
struct Line {
    std::vector<Piece> pieces;
    float width = 0, height = 0;
};

float Measure(ImFont& font, float size, const char* b, const char* e) {
    return font.CalcTextSizeA(size, FLT_MAX, 0.0f, b, e).x;
}

void AddPiece(std::vector<Line>& lines, ImFont& font, Piece p, float maxWidth, bool wrap) {
    // Greedy word wrap: move whole words to the next line while the line overflows.
    while (wrap && p.begin < p.end) {
        Line& line = lines.back();
        float room = maxWidth - line.width;
        float w = Measure(font, p.size, p.begin, p.end);
        if (w <= room + 0.5f) break;
        const char* cut = nullptr;
        for (const char* s = p.begin; s < p.end; ++s)
            if (*s == ' ' && Measure(font, p.size, p.begin, s) <= room) cut = s;
        if (!cut && line.pieces.empty()) break;  // one word wider than the rect: let it overflow
        if (cut) {
            Piece head = p;
            head.end = cut;
            head.width = Measure(font, p.size, head.begin, head.end);
            line.pieces.push_back(head);
            line.width += head.width;
            line.height = std::max(line.height, p.size);
            p.begin = cut + 1;
        }
        lines.emplace_back();
    }
    p.width = Measure(font, p.size, p.begin, p.end);
    Line& line = lines.back();
    line.pieces.push_back(p);
    line.width += p.width;
    line.height = std::max(line.height, p.size);
}

void DrawText(ImDrawList& dl, ImFont& font, const Mapping& m, const UIDrawItem& item, const Text& text) {
    const ImVec2 tl = m.Min(item.rect), br = m.Max(item.rect);
    if (text.backgroundColor.a > 0) {
        Color bg = text.backgroundColor;
        bg.a *= item.groupAlpha;
        dl.PushTextureID(OverlayRenderer::FlatTexture());
        dl.AddRectFilled(tl, br, ToImColor(bg), 8.0f);
        dl.PopTextureID();
    }
    const auto& runs = text.runs();
    if (runs.empty()) return;
    const float boxW = br.x - tl.x, boxH = br.y - tl.y;
    // The material's outline keeps a label readable over a busy city behind the HUD.
    const auto material = text.activeMaterial();
    const float outlineWidth = material ? material->GetFloat("_OutlineWidth") : 0.0f;
    const Color outlineColor = material ? material->GetColor("_OutlineColor", Color::Clear()) : Color::Clear();
    std::vector<Line> lines(1);
    for (const TextRun& run : runs) {
        const Color c = text.RunDrawColor(run);
        const float size = run.style.size * item.pixelScale / m.sy;
        const char* s = run.text.data();
        const char* end = s + run.text.size();
        ImU32 outline = 0;
        if (outlineWidth > 0 && outlineColor.a > 0) outline = ToImColor(Color(outlineColor.r, outlineColor.g, outlineColor.b, outlineColor.a * c.a));
        while (true) {
            const char* nl = std::find(s, end, '\n');
            Piece p{s, nl, size, ToImColor(c), run.style.bold || text.bold, 0, outline};
            AddPiece(lines, font, p, boxW, text.wordWrap);
            if (lines.back().height == 0) lines.back().height = size;
            if (nl == end) break;
            lines.emplace_back();
            s = nl + 1;
        }
    }
    float total = 0;
    for (const Line& l : lines) total += l.height;
    const int a = static_cast<int>(text.alignment);
    const int col = a % 3, row = a / 3;  // 0 left / upper, 1 centre, 2 right / lower
    float y = tl.y + (boxH - total) * 0.5f * static_cast<float>(row);
    for (const Line& l : lines) {
        float x = tl.x + (boxW - l.width) * 0.5f * static_cast<float>(col);
        for (const Piece& p : l.pieces) {
            if (p.begin < p.end && (p.color >> IM_COL32_A_SHIFT) != 0) {
                // Runs of a line share its baseline; smaller ones sit lower.
                ImVec2 pos(x, y + (l.height - p.size) * 0.8f);
                if ((p.outline >> IM_COL32_A_SHIFT) != 0) {
                    const float o = std::max(1.0f, outlineWidth * p.size * 0.25f);
                    const ImVec2 offsets[] = {{o, 0}, {-o, 0}, {0, o}, {0, -o}, {o, o}, {-o, o}, {o, -o}, {-o, -o}};
                    for (const ImVec2& d : offsets)
                        dl.AddText(&font, p.size, ImVec2(pos.x + d.x, pos.y + d.y), p.outline, p.begin, p.end);
                }
                dl.AddText(&font, p.size, pos, p.color, p.begin, p.end);
                // No bold face is loaded: a second pass a hair to the right thickens the strokes.
                if (p.bold) dl.AddText(&font, p.size, ImVec2(pos.x + std::max(1.0f, p.size * 0.04f), pos.y), p.color,
                                       p.begin, p.end);
            }
            x += p.width;
        }
        y += l.height;
    }
}

}  // namespace

struct UiRenderer::State {
    ImVector<ImWchar> ranges;
    ImFont* font = nullptr;
    std::vector<UIDrawItem> items;
    ScreenParticleList sparks;
    UiInspector inspector;
    OverlayRenderer overlay;
    BackdropFold fold;
};

UiRenderer::UiRenderer() : state_(std::make_unique<State>()) {}

UiRenderer::~UiRenderer() {
    if (!ready_) return;
    state_->overlay.Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

bool UiRenderer::Init(SDL_Window* window, void* glContext, GlProfile profile, std::string& error) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the inspector's layout is not worth a file in the player's folder
    io.LogFilename = nullptr;
    ImFontGlyphRangesBuilder builder;
    builder.AddRanges(io.Fonts->GetGlyphRangesCyrillic());
    builder.AddChar(0x2014);  // em dash
    builder.AddChar(0x2116);  // numero sign
    builder.AddChar(0x25B6);  // pointing triangles of the hints
    builder.AddChar(0x25C0);
    builder.BuildRanges(&state_->ranges);
    if (std::FILE* f = std::fopen(kFontPath, "rb")) {
        std::fclose(f);
        state_->font = io.Fonts->AddFontFromFileTTF(kFontPath, kFontBakeSize, nullptr, state_->ranges.Data);
    }
    if (!state_->font) {
        std::fprintf(stderr, "skyhop: %s is missing; the UI uses the built-in font\n", kFontPath);
        state_->font = io.Fonts->AddFontDefault();
    }
    if (!ImGui_ImplSDL2_InitForOpenGL(window, glContext)) {
        error = "the UI cannot attach to the window";
        ImGui::DestroyContext();
        return false;
    }
    // The font's size is known only once the atlas is built, so build it now rather than
    // at the first frame. Widgets at a desk-readable size; HUD text passes its own sizes.
    io.Fonts->Build();
    if (!state_->overlay.Init(profile, error)) {
        error = "the UI cannot start its OpenGL drawing: " + error;
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
        return false;
    }
    const float built = state_->font->FontSize > 0 ? state_->font->FontSize : kFontBakeSize;
    io.FontGlobalScale = kInspectorTextSize / built;
    ready_ = true;
    return true;
}

void UiRenderer::ProcessEvent(const SDL_Event& e) {
    if (!ready_) return;
    ImGui_ImplSDL2_ProcessEvent(&e);
}

void UiRenderer::ReadToggle(World& world) {
    // F1 is read from the world's input, where the keyboard and scripts both arrive;
    // once per world frame, since a screenshot draws the same frame twice.
    Input* in = world.GetSystem<Input>();
    if (!in || world.time.frameCount == toggleFrame_) return;
    toggleFrame_ = world.time.frameCount;
    if (in->KeyDown("f1")) inspectorOpen_ = !inspectorOpen_;
}

void UiRenderer::Draw(World& world, int drawableWidth, int drawableHeight, Renderer* renderer) {
    if (!ready_) {
        if (renderer) renderer->PresentScene();
        return;
    }
    ImGui_ImplSDL2_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    // The offscreen driver may report no size; the drawable is what we draw into.
    if (io.DisplaySize.x <= 0 || io.DisplaySize.y <= 0) {
        io.DisplaySize = ImVec2(static_cast<float>(drawableWidth), static_cast<float>(drawableHeight));
        io.DisplayFramebufferScale = ImVec2(1, 1);
    }
    ImGui::NewFrame();
    Mapping m;
    m.drawableHeight = static_cast<float>(drawableHeight);
    m.sx = io.DisplayFramebufferScale.x > 0 ? io.DisplayFramebufferScale.x : 1.0f;
    m.sy = io.DisplayFramebufferScale.y > 0 ? io.DisplayFramebufferScale.y : 1.0f;
    BackdropFold& fold = state_->fold;
    fold.Begin(renderer && renderer->scenePending());
    if (const auto* ui = world.GetSystem<UISystem>()) {
        ImDrawList& dl = *ImGui::GetBackgroundDrawList();
        state_->items.clear();
        ui->BuildDrawList(state_->items);
        // The HUD's sparks go over their own canvas, under the canvases sorted above it.
        ScreenParticleList& sparks = state_->sparks;
        sparks.sprites.clear();
        if (const RenderRegistry* registry = RenderRegistry::Of(world)) sparks.Build(*registry);
        const UiPointMap map{m.drawableHeight, m.sx, m.sy};
        size_t nextSpark = 0;
        for (const UIDrawItem& item : state_->items) {
            nextSpark = DrawScreenSprites(dl, map, sparks.sprites, nextSpark, item.sortOrder - 1);
            const Graphic* g = item.graphic.Get();
            if (!g) continue;
            if (item.clipped) dl.PushClipRect(m.Min(item.clip), m.Max(item.clip), true);
            const auto* img = dynamic_cast<const Image*>(g);
            if (img && IsPlainRect(*img) && fold.TryFold(item, static_cast<float>(drawableWidth), static_cast<float>(drawableHeight))) {
                // Everything drawn so far is flat or the font's white: recolouring it is exact.
                for (ImDrawVert& v : dl.VtxBuffer) v.col = BackdropFold::Recolor(v.col, item.color);
                continue;
            }
            if (img) {
                dl.PushTextureID(OverlayRenderer::FlatTexture());
                DrawImage(dl, m, item, *img);
                dl.PopTextureID();
            }
            else if (const auto* raw = dynamic_cast<const RawImage*>(g)) {
                fold.Block();
                DrawRawImage(dl, m, item, *raw, renderer);
            }
            else if (const auto* txt = dynamic_cast<const Text*>(g)) DrawText(dl, *state_->font, m, item, *txt);
            if (item.clipped) dl.PopClipRect();
        }
        DrawScreenSprites(dl, map, sparks.sprites, nextSpark, INT_MAX);
    }
    ReadToggle(world);
    if (inspectorOpen_) state_->inspector.Draw(world, inspectorOpen_);
    // While the inspector has the mouse, its clicks and wheel stay out of the game.
    if (Input* in = world.GetSystem<Input>()) in->SetPointerOverOverlay(inspectorOpen_ && io.WantCaptureMouse);
    ImGui::Render();
    if (renderer) renderer->PresentScene(fold.tint());
    state_->overlay.Draw(*ImGui::GetDrawData());
}

}  // namespace sky
