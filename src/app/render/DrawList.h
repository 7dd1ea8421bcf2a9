#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Bounds.h"
#include "platform/core/Math.h"
#include "platform/render/Material.h"

namespace sky {

class Camera;
class Mesh;
class MeshRenderer;
class RenderRegistry;
class RenderSettings;

// Per-instance values as the vertex shader reads them (attributes 3..10).
struct InstanceData {
    Mat4 model;
    Vec4 color;
    Vec4 params0;  // Lit: emission rgb. Building: window rgb, lit fraction
    Vec4 params1;  // Building: glass rgb, seed
    Vec4 params2;  // Building: floor height, window spacing
};
static_assert(sizeof(InstanceData) == 128, "instance attributes are read with a 128 byte stride");

// Instances of one mesh drawn by one program in a single call.
struct DrawBatch {
    std::shared_ptr<const Mesh> mesh;
    ShaderKind shader = ShaderKind::Lit;
    bool transparent = false;
    bool localLights = false;  // some instance is within reach of a spot or point light
    // Which of DrawList::localLights reach the batch's instances: the program loops over
    // only these, so a lamp far away costs nothing here.
    uint8_t lightMask = 0;
    uint32_t first = 0;  // into DrawList::instances
    uint32_t count = 0;
};

struct LocalLight {
    Vec3 position;
    Vec3 direction;
    Vec3 color;  // times intensity
    float range = 10;
    float cosOuter = -1, cosInner = -1;  // point lights light every direction
    bool spot = false;
};

// Everything one camera's frame needs, gathered from the render registry without
// touching the GPU: culled, batched and sorted instances and the lights.
class DrawList {
public:
    static constexpr int kMaxLocalLights = 8;

    void Build(const RenderRegistry& registry, const Camera& camera, const RenderSettings* settings);

    std::vector<InstanceData> instances;
    std::vector<DrawBatch> batches;  // opaque first (by program), then transparent back to front
    Vec3 sunDirection{0, -1, 0};     // where the light travels
    Vec3 sunColor{0};
    std::vector<LocalLight> localLights;
    Mat4 view{1}, projection{1};
    Vec3 cameraPosition{0};
    size_t culled = 0;

private:
    struct Bucket {
        std::shared_ptr<const Mesh> mesh;
        ShaderKind shader;
        uint8_t lightMask;
        std::vector<std::pair<float, uint32_t>> items;  // distance², index into staged_
    };
    struct PackedMaterial {
        uint64_t version = 0;
        Vec4 params0, params1, params2;
    };
    const PackedMaterial& Pack(const Material& m);
    void GatherLights(const RenderRegistry& registry, const RenderSettings* settings);
    // The local lights whose reach touches b, one bit each.
    uint8_t LightsReaching(const Bounds& b) const;

    struct Transparent {
        float distance;
        std::shared_ptr<const Mesh> mesh;
        ShaderKind shader;
        uint8_t lightMask;
        InstanceData data;
    };
    struct BucketKey {
        const Mesh* mesh;
        ShaderKind shader;
        uint8_t lightMask;
        bool operator==(const BucketKey&) const = default;
    };
    struct BucketHash {
        size_t operator()(const BucketKey& k) const {
            return std::hash<const void*>()(k.mesh) ^
                   ((static_cast<size_t>(k.shader) * 256 + k.lightMask) * 0x9E3779B97F4A7C15ull);
        }
    };
    std::unordered_map<BucketKey, Bucket, BucketHash> buckets_;
    std::vector<Transparent> transparent_;
    std::unordered_map<const Material*, PackedMaterial> packed_;
    std::vector<Bucket*> order_;
    std::vector<InstanceData> staged_;  // this frame's opaque instances before sorting
    // Small caches over the maps, valid within one Build: the registry interleaves a
    // few kinds (facade, roof, facade, roof...), so a handful of recent entries hit.
    static constexpr int kRecent = 4;
    const Material* recentMaterial_[kRecent] = {};
    PackedMaterial* recentPacked_[kRecent] = {};
    Bucket* recentBucket_[kRecent] = {};
    BucketKey recentKey_[kRecent] = {};
    int nextMaterialSlot_ = 0, nextBucketSlot_ = 0;
    Bucket& BucketFor(const BucketKey& key);
};

}  // namespace sky
