#pragma once
#include <functional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/tween/TweenBody.h"

namespace sky {

class Random;

// Moves a Vec3 through offsets from the value it had when the tween started and
// back to exactly that value: shakes (random directions) and punches (a decaying
// back-and-forth). The offsets are drawn when the tween is made, from the world's
// seeded Random, so a seed replays the same shake.
class OffsetPathTweener : public TweenBody {
public:
    using Getter = std::function<Vec3()>;
    using Setter = std::function<void(const Vec3&)>;

    OffsetPathTweener(Getter g, Setter s, float dur, std::vector<Vec3> offsets);

    static std::vector<Vec3> ShakeOffsets(Random& random, float duration, const Vec3& strength, int vibrato,
                                          float randomness, bool fadeOut);
    static std::vector<Vec3> PunchOffsets(float duration, const Vec3& punch, int vibrato, float elasticity);

protected:
    void Capture() override;
    void Render(int64_t loopIndex, double loopTime) override;

private:
    Getter get_;
    Setter set_;
    std::vector<Vec3> offsets_;  // the last is always zero
    Vec3 base_{0};
};

}  // namespace sky
