/*
 * Appends quads, boxes and whole other soups to one vertex and index list. New indices are counted
 * from the vertex total before the append, so earlier triangles keep theirs.
 */
#include "platform/navigation/TriangleSoup.h"

namespace sky {

void TriangleSoup::AddQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d) {
    const int base = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), {a, b, c, d});
    // Split along the diagonal a-c, both halves wound in the order given.
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void TriangleSoup::AddBox(const Vec3& center, const Vec3& size) {
    const Vec3 h = size * 0.5f;
    const Vec3 lo = center - h, hi = center + h;
    const int base = static_cast<int>(vertices.size());
    for (int i = 0; i < 8; ++i)
        vertices.emplace_back(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
    // Corner i has x from bit 0, y from bit 1, z from bit 2.
    static const int kFaces[6][4] = {
        {2, 6, 7, 3},  // top (+y)
        {0, 1, 5, 4},  // bottom (-y)
        {1, 3, 7, 5},  // +x
        {0, 4, 6, 2},  // -x
        {4, 5, 7, 6},  // +z
        {0, 2, 3, 1},  // -z
    };
    // Each face is two triangles sharing its first and third corner: the top gives 2-6-7 and
    // 2-7-3, each plus base.
    for (const auto& f : kFaces)
        indices.insert(indices.end(), {base + f[0], base + f[1], base + f[2], base + f[0], base + f[2], base + f[3]});
}

void TriangleSoup::Append(const TriangleSoup& other) {
    const int base = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
    // With 8 vertices here already, the other soup's index 3 becomes 11.
    for (int i : other.indices) indices.push_back(i + base);
}

}  // namespace sky
