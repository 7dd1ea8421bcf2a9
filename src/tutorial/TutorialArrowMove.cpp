/*
 * Builds one endless sequence of four moves for whichever of the three parts are set. Targets are
 * measured from the positions recorded at Start, so the loops do not drift. The sequence is tied
 * to the game object, which is how OnDestroy finds it.
 */
#include "tutorial/TutorialArrowMove.h"

#include "platform/core/GameObject.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"

namespace sky {
namespace {

// Changes x and leaves y alone; the Ref is tested on each access in case the part is gone.
TweenHandle MoveX(RectTransform& rect, float x, float duration) {
    Ref<RectTransform> ref(&rect);
    return Tween::To<float>(
               [ref] {
                   const RectTransform* r = ref.Get();
                   return r ? r->anchoredPosition.x : 0.0f;
               },
               [ref](const float& v) {
                   if (RectTransform* r = ref.Get()) r->anchoredPosition.x = v;
               },
               x, duration, Ref<Object>(&rect.transform()))
        .SetEase(Ease::InOutSine);
}

}  // namespace

void TutorialArrowMove::Start() {
    RectTransform* parts[] = {arrowRight.Get(), arrowLeft.Get(), hand.Get()};
    Vec2* starts[] = {&rightStart, &leftStart, &handStart};
    for (int i = 0; i < 3; ++i)
        if (parts[i]) *starts[i] = parts[i]->anchoredPosition;
    Sequence s = Sequence::Create(world());
    // A part starting at x 40 with distance 100 goes to 140, 40, -60 and 40.
    const float offsets[] = {moveDistance, 0, -moveDistance, 0};
    for (int step = 0; step < 4; ++step) {
        bool first = true;
        for (int i = 0; i < 3; ++i) {
            if (!parts[i]) continue;
            TweenHandle move = MoveX(*parts[i], starts[i]->x + offsets[step], moveDuration);
            // The first part present opens the step and the others join it, so they slide
            // together.
            if (first) s.Append(move);
            else s.Join(move);
            first = false;
        }
        if (first) s.AppendInterval(moveDuration);  // nothing to move: keep the rhythm
        if (step % 2 == 1) s.AppendInterval(pauseDuration);
    }
    s.SetLoops(-1, LoopType::Restart).SetTarget(Ref<Object>(&gameObject()));
}

void TutorialArrowMove::OnDestroy() { Tween::Kill(&gameObject()); }

}  // namespace sky
