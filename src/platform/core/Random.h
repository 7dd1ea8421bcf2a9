#pragma once
#include <cstdint>
#include <deque>
#include <random>

namespace sky {

// Seeded randomness of one world. Float ranges include both ends, integer ranges
// exclude the top. Tests may script the next uniform values in [0, 1].
class Random {
public:
    explicit Random(uint64_t seed = 12345) : engine_(seed) {}
    void Seed(uint64_t seed) { engine_.seed(seed); scripted_.clear(); }

    float Value();                           // uniform in [0, 1]
    float Range(float min, float max);       // [min, max]
    int Range(int min, int max);             // [min, max); min when max <= min
    bool Chance(float probability) { return Value() < probability; }
    float InsideUnitCircleX(float& y);

    // The next calls return these values (each in [0, 1]) before falling back to the engine.
    void Script(std::initializer_list<float> values) { scripted_.insert(scripted_.end(), values); }
    void ClearScript() { scripted_.clear(); }

private:
    float Next();
    std::mt19937_64 engine_;
    std::deque<float> scripted_;
};

}  // namespace sky
