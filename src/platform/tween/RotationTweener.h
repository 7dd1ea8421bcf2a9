#pragma once
#include "platform/core/Transform.h"
#include "platform/tween/TweenBody.h"

namespace sky {

enum class RotateMode {
    Fast,            // the shortest way to the target orientation
    FastBeyond360,   // the Euler angles move numerically: 0 -> 720 turns twice
};

// Turns a transform towards Euler angles (degrees, Z then X then Y as everywhere).
class RotationTweener : public TweenBody {
public:
    RotationTweener(Transform& t, const Vec3& toEuler, float dur, RotateMode mode, bool local);
    bool MakeFrom(bool isRelative) override;

protected:
    void Capture() override;
    void Render(int64_t loopIndex, double loopTime) override;

private:
    Vec3 ReadEuler() const;
    void Write(const Quat& q) const;
    Ref<Transform> transform_;
    Vec3 to_;
    Vec3 start_{0};
    Vec3 end_{0};
    RotateMode mode_;
    bool local_;
};

}  // namespace sky
