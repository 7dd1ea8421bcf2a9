/*
 * Plays a list of offsets around a captured base value. ShakeOffsets and PunchOffsets build the
 * list up front, Capture reads the base, and Render blends between neighbouring offsets, giving
 * each an equal share of the eased progress. Each write is base plus offset, so nothing
 * accumulates from frame to frame.
 */
#include "platform/tween/OffsetPathTweener.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Random.h"
#include "platform/tween/ValueTweener.h"

namespace sky {
namespace {

// At least 2, which leaves one real offset before the closing zero and keeps the n - 1 divisors
// above 0. Vibrato 10 over 0.5 s gives 5.
int SegmentCount(float duration, int vibrato) {
    return std::max(2, static_cast<int>(std::lround(static_cast<double>(std::max(0, vibrato)) * duration)));
}

// Drawing the height z rather than a second angle keeps directions from crowding at the poles.
Vec3 RandomUnit(Random& random) {
    float z = random.Range(-1.0f, 1.0f);
    float phi = random.Range(0.0f, 6.2831853f);
    float r = std::sqrt(std::max(0.0f, 1 - z * z));
    return {r * std::cos(phi), r * std::sin(phi), z};
}

}  // namespace

OffsetPathTweener::OffsetPathTweener(Getter g, Setter s, float dur, std::vector<Vec3> offsets)
    : get_(std::move(g)), set_(std::move(s)), offsets_(std::move(offsets)) {
    duration = dur;
    // Also guarantees one entry for an empty list, which Render needs for its indexing.
    if (offsets_.empty() || offsets_.back() != Vec3(0)) offsets_.push_back(Vec3(0));
}

std::vector<Vec3> OffsetPathTweener::ShakeOffsets(Random& random, float duration, const Vec3& strength, int vibrato,
                                                  float randomness, bool fadeOut) {
    int n = SegmentCount(duration, vibrato);
    randomness = std::clamp(randomness, 0.0f, 180.0f);
    std::vector<Vec3> out(static_cast<size_t>(n), Vec3(0));
    Vec3 dir = RandomUnit(random);
    for (int i = 0; i < n - 1; ++i) {
        if (i > 0) {
            // Swing back roughly opposite, off by up to `randomness` degrees.
            Vec3 axis = glm::cross(dir, RandomUnit(random));
            // Drawn even when the axis turns out too short to use, so each swing takes the same
            // draws from the seeded sequence.
            float turn = random.Range(-randomness, randomness);
            dir = -dir;
            if (glm::length(axis) > 1e-4f) dir = math::AngleAxis(turn, axis) * dir;
        }
        // The last slot stays zero. With n = 5 a fading shake is scaled by 1, 0.75, 0.5 and 0.25.
        float decay = fadeOut ? static_cast<float>(n - 1 - i) / static_cast<float>(n - 1) : 1.0f;
        out[static_cast<size_t>(i)] = dir * strength * decay;
    }
    return out;
}

std::vector<Vec3> OffsetPathTweener::PunchOffsets(float duration, const Vec3& punch, int vibrato, float elasticity) {
    int n = SegmentCount(duration, vibrato);
    elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    std::vector<Vec3> out(static_cast<size_t>(n), Vec3(0));
    for (int i = 0; i < n - 1; ++i) {
        float decay = static_cast<float>(n - 1 - i) / static_cast<float>(n - 1);
        // With n = 5 and elasticity 0.5 the factors are 1, -0.375, 0.5, -0.125 and 0; elasticity 0
        // never swings past the base.
        float sign = (i % 2) == 0 ? 1.0f : -elasticity;
        out[static_cast<size_t>(i)] = punch * (sign * decay);
    }
    return out;
}

void OffsetPathTweener::Capture() { base_ = get_ ? get_() : Vec3(0); }

void OffsetPathTweener::Render(int64_t loopIndex, double loopTime) {
    if (!set_) return;
    // Easing may overshoot, and an e outside [0, 1] would index outside the offsets.
    float e = std::clamp(EasedProgress(loopIndex, loopTime), 0.0f, 1.0f);
    int n = static_cast<int>(offsets_.size());
    float p = e * static_cast<float>(n);
    // At e = 1 floor(p) equals n, so the cap selects the last segment with r = 1.
    int seg = std::min(n - 1, static_cast<int>(std::floor(p)));
    float r = p - static_cast<float>(seg);
    Vec3 from = seg == 0 ? Vec3(0) : offsets_[static_cast<size_t>(seg - 1)];
    Vec3 to = offsets_[static_cast<size_t>(seg)];
    set_(base_ + TweenLerp(from, to, r));
}

}  // namespace sky
