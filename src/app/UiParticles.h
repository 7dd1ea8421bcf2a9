#pragma once
#include <cstddef>
#include <vector>

#include "app/render/ScreenParticleList.h"

struct ImDrawList;

namespace sky {

// From drawable pixels (bottom left) to ImGui's window points (top left).
struct UiPointMap {
    float drawableHeight = 0, sx = 1, sy = 1;
};

// Draws screen sprites from `next` on while their sort order is at most `upTo`, as soft
// discs (a bright core fading to a clear rim); returns the index of the first one left.
size_t DrawScreenSprites(ImDrawList& dl, const UiPointMap& map, const std::vector<ScreenSprite>& sprites, size_t next,
                         int upTo);

}  // namespace sky
