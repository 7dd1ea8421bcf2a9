/*
 * Plays a reward icon's whole life as a chain of tweens. PlayAnimation shows the object and starts
 * the flight together with the colour and scale pulses; the end of the flight starts the final
 * scale, whose end starts the fade, whose end destroys the object. The callbacks hold Refs and
 * check them, since the object can go away while a tween runs.
 */
#include "bonuses/BonusAnimationUI.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Inspect.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace sky {

Ease BonusAnimationUI::FlightEase(float factor) {
    if (factor < 0.3f) return Ease::Linear;
    if (factor < 0.6f) return Ease::InQuad;
    if (factor < 0.9f) return Ease::InCubic;
    return Ease::InExpo;
}

// Clamped per channel, so (0.9, 0.5, 0.1) peaks at (1, 0.7, 0.3), and the default white peaks at
// white, which leaves no visible colour swing.
Color BonusAnimationUI::PulsePeak(const Color& c) {
    return {std::clamp(c.r + 0.2f, 0.0f, 1.0f), std::clamp(c.g + 0.2f, 0.0f, 1.0f), std::clamp(c.b + 0.2f, 0.0f, 1.0f),
            c.a};
}

void BonusAnimationUI::Awake() {
    rectTransform = GetComponent<RectTransform>();
    image = GetComponent<Graphic>();
    if (!rectTransform) Log::Error("BonusAnimationUI: RectTransform не найден на " + gameObject().name);
    if (!image) Log::Error("BonusAnimationUI: Image не найден на " + gameObject().name);
    // Stays hidden until PlayAnimation switches it on.
    gameObject().SetActive(false);
}

void BonusAnimationUI::PlayAnimation() {
    gameObject().SetActive(true);
    RectTransform* rect = rectTransform.Get();
    // Without a rect nothing can fly, and no later step would remove the object, so it goes at
    // once.
    if (!rect) {
        world().Destroy(&gameObject());
        return;
    }
    rect->anchoredPosition = Vec2(0);
    Ref<RectTransform> rectRef(rect);
    Ref<BonusAnimationUI> self(this);
    TweenHandle flight = Tween::To<Vec2>([rectRef] { return rectRef ? rectRef->anchoredPosition : Vec2(0); },
                                         [rectRef](const Vec2& p) {
                                             if (RectTransform* r = rectRef.Get()) r->anchoredPosition = p;
                                         },
                                         targetPosition, totalMovementTime, Ref<Object>(rect));
    flight.SetEase(FlightEase(accelerationFactor));
    Sequence sequence = Sequence::Create(world());
    sequence.Append(flight).SetTarget(Ref<Object>(rect));
    sequence.OnComplete([self] {
        if (BonusAnimationUI* a = self.Get()) a->OnFlightComplete();
    });
    moveTween = sequence;

    if (Graphic* g = image.Get()) {
        g->color = pulseColor;
        Ref<Graphic> gRef(g);
        colorPulseTween = Tween::Color(
                              gRef, [gRef] { return gRef ? gRef->color : Color::White(); },
                              [gRef](const Color& c) {
                                  if (Graphic* x = gRef.Get()) x->color = c;
                              },
                              PulsePeak(pulseColor), totalMovementTime * colorPulseDurationMultiplier)
                              .SetEase(Ease::Linear)
                              .SetLoops(colorPulseLoops, LoopType::Yoyo);
    }
    // With the defaults each half swing lasts 2 * 0.25 = 0.5 s, so the 2 s flight spans four of
    // them.
    scalePulseTween = Tween::Scale(transform(), pulseScale, totalMovementTime * scalePulseDurationMultiplier)
                          .SetEase(Ease::Linear)
                          .SetLoops(scalePulseLoops, LoopType::Yoyo);
}

void BonusAnimationUI::OnFlightComplete() {
    // The pulses are endless by default and must stop here: the scale pulse would go on writing
    // the same scale as the final tween, and the colour pulse the same colour whose alpha the fade
    // lowers.
    colorPulseTween.Kill();
    scalePulseTween.Kill();
    Ref<BonusAnimationUI> self(this);
    finalScaleTween = Tween::Scale(transform(), finalScale, finalScaleDuration).SetEase(finalScaleEase);
    finalScaleTween.OnComplete([self] {
        if (BonusAnimationUI* a = self.Get()) a->FadeOutAndDestroy();
    });
}

void BonusAnimationUI::FadeOutAndDestroy() {
    Graphic* g = image.Get();
    // With no graphic there is nothing to fade, so the object is removed straight after the final
    // scale.
    if (!g) {
        world().Destroy(&gameObject());
        return;
    }
    Ref<Graphic> gRef(g);
    Ref<BonusAnimationUI> self(this);
    fadeOutTween = Tween::Fade(
                       gRef, [gRef] { return gRef ? gRef->color : Color::White(); },
                       [gRef](const Color& c) {
                           if (Graphic* x = gRef.Get()) x->color = c;
                       },
                       0.0f, destructionFadeOutDuration)
                       .SetEase(destructionFadeOutEase);
    fadeOutTween.OnComplete([self] {
        if (BonusAnimationUI* a = self.Get()) a->world().Destroy(&a->gameObject());
    });
}

void BonusAnimationUI::KillTweens() {
    moveTween.Kill();
    colorPulseTween.Kill();
    scalePulseTween.Kill();
    finalScaleTween.Kill();
    fadeOutTween.Kill();
}

// Stops all five tweens, whichever stage was reached, so none keeps writing to a hidden icon.
void BonusAnimationUI::OnDisable() { KillTweens(); }

void BonusAnimationUI::Inspect(PropertyVisitor& v) {
    v("totalMovementTime", totalMovementTime);
    v("accelerationFactor", accelerationFactor);
    v("flying", static_cast<bool>(moveTween));
    v("fading", static_cast<bool>(fadeOutTween));
}

}  // namespace sky
