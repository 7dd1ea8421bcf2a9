/*
 * Turns a transform between two sets of Euler angles, fixed once by Capture or MakeFrom and then
 * only read by Render. ReadEuler and Write choose local or world space and do nothing to a
 * transform that is gone.
 */
#include "platform/tween/RotationTweener.h"

#include "platform/tween/ValueTweener.h"

namespace sky {

RotationTweener::RotationTweener(Transform& t, const Vec3& toEuler, float dur, RotateMode mode, bool local)
    : transform_(&t), to_(toEuler), mode_(mode), local_(local) {
    duration = dur;
    target = &t;
    hasTarget = true;
}

Vec3 RotationTweener::ReadEuler() const {
    Transform* t = transform_.Get();
    if (!t) return Vec3(0);
    return local_ ? t->localEulerAngles() : t->eulerAngles();
}

void RotationTweener::Write(const Quat& q) const {
    Transform* t = transform_.Get();
    if (!t) return;
    if (local_) t->SetLocalRotation(q);
    else t->SetRotation(q);
}

void RotationTweener::Capture() {
    start_ = ReadEuler();
    end_ = relative ? start_ + to_ : to_;
}

bool RotationTweener::MakeFrom(bool isRelative) {
    if (captured_) return false;
    captured_ = true;
    // Must be read before the Write below, which moves the transform to the starting pose at once.
    Vec3 current = ReadEuler();
    start_ = isRelative ? current + to_ : to_;
    end_ = current;
    Write(math::Euler(start_));
    return true;
}

void RotationTweener::Render(int64_t loopIndex, double loopTime) {
    float e = EasedProgress(loopIndex, loopTime);
    // Shifts both ends by whole spans: 0 to 90 with a factor of 2 runs from 180 to 270.
    Vec3 shift = (end_ - start_) * IncrementFactor(loopIndex);
    Vec3 a = start_ + shift, b = end_ + shift;
    if (mode_ == RotateMode::FastBeyond360) {
        Write(math::Euler(TweenLerp(a, b, e)));
        return;
    }
    // Ends are written from the Euler angles themselves so they come out exact.
    if (e == 0) Write(math::Euler(a));
    else if (e == 1) Write(math::Euler(b));
    else Write(glm::slerp(math::Euler(a), math::Euler(b), e));
}

}  // namespace sky
