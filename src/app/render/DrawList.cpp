/*
 * Turns the registered renderers and lights into instance data and draw batches for one camera.
 * Build clears the last frame's lists, takes the camera's matrices and gathers the lights, then
 * culls each renderer, packs its material and files it as opaque or transparent. Opaque instances
 * wait in staged_ while buckets hold their indices, and are copied into instances batch by batch
 * after sorting; transparent ones follow. Lights come before renderers because each instance's
 * light mask indexes the final localLights.
 */
#include "app/render/DrawList.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/RenderSettings.h"

namespace sky {
namespace {

Vec4 ToVec4(const Color& c) { return {c.r, c.g, c.b, c.a}; }
Vec3 Rgb(const Color& c, float scale = 1) { return Vec3(c.r, c.g, c.b) * scale; }

// Six planes taken from the rows of the combined matrix, with the inside on the positive side:
// clip x >= -w becomes row3 + row >= 0. They are not normalised, as only the sign of the test
// matters.
struct Frustum {
    Vec4 planes[6];
    explicit Frustum(const Mat4& m) {
        for (int i = 0; i < 3; ++i) {
            Vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
            Vec4 row(m[0][i], m[1][i], m[2][i], m[3][i]);
            planes[i * 2] = row3 + row;
            planes[i * 2 + 1] = row3 - row;
        }
    }
    bool Outside(const Bounds& b) const {
        for (const auto& p : planes) {
            Vec3 n(p);
            // r is how far the box reaches along the normal. With normal (1,0,0) and w 0, a box
            // centred at x = -3 with extent 2 gives -3 + 2 = -1 and is outside; centred at -1 it
            // gives 1 and stays.
            float r = glm::dot(b.extents, glm::abs(n));
            if (glm::dot(n, b.center) + p.w + r < 0) return true;
        }
        return false;
    }
};

}  // namespace

// Finds the shader values through the recent slots, then the map, and rereads the material only
// when its version differs from the stored one. The reference holds until a later call empties the
// map, so Build copies the values at once.
const DrawList::PackedMaterial& DrawList::Pack(const Material& m) {
    for (int i = 0; i < kRecent; ++i)
        if (recentMaterial_[i] == &m && recentPacked_[i]->version == m.version()) return *recentPacked_[i];
    if (packed_.size() > 4096) {  // materials come and go; keep the cache small
        packed_.clear();
        // Clearing the map destroys the entries that the recent slots point to.
        for (auto& r : recentMaterial_) r = nullptr;
    }
    PackedMaterial& p = packed_[&m];
    recentMaterial_[nextMaterialSlot_] = &m;
    recentPacked_[nextMaterialSlot_] = &p;
    nextMaterialSlot_ = (nextMaterialSlot_ + 1) % kRecent;
    if (p.version == m.version()) return p;
    p.version = m.version();
    // Values the material lacks, or its shader does not use, stay zero.
    p.params0 = p.params1 = p.params2 = Vec4(0);
    Color c;
    float f = 0;
    switch (m.shader()) {
        case ShaderKind::Lit:
            if (m.TryGetColor("_EmissionColor", c)) p.params0 = Vec4(Rgb(c), 0);
            break;
        case ShaderKind::Building:
            if (m.TryGetColor("_WindowColor", c)) p.params0 = Vec4(Rgb(c), 0);
            if (m.TryGetFloat("_LitFraction", f)) p.params0.w = f;
            if (m.TryGetColor("_GlassColor", c)) p.params1 = Vec4(Rgb(c), 0);
            if (m.TryGetFloat("_Seed", f)) p.params1.w = f;
            if (m.TryGetFloat("_FloorHeight", f)) p.params2.x = std::max(0.5f, f);
            if (m.TryGetFloat("_WindowSpacing", f)) p.params2.y = std::max(0.5f, f);
            break;
        case ShaderKind::Unlit:
        case ShaderKind::Sky:
            break;
    }
    return p;
}

void DrawList::GatherLights(const RenderRegistry& registry, const RenderSettings* settings) {
    const Light* sun = settings ? settings->sun.Get() : nullptr;
    // A named sun that is switched off leaves the scene without one, because the search below runs
    // only when none is named.
    if (sun && !sun->isActiveAndEnabled()) sun = nullptr;
    localLights.clear();
    float bestSun = -1;
    for (const auto& ref : registry.lights.items()) {
        const Light* l = ref.Get();
        if (!l) continue;
        if (l->type == LightType::Directional) {
            if (!settings || !settings->sun) {
                // The brightest directional light wins, and the first keeps a tie.
                if (l->intensity > bestSun) {
                    bestSun = l->intensity;
                    sun = l;
                }
            }
            continue;
        }
        LocalLight ll;
        ll.position = l->transform().position();
        ll.direction = l->direction();
        ll.color = Rgb(l->color, l->intensity);
        ll.range = std::max(0.01f, l->range);
        ll.spot = l->type == LightType::Spot;
        if (ll.spot) {
            // A spot angle of 60 gives an outer half-angle of 30 degrees and an inner one of 24.
            float half = std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f * math::kDeg2Rad;
            ll.cosOuter = std::cos(half);
            ll.cosInner = std::cos(half * 0.8f);
        }
        localLights.push_back(ll);
    }
    // The nearest lights win when there are more than the shader takes.
    if (localLights.size() > kMaxLocalLights) {
        std::partial_sort(localLights.begin(), localLights.begin() + kMaxLocalLights, localLights.end(),
                          [&](const LocalLight& a, const LocalLight& b) {
                              // Distance less range ranks by reach: a light 20 away with range 15
                              // scores 5 and beats one 8 away with range 2, which scores 6.
                              return glm::distance(a.position, cameraPosition) - a.range <
                                     glm::distance(b.position, cameraPosition) - b.range;
                          });
        // Eight lights at most, so every index fits a bit of the 8-bit mask.
        localLights.resize(kMaxLocalLights);
    }
    if (sun) {
        sunDirection = sun->direction();
        sunColor = Rgb(sun->color, sun->intensity);
    } else {
        sunDirection = Vec3(0, -1, 0);
        sunColor = Vec3(0);
    }
}

DrawList::Bucket& DrawList::BucketFor(const BucketKey& key) {
    for (int i = 0; i < kRecent; ++i)
        if (recentBucket_[i] && recentKey_[i] == key) return *recentBucket_[i];
    // Map growth leaves the addresses of entries valid, so the recent slots can hold pointers.
    Bucket& b = buckets_[key];
    recentBucket_[nextBucketSlot_] = &b;
    recentKey_[nextBucketSlot_] = key;
    nextBucketSlot_ = (nextBucketSlot_ + 1) % kRecent;
    return b;
}

uint8_t DrawList::LightsReaching(const Bounds& b) const {
    uint8_t mask = 0;
    for (size_t i = 0; i < localLights.size(); ++i) {
        const LocalLight& l = localLights[i];
        // The point of the box closest to the light; a light inside the box has distance 0. Spots
        // count as full spheres here, their cone ignored. Reach from lights 0 and 2 gives mask 5.
        Vec3 nearest = glm::clamp(l.position, b.min(), b.max());
        Vec3 d = nearest - l.position;
        if (glm::dot(d, d) <= l.range * l.range) mask = static_cast<uint8_t>(mask | (1u << i));
    }
    return mask;
}

void DrawList::Build(const RenderRegistry& registry, const Camera& camera, const RenderSettings* settings) {
    instances.clear();
    batches.clear();
    transparent_.clear();
    culled = 0;
    staged_.clear();
    // The maps may have changed since, and a material may have died at a reused address.
    for (int i = 0; i < kRecent; ++i) {
        recentMaterial_[i] = nullptr;
        recentBucket_[i] = nullptr;
    }
    // Emptied buckets stay for now, so their storage is reused when the same mesh is drawn again.
    for (auto& [key, b] : buckets_) b.items.clear();

    view = camera.worldToCameraMatrix();
    projection = camera.projectionMatrix();
    cameraPosition = camera.transform().position();
    const Frustum frustum(projection * view);
    GatherLights(registry, settings);

    for (const auto& ref : registry.renderers.items()) {
        const MeshRenderer* r = ref.Get();
        if (!r || !r->mesh || r->mesh->triangles().empty()) continue;
        const Bounds bounds = r->bounds();
        if (frustum.Outside(bounds)) {
            ++culled;
            continue;
        }
        const Material& m = r->drawMaterial();
        if (m.shader() == ShaderKind::Sky) continue;  // the sky is drawn by its own pass
        const PackedMaterial& p = Pack(m);
        InstanceData d{r->worldMatrix(), ToVec4(r->EffectiveColor()), p.params0, p.params1, p.params2};
        Vec3 to = bounds.center - cameraPosition;
        // Squared distance sorts in the same order as distance and needs no root.
        float dist2 = glm::dot(to, to);
        // Only what a lamp can reach pays for lamps (the rasteriser shades every pixel with every slot).
        const uint8_t lights = m.shader() != ShaderKind::Unlit ? LightsReaching(bounds) : 0;
        if (m.transparent()) {
            transparent_.push_back({dist2, r->mesh, m.shader(), lights, d});
            continue;
        }
        // The light mask is part of the key, so copies of one mesh lit by different lamps land in
        // separate batches.
        Bucket& b = BucketFor(BucketKey{r->mesh.get(), m.shader(), lights});
        if (!b.mesh) {
            // Owning the mesh keeps its address from being reused while it serves as the key.
            b.mesh = r->mesh;
            b.shader = m.shader();
            b.lightMask = lights;
        }
        b.items.emplace_back(dist2, static_cast<uint32_t>(staged_.size()));
        staged_.push_back(d);
    }

    // Opaque: grouped by program, front to back inside each batch so early depth
    // tests reject hidden facades (the software rasteriser pays per fragment).
    std::vector<Bucket*>& order = order_;
    order.clear();
    for (auto it = buckets_.begin(); it != buckets_.end();) {
        if (it->second.items.empty()) {
            it = buckets_.erase(it);  // releases meshes nothing draws any more
            continue;
        }
        order.push_back(&it->second);
        ++it;
    }
    std::sort(order.begin(), order.end(), [](const Bucket* a, const Bucket* b) {
        if (a->shader != b->shader) return static_cast<int>(a->shader) > static_cast<int>(b->shader);
        if (a->lightMask != b->lightMask) return a->lightMask < b->lightMask;
        return a->mesh.get() < b->mesh.get();
    });
    for (Bucket* b : order) {
        std::sort(b->items.begin(), b->items.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
        // The start is read before the instances are added: batches of 3 and 2 start at 0 and 3.
        DrawBatch batch{b->mesh, b->shader, false, b->lightMask != 0, b->lightMask,
                        static_cast<uint32_t>(instances.size()), static_cast<uint32_t>(b->items.size())};
        for (auto& [d, index] : b->items) instances.push_back(staged_[index]);
        batches.push_back(std::move(batch));
    }

    // Transparent: back to front, one instance per call to keep the order exact.
    std::sort(transparent_.begin(), transparent_.end(),
              [](const Transparent& a, const Transparent& b) { return a.distance > b.distance; });
    for (auto& t : transparent_) {
        batches.push_back(
            {t.mesh, t.shader, true, t.lightMask != 0, t.lightMask, static_cast<uint32_t>(instances.size()), 1});
        instances.push_back(t.data);
    }
}

}  // namespace sky
