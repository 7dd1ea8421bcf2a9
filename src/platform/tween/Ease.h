#pragma once
#include <cmath>
#include <memory>
#include <string_view>

namespace sky {

class AnimationCurve;

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
    Flash, InFlash, OutFlash, InOutFlash,
};

// Every value of Ease, in declaration order (tables and the inspector walk it).
inline constexpr Ease kAllEases[] = {
    Ease::Linear,    Ease::InSine,     Ease::OutSine,     Ease::InOutSine,  Ease::InQuad,    Ease::OutQuad,
    Ease::InOutQuad, Ease::InCubic,    Ease::OutCubic,    Ease::InOutCubic, Ease::InQuart,   Ease::OutQuart,
    Ease::InOutQuart, Ease::InQuint,   Ease::OutQuint,    Ease::InOutQuint, Ease::InExpo,    Ease::OutExpo,
    Ease::InOutExpo, Ease::InCirc,     Ease::OutCirc,     Ease::InOutCirc,  Ease::InElastic, Ease::OutElastic,
    Ease::InOutElastic, Ease::InBack,  Ease::OutBack,     Ease::InOutBack,  Ease::InBounce,  Ease::OutBounce,
    Ease::InOutBounce, Ease::Flash,    Ease::InFlash,     Ease::OutFlash,   Ease::InOutFlash,
};

std::string_view EaseName(Ease ease);

// Parameters some eases take. NaN means "the ease's own default":
// Back: overshoot 1.70158; Elastic: amplitude 1, period 0.3; Flash: 3 flashes
// (an odd count ends on 1, an even one back on 0), period 0 (steady; up to 1 makes
// the early flashes weaker, the last always peaks at full strength).
constexpr float kEaseDefault = NAN;

// Progress t in [0, 1] mapped through the ease. f(0) is exactly 0 and f(1) exactly 1
// (for Flash with an odd count), so a tween lands exactly on its end value.
float EvaluateEase(Ease ease, float t, float amplitude = kEaseDefault, float period = kEaseDefault);

// What a tween eases with: one of the standard eases, or a curve over [first key, last key].
struct EaseSettings {
    Ease ease = Ease::OutQuad;
    float amplitude = kEaseDefault;
    float period = kEaseDefault;
    std::shared_ptr<const AnimationCurve> curve;  // wins over `ease` when set

    float Evaluate(float t) const;
};

}  // namespace sky
