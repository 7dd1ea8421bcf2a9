/*
 * Interleaves a mesh's position, normal and colour arrays into one vertex buffer, adds an index
 * buffer and records both in a vertex array. Get finds the entry by the mesh's address, has Free
 * drop it when it is out of date, and then has Upload fill it. A zero vertex array name is the
 * sign that an upload is due, which is why Free resets the names. All but the lookup needs a
 * current GL context, destruction included.
 */
#include "app/render/MeshCache.h"

#include <epoxy/gl.h>

#include <vector>

#include "platform/render/Mesh.h"

namespace sky {

MeshCache::~MeshCache() {
    for (auto& [k, e] : entries_) Free(e);
}

void MeshCache::Free(Entry& e) {
    if (e.vao) glDeleteVertexArrays(1, &e.vao);
    if (e.vbo) glDeleteBuffers(1, &e.vbo);
    if (e.ibo) glDeleteBuffers(1, &e.ibo);
    e.vao = e.vbo = e.ibo = 0;
}

const MeshCache::Entry& MeshCache::Get(const std::shared_ptr<const Mesh>& mesh) {
    // Creates an empty entry on first sight of the address. The reference outlives later
    // insertions, since unordered_map never moves its elements, but not the entry's removal in
    // Collect.
    Entry& e = entries_[mesh.get()];
    // Same address but another mesh (the old one died): the weak pointer tells.
    if (e.vao && (e.mesh.lock() != mesh || e.version != mesh->version())) Free(e);
    if (!e.vao) {
        e.mesh = mesh;
        Upload(e, *mesh);
    }
    return e;
}

void MeshCache::Collect() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.mesh.expired()) {
            Free(it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void MeshCache::Upload(Entry& e, const Mesh& mesh) {
    struct Vertex {
        float p[3], n[3], c[4];
    };
    const auto& v = mesh.vertices();
    const auto& n = mesh.normals();
    const auto& c = mesh.colors();
    std::vector<Vertex> data(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        // Short or absent arrays are filled up: with four vertices and two colours, vertices 2 and
        // 3 turn white.
        Vec3 normal = i < n.size() ? n[i] : Vec3(0, 1, 0);
        Color col = i < c.size() ? c[i] : Color::White();
        data[i] = {{v[i].x, v[i].y, v[i].z}, {normal.x, normal.y, normal.z}, {col.r, col.g, col.b, col.a}};
    }
    glGenVertexArrays(1, &e.vao);
    glBindVertexArray(e.vao);
    glGenBuffers(1, &e.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(Vertex)), data.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, p)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, n)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, c)));
    glGenBuffers(1, &e.ibo);
    // The vertex array records this binding, so it must be made while the array is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ibo);
    const auto& t = mesh.triangles();
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(t.size() * sizeof(uint32_t)), t.data(),
                 GL_STATIC_DRAW);
    e.indexCount = static_cast<int>(t.size());
    e.version = mesh.version();
    glBindVertexArray(0);
}

}  // namespace sky
