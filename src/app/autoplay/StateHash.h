#pragma once
#include <cstdint>
#include <string_view>

namespace sky {

class DumpRegistry;
class World;

// FNV-1a, 64 bits.
class Fnv1a {
public:
    void Add(std::string_view bytes);
    uint64_t value() const { return h_; }

private:
    uint64_t h_ = 14695981039346656037ull;
};

// The state of a run as one number: every dump section of `dumps` (each feature that
// registers a section is in it; floats are written exactly; the session leaves out the
// wall-clock timings of "perf"), the frame
// count and the clocks, and the bytes of the save files. Equal hashes at the same
// frame: the same game, bit for bit, as far as anyone can see or load it.
uint64_t StateHash(World& world, const DumpRegistry& dumps, int64_t frame);

}  // namespace sky
