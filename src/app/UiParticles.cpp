/*
 * Turns each screen sprite into two stacked triangle fans, written straight into ImGui's vertex
 * and index buffers. Sprites must come in ascending sortOrder, because drawing stops at the first
 * one above upTo. UiRenderer::Draw passes the returned index back in before each UI item and ends
 * with INT_MAX, so no sprite is drawn twice or left over.
 */
#include "app/UiParticles.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

namespace sky {
namespace {

constexpr int kSegments = 14;

ImU32 ToImColor(const Color& c, float alpha) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f),
                                                 std::clamp(c.b, 0.0f, 1.0f), std::clamp(c.a * alpha, 0.0f, 1.0f)));
}

// A triangle fan whose centre has one colour and whose rim another: ImGui blends between.
void Fan(ImDrawList& dl, ImVec2 c, float r, ImU32 inner, ImU32 outer) {
    const ImVec2 uv = ImGui::GetFontTexUvWhitePixel();
    // Must match the writes below exactly: 42 indices and 15 vertices.
    dl.PrimReserve(kSegments * 3, kSegments + 1);
    const auto base = static_cast<ImDrawIdx>(dl._VtxCurrentIdx);
    dl.PrimWriteVtx(c, uv, inner);
    for (int i = 0; i < kSegments; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / kSegments;
        dl.PrimWriteVtx(ImVec2(c.x + std::cos(a) * r, c.y + std::sin(a) * r), uv, outer);
    }
    for (int i = 0; i < kSegments; ++i) {
        dl.PrimWriteIdx(base);
        dl.PrimWriteIdx(static_cast<ImDrawIdx>(base + 1 + i));
        // The remainder closes the disc: at i = 13 the last rim vertex joins base + 1.
        dl.PrimWriteIdx(static_cast<ImDrawIdx>(base + 1 + (i + 1) % kSegments));
    }
}

}  // namespace

size_t DrawScreenSprites(ImDrawList& dl, const UiPointMap& map, const std::vector<ScreenSprite>& sprites, size_t next,
                         int upTo) {
    for (; next < sprites.size() && sprites[next].sortOrder <= upTo; ++next) {
        const ScreenSprite& s = sprites[next];
        const ImVec2 c(s.position.x / map.sx, (map.drawableHeight - s.position.y) / map.sy);
        const float r = s.radius / map.sx;
        // Mixes 60% white into the core: a red of 0.5 becomes 0.8.
        const Color hot(0.6f + s.color.r * 0.4f, 0.6f + s.color.g * 0.4f, 0.6f + s.color.b * 0.4f, s.color.a);
        Fan(dl, c, r, ToImColor(s.color, 1), ToImColor(s.color, 0));
        Fan(dl, c, r * 0.35f, ToImColor(hot, 0.9f), ToImColor(s.color, 0.6f));
    }
    return next;
}

}  // namespace sky
