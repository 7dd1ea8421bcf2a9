/*
 * Turns a tween's linear progress into eased progress with closed-form formulas. EvaluateEase
 * settles both ends first, so its formulas see only t strictly between 0 and 1. It also swaps NaN
 * parameters for defaults before calling the elastic and flash helpers, which make no such check
 * themselves. EaseSettings::Evaluate sits on top and hands over to a curve when one is set. No
 * state is kept between calls.
 */
#include "platform/tween/Ease.h"

#include <algorithm>

#include "platform/tween/AnimationCurve.h"

namespace sky {
namespace {

constexpr float kPi = 3.14159265358979f;

// Four parabolas joined end to end. n equals d squared (2.75 * 2.75 = 7.5625), so the first
// reaches 1 at t = 1/d; each later one is centred on its own stretch and lifted to touch 1 at both
// ends, e.g. 7.5625 * (0.5/2.75)^2 + 0.75 = 1. Changing one number alone breaks the joins.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
    if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// A sine under an envelope that doubles with every tenth of t. s shifts the wave so that a * sin(2
// pi s / p) = 1, which makes the curve meet 1 at t = 1. p must not be 0.
float InElastic(float t, float a, float p) {
    float s;
    // asin(1 / a) needs a of at least 1, so smaller amplitudes are raised to 1, where the shift is
    // a quarter period.
    if (a < 1) { a = 1; s = p / 4; }
    else s = p / (2 * kPi) * std::asin(1 / a);
    t -= 1;
    return -(a * std::pow(2.0f, 10 * t) * std::sin((t - s) * (2 * kPi) / p));
}

float OutElastic(float t, float a, float p) {
    float s;
    if (a < 1) { a = 1; s = p / 4; }
    else s = p / (2 * kPi) * std::asin(1 / a);
    return a * std::pow(2.0f, -10 * t) * std::sin((t - s) * (2 * kPi) / p) + 1;
}

// Flashes: the value runs 0 -> 1 in odd steps and back 1 -> 0 in even ones, each step
// shaped by `shape`. A positive period makes the early flashes weaker (a rising and
// the following falling step share one weight), so the last flash still peaks at 1.
template <class Shape>
float FlashWave(float t, float countIn, float period, Shape shape) {
    // At least one step, even for a zero or negative count. EvaluateEase rounds the same way at t
    // = 1, so the end value agrees with the wave.
    int count = std::max(1, static_cast<int>(std::lround(countIn)));
    float scaled = t * static_cast<float>(count);
    // The cap matters when t just under 1 rounds scaled up to count. With count 3 and t = 0.5,
    // scaled is 1.5: step 1, r = 0.5, falling.
    int step = std::min(count - 1, static_cast<int>(std::floor(scaled)));  // 0-based
    float r = scaled - static_cast<float>(step);
    bool rising = (step % 2) == 0;
    float v = shape(rising ? r : 1 - r);
    if (period > 0) {
        // With 3 flashes and period 0.5, steps 0 and 1 get k = 0 and weight 0.5, while step 2 gets
        // k = 1 and full weight. One or two flashes have no earlier pair, so k is 1.
        int pairs = (count - 1) / 2;
        float k = pairs > 0 ? static_cast<float>(step / 2) / static_cast<float>(pairs) : 1.0f;
        v *= std::clamp(1 - std::min(period, 1.0f) * (1 - k), 0.0f, 1.0f);
    }
    return v;
}

float InQuadF(float t) { return t * t; }
float OutQuadF(float t) { return -t * (t - 2); }
float InOutQuadF(float t) { return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t; }

}  // namespace

std::string_view EaseName(Ease ease) {
    static constexpr std::string_view names[] = {
        "Linear",    "InSine",     "OutSine",   "InOutSine",  "InQuad",    "OutQuad",    "InOutQuad",
        "InCubic",   "OutCubic",   "InOutCubic", "InQuart",   "OutQuart",  "InOutQuart", "InQuint",
        "OutQuint",  "InOutQuint", "InExpo",    "OutExpo",    "InOutExpo", "InCirc",     "OutCirc",
        "InOutCirc", "InElastic",  "OutElastic", "InOutElastic", "InBack", "OutBack",    "InOutBack",
        "InBounce",  "OutBounce",  "InOutBounce", "Flash",    "InFlash",   "OutFlash",   "InOutFlash",
    };
    // A negative value wraps to a huge size_t, so one bound check covers both sides. names must
    // follow the enum's order.
    auto i = static_cast<size_t>(ease);
    return i < std::size(names) ? names[i] : "Unknown";
}

float EvaluateEase(Ease ease, float t, float amplitude, float period) {
    // Both ends return early because some formulas miss them: InExpo gives 2^-10 at 0, OutExpo 1 -
    // 2^-10 at 1.
    if (!(t > 0)) return 0;  // NaN lands on the start too
    if (t >= 1) {
        // Relies on the flash eases being declared last in Ease.
        if (ease >= Ease::Flash) {
            float count = std::isnan(amplitude) ? 3.0f : amplitude;
            return (std::max(1L, std::lround(count)) % 2) == 1 ? 1.0f : 0.0f;
        }
        return 1;
    }
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return -0.5f * (std::cos(kPi * t) - 1);
    case Ease::InQuad: return InQuadF(t);
    case Ease::OutQuad: return OutQuadF(t);
    case Ease::InOutQuad: return InOutQuadF(t);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: { float u = t - 1; return u * u * u + 1; }
    case Ease::InOutCubic: {
        if (t < 0.5f) return 4 * t * t * t;
        float u = 2 * t - 2;
        return 0.5f * u * u * u + 1;
    }
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: { float u = t - 1; return 1 - u * u * u * u; }
    case Ease::InOutQuart: {
        if (t < 0.5f) return 8 * t * t * t * t;
        float u = t - 1;
        return 1 - 8 * u * u * u * u;
    }
    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: { float u = t - 1; return u * u * u * u * u + 1; }
    case Ease::InOutQuint: {
        if (t < 0.5f) return 16 * t * t * t * t * t;
        float u = 2 * t - 2;
        return 0.5f * u * u * u * u * u + 1;
    }
    case Ease::InExpo: return std::pow(2.0f, 10 * (t - 1));
    case Ease::OutExpo: return 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
        if (t < 0.5f) return 0.5f * std::pow(2.0f, 20 * t - 10);
        return 1 - 0.5f * std::pow(2.0f, -20 * t + 10);
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: { float u = t - 1; return std::sqrt(1 - u * u); }
    case Ease::InOutCirc: {
        if (t < 0.5f) return 0.5f * (1 - std::sqrt(1 - 4 * t * t));
        float u = 2 * t - 2;
        return 0.5f * (std::sqrt(1 - u * u) + 1);
    }
    case Ease::InElastic:
    case Ease::OutElastic:
    case Ease::InOutElastic: {
        float a = std::isnan(amplitude) ? 1.0f : amplitude;
        // The helpers divide by the period, so zero and negative values fall back to 0.3 as NaN
        // does.
        float p = std::isnan(period) || period <= 0 ? 0.3f : period;
        if (ease == Ease::InElastic) return InElastic(t, a, p);
        if (ease == Ease::OutElastic) return OutElastic(t, a, p);
        // Each half runs at double speed, so the period is stretched by half: 0.3 becomes 0.45,
        // which spans 0.225 of the whole t.
        if (t < 0.5f) return 0.5f * InElastic(2 * t, a, p * 1.5f);
        return 0.5f + 0.5f * OutElastic(2 * t - 1, a, p * 1.5f);
    }
    case Ease::InBack:
    case Ease::OutBack:
    case Ease::InOutBack: {
        float s = std::isnan(amplitude) ? 1.70158f : amplitude;
        // Dips below 0 while t < s / (s + 1), about 0.63 with the default overshoot.
        if (ease == Ease::InBack) return t * t * ((s + 1) * t - s);
        if (ease == Ease::OutBack) { float u = t - 1; return u * u * ((s + 1) * u + s) + 1; }
        s *= 1.525f;
        if (t < 0.5f) { float u = 2 * t; return 0.5f * (u * u * ((s + 1) * u - s)); }
        float u = 2 * t - 2;
        return 0.5f * (u * u * ((s + 1) * u + s) + 2);
    }
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
        if (t < 0.5f) return 0.5f * (1 - OutBounce(1 - 2 * t));
        return 0.5f * OutBounce(2 * t - 1) + 0.5f;
    case Ease::Flash:
    case Ease::InFlash:
    case Ease::OutFlash:
    case Ease::InOutFlash: {
        float count = std::isnan(amplitude) ? 3.0f : amplitude;
        float p = std::isnan(period) ? 0.0f : period;
        switch (ease) {
        case Ease::InFlash: return FlashWave(t, count, p, InQuadF);
        case Ease::OutFlash: return FlashWave(t, count, p, OutQuadF);
        case Ease::InOutFlash: return FlashWave(t, count, p, InOutQuadF);
        default: return FlashWave(t, count, p, [](float r) { return r; });
        }
    }
    }
    // Reached only by a value outside the enum, which then moves linearly.
    return t;
}

float EaseSettings::Evaluate(float t) const {
    // The curve gets t as it is, without the snapping to 0 and 1, so its own keys decide the ends.
    if (curve) return curve->EvaluateNormalized(t);
    return EvaluateEase(ease, t, amplitude, period);
}

}  // namespace sky
