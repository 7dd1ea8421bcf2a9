#pragma once
#include <vector>

#include "platform/core/Math.h"

namespace sky {

class ParticleSystem;
class RenderRegistry;

// One round sprite over the UI, in screen pixels from the bottom left.
struct ScreenSprite {
    Vec2 position{0};
    float radius = 0;
    Color color;
    int sortOrder = 0;  // of the canvas it draws with
};

// The particles of systems under a screen-space canvas (the HUD's bonus sparks), for
// the UI pass: positions and sizes are in the units of the element the system sits
// on, mapped to the screen as the element is. Systems on a hidden canvas give none.
// Sprites are ordered by their canvas's sort order; the array keeps its capacity.
class ScreenParticleList {
public:
    void Build(const RenderRegistry& registry);
    std::vector<ScreenSprite> sprites;

private:
    void Gather(const ParticleSystem& system);
};

}  // namespace sky
