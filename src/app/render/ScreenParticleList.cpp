#include "app/render/ScreenParticleList.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/RenderRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UILayout.h"

namespace sky {

void ScreenParticleList::Gather(const ParticleSystem& system) {
    const std::vector<Particle>& particles = system.particles();
    if (particles.empty()) return;
    // The canvases above (none: a world system): any switched off hides the sparks; the
    // sort order is the outermost one's, or that of a nested one that overrides it.
    const Canvas* drawsWith = nullptr;
    bool overridden = false;
    for (const GameObject* g = &system.gameObject(); g; g = g->parent()) {
        const Canvas* c = g->GetComponent<Canvas>();
        if (!c) continue;
        if (c->isWorldSpace() || !c->enabled()) return;
        if (!overridden) drawsWith = c;
        overridden = overridden || c->overrideSorting;
    }
    const RectTransform* rect = system.GetComponentInParent<RectTransform>();
    if (!drawsWith || !rect) return;
    const UIFrame frame = rect->frame();
    const float pixels = frame.PixelScale();
    if (!(pixels > 0)) return;
    const bool local = system.simulationSpace == ParticleSimulationSpace::Local;
    for (const Particle& p : particles) {
        const float radius = p.size * 0.5f * pixels;
        if (!(radius > 0) || !(p.color.a > 0)) continue;
        const Vec3 at = local ? p.position : system.transform().InverseTransformPoint(p.position);
        sprites.push_back({frame.ToScreen(Vec2(at.x, at.y)), radius, p.color, drawsWith->sortOrder});
    }
}

void ScreenParticleList::Build(const RenderRegistry& registry) {
    sprites.clear();
    for (const auto& ref : registry.particles.items())
        if (const ParticleSystem* ps = ref.Get()) Gather(*ps);
    // Sprites of one sort order draw together, in any order among themselves.
    std::sort(sprites.begin(), sprites.end(),
              [](const ScreenSprite& a, const ScreenSprite& b) { return a.sortOrder < b.sortOrder; });
}

}  // namespace sky
