/*
 * Builds tweens for a UI element's anchored position and a text's face colour. Their callbacks
 * hold a Ref and look the element up on each call, so they do nothing once it is gone. Each tween
 * is bound to an object through which callers can kill it: the shake to the element's Transform,
 * the colour to the label's game object.
 */
#include "hud/HudTweens.h"

#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/tween/OffsetPathTweener.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace sky::hudtween {

TweenHandle ShakeAnchoredPosition(RectTransform& rect, float duration, const Vec3& strength, int vibrato,
                                  float randomness, bool fadeOut) {
    World& world = rect.world();
    TweenSystem* tweens = world.GetSystem<TweenSystem>();
    // Without a tween system the element stays where it is and the caller gets an empty handle.
    if (!tweens) return {};
    if (duration < 0) duration = 0;
    Ref<RectTransform> ref(&rect);
    // The place to return to is read at the moment of the call, so kill a running shake of the
    // same element first; otherwise its displaced position becomes the new rest.
    const Vec2 rest = rect.anchoredPosition;
    auto offsets = OffsetPathTweener::ShakeOffsets(world.random, duration, strength, vibrato, randomness, fadeOut);
    auto body = std::make_unique<OffsetPathTweener>(
        [ref]() {
            RectTransform* r = ref.Get();
            return r ? Vec3(r->anchoredPosition, 0) : Vec3(0);
        },
        [ref](const Vec3& v) {
            if (RectTransform* r = ref.Get()) r->anchoredPosition = Vec2(v);
        },
        duration, std::move(offsets));
    body->target = Ref<Object>(&rect.transform());
    body->hasTarget = true;
    TweenHandle h = tweens->Add(std::move(body));
    h.SetEase(Ease::Linear).OnKill([ref, rest] {
        if (RectTransform* r = ref.Get()) r->anchoredPosition = rest;
    });
    return h;
}

GameObject& MaterialTarget(Text& label) { return label.gameObject(); }

TweenHandle FaceColor(Text& label, const Color& to, float duration) {
    Ref<Text> ref(&label);
    return Tween::Color(
               Ref<Object>(&MaterialTarget(label)),
               [ref] {
                   Text* t = ref.Get();
                   return t ? t->faceColor() : Color::White();
               },
               [ref](const Color& c) {
                   if (Text* t = ref.Get()) t->SetFaceColor(c);
               },
               to, duration)
        .SetEase(Ease::Linear);
}

}  // namespace sky::hudtween
