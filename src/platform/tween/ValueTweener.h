#pragma once
#include <functional>
#include <optional>
#include <utility>

#include "platform/core/Math.h"
#include "platform/tween/TweenBody.h"

namespace sky {

// Blend used by every value tween: a*(1-t) + b*t, so t = 0 gives a and t = 1 gives
// b bit for bit (a + (b-a)*t does not), which lands tweens exactly on their ends.
inline float TweenLerp(float a, float b, float t) { return a * (1 - t) + b * t; }
inline Vec2 TweenLerp(const Vec2& a, const Vec2& b, float t) { return a * (1 - t) + b * t; }
inline Vec3 TweenLerp(const Vec3& a, const Vec3& b, float t) { return a * (1 - t) + b * t; }
inline Color TweenLerp(const Color& a, const Color& b, float t) {
    return {TweenLerp(a.r, b.r, t), TweenLerp(a.g, b.g, t), TweenLerp(a.b, b.b, t), TweenLerp(a.a, b.a, t)};
}
inline Color operator+(const Color& a, const Color& b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
inline Color operator-(const Color& a, const Color& b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
inline Color operator*(const Color& a, float k) { return {a.r * k, a.g * k, a.b * k, a.a * k}; }

// Tweens one value of type T through a getter and a setter. The start is read
// from the getter when the tween first renders (after its delay), unless fixed.
template <class T>
class ValueTweener : public TweenBody {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    ValueTweener(Getter g, Setter s, const T& to, float dur) : get_(std::move(g)), set_(std::move(s)), to_(to) {
        duration = dur;
    }
    // A fixed start instead of the getter's value (float value tweens).
    void SetFixedStart(const T& from) { fixedStart_ = from; }

    bool MakeFrom(bool isRelative) override {
        if (captured_) return false;
        captured_ = true;
        T current = fixedStart_ ? *fixedStart_ : Read();
        start_ = isRelative ? current + to_ : to_;
        end_ = current;
        if (set_) set_(start_);
        return true;
    }

protected:
    void Capture() override {
        start_ = fixedStart_ ? *fixedStart_ : Read();
        end_ = relative ? start_ + to_ : to_;
    }
    void Render(int64_t loopIndex, double loopTime) override {
        float e = EasedProgress(loopIndex, loopTime);
        float k = IncrementFactor(loopIndex);
        if (!set_) return;
        if (k == 0) {
            set_(TweenLerp(start_, end_, e));
        } else {
            T change = end_ - start_;
            set_(TweenLerp(start_ + change * k, end_ + change * k, e));
        }
    }

private:
    T Read() const { return get_ ? get_() : to_; }
    Getter get_;
    Setter set_;
    T to_;
    T start_{};
    T end_{};
    std::optional<T> fixedStart_;
};

}  // namespace sky
