/*
 * Collects particle sprites from the registered systems and lays them out as one instance array
 * split into batches by blend mode. Build empties the lists, lets Gather append to staged_ or
 * additive_, then sorts the small depth and index pairs in order_ and copies the alpha sprites out
 * in that order. Gather therefore depends on Build having cleared the lists.
 */
#include "app/render/ParticleList.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/RenderRegistry.h"
#include "platform/ui/Canvas.h"

namespace sky {

void ParticleList::Gather(const ParticleSystem& system, const Vec3& cameraPosition, const Vec3& cameraForward) {
    const std::vector<Particle>& particles = system.particles();
    if (particles.empty()) return;
    const Canvas* canvas = system.GetComponentInParent<Canvas>();
    if (canvas && !canvas->isWorldSpace()) return;
    const Transform& t = system.transform();
    const bool local = system.simulationSpace == ParticleSimulationSpace::Local;
    const Mat4 toWorld = local ? t.localToWorldMatrix() : Mat4(1);
    // Sprites grow with their object, as the rest of it does.
    const Vec3 s = glm::abs(t.lossyScale());
    // A sprite has a single width, so the largest axis counts: a scale of (1, -3, 2) gives 3.
    const float scale = std::max(s.x, std::max(s.y, s.z));
    const bool additive = system.blendMode == ParticleBlendMode::Additive;
    const size_t before = staged_.size() + additive_.size();
    for (const Particle& p : particles) {
        const float size = p.size * scale;
        // Written as negated tests so that a NaN size or alpha is dropped too.
        if (!(size > 0) || !(p.color.a > 0)) continue;
        const Vec3 at = local ? Vec3(toWorld * Vec4(p.position, 1)) : p.position;
        const float depth = glm::dot(at - cameraPosition, cameraForward);
        // A quad of width 2 reaches about 1.41 from its centre at the corners, so at a depth below
        // -2 no part of it can lie in front.
        if (depth < -size) continue;  // wholly behind the camera
        const ParticleInstance sprite{Vec4(at, size), Vec4(p.color.r, p.color.g, p.color.b, p.color.a)};
        if (additive) {
            additive_.push_back(sprite);
        } else {
            // The index is taken before the push, when the size equals the new sprite's position.
            order_.emplace_back(depth, static_cast<uint32_t>(staged_.size()));
            staged_.push_back(sprite);
        }
    }
    if (staged_.size() + additive_.size() > before) ++systems;
}

void ParticleList::Build(const RenderRegistry& registry, const Vec3& cameraPosition, const Vec3& cameraForward) {
    instances.clear();
    batches.clear();
    order_.clear();
    staged_.clear();
    additive_.clear();
    systems = 0;
    for (const auto& ref : registry.particles.items())
        if (const ParticleSystem* ps = ref.Get()) Gather(*ps, cameraPosition, cameraForward);

    std::sort(order_.begin(), order_.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    if (!order_.empty()) {
        batches.push_back({ParticleBlendMode::Alpha, 0, static_cast<uint32_t>(order_.size())});
        for (const auto& [depth, index] : order_) instances.push_back(staged_[index]);
    }
    if (!additive_.empty()) {
        // With three alpha sprites already copied, the additive run starts at 3.
        const auto first = static_cast<uint32_t>(instances.size());
        batches.push_back({ParticleBlendMode::Additive, first, static_cast<uint32_t>(additive_.size())});
        instances.insert(instances.end(), additive_.begin(), additive_.end());
    }
}

}  // namespace sky
