#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace sky {

class Mesh;

// GPU copies of meshes: one vertex array per mesh, uploaded on first use and again
// whenever the mesh's version changes; dropped once the mesh itself is gone.
class MeshCache {
public:
    struct Entry {
        std::weak_ptr<const Mesh> mesh;
        uint64_t version = 0;
        unsigned vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
    };

    MeshCache() = default;
    ~MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    const Entry& Get(const std::shared_ptr<const Mesh>& mesh);
    // Frees the copies of meshes that no longer exist.
    void Collect();
    size_t size() const { return entries_.size(); }

private:
    void Upload(Entry& e, const Mesh& mesh);
    static void Free(Entry& e);
    std::unordered_map<const Mesh*, Entry> entries_;
};

}  // namespace sky
