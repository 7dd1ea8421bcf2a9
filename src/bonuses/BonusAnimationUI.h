#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenHandle.h"

namespace sky {

class Graphic;
class RectTransform;

// A reward icon on the HUD: flies from the screen centre to its counter while it
// pulses in colour and size, pops, fades out and removes itself. Height and jump
// pickups and the rooftop wins each create one per reward. The "image" is any
// graphic of the object (a picture or the "+N WINS" label).
class BonusAnimationUI : public Component {
public:
    float totalMovementTime = 2;        // s, length of the flight
    float accelerationFactor = 0.5f;    // picks the flight's easing, see FlightEase
    Vec2 targetPosition{0, 0};          // canvas units, anchored end point of the flight
    Color pulseColor{1, 1, 1, 1};       // start colour; callers may set it before playing
    float colorPulseDurationMultiplier = 0.25f;  // half-period as a fraction of totalMovementTime
    int colorPulseLoops = -1;                    // there-and-back repetitions, -1 endless
    Vec3 pulseScale{1.2f, 1.2f, 1.2f};
    float scalePulseDurationMultiplier = 0.25f;
    int scalePulseLoops = -1;
    Vec3 finalScale{1.5f, 1.5f, 1.5f};
    float finalScaleDuration = 0.3f;    // s
    Ease finalScaleEase = Ease::OutBack;
    float destructionFadeOutDuration = 0.5f;  // s
    Ease destructionFadeOutEase = Ease::Linear;

    // ---- run-time state
    Ref<RectTransform> rectTransform;
    Ref<Graphic> image;
    TweenHandle moveTween;
    TweenHandle colorPulseTween;
    TweenHandle scalePulseTween;
    TweenHandle finalScaleTween;
    TweenHandle fadeOutTween;

    // Below 0.3 linear, below 0.6 in-quad, below 0.9 in-cubic, otherwise in-expo.
    static Ease FlightEase(float accelerationFactor);
    // The colour the pulse swings to: 0.2 brighter in red, green and blue, alpha kept.
    static Color PulsePeak(const Color& c);

    void PlayAnimation();

    void Awake() override;
    void OnDisable() override;
    void Inspect(PropertyVisitor& v) override;

private:
    void OnFlightComplete();
    void FadeOutAndDestroy();
    void KillTweens();
};

}  // namespace sky
