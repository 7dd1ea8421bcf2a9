#pragma once
// A city-like grid for the navigation benchmarks: a 600 m square of streets between blocks
// of towers up to 150 m tall, the size of the game's default city.
#include <cstdint>

#include "platform/navigation/TriangleSoup.h"

namespace sky::bench {

inline TriangleSoup MakeCityGrid(int blocks = 15, float pitch = 40.0f) {
    TriangleSoup soup;
    const float size = blocks * pitch;
    soup.AddBox({0, -0.5f, 0}, {size, 1.0f, size});  // the ground slab, top at y = 0
    uint32_t state = 2463534242u;
    auto next = [&] {  // xorshift: the same city on every run
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state % 10000) / 10000.0f;
    };
    for (int i = 0; i < blocks; ++i) {
        for (int j = 0; j < blocks; ++j) {
            const float cx = -size * 0.5f + (static_cast<float>(i) + 0.5f) * pitch;
            const float cz = -size * 0.5f + (static_cast<float>(j) + 0.5f) * pitch;
            if (next() < 0.5f) {
                const float h = 10.0f + next() * 140.0f;
                soup.AddBox({cx, h * 0.5f, cz}, {26, h, 26});
            } else {
                for (int k = 0; k < 4; ++k) {
                    const float h = 6.0f + next() * 40.0f;
                    const float ox = (k & 1) ? 7.0f : -7.0f, oz = (k & 2) ? 7.0f : -7.0f;
                    soup.AddBox({cx + ox, h * 0.5f, cz + oz}, {11, h, 11});
                }
            }
        }
    }
    return soup;
}

}  // namespace sky::bench
