/*
 * Holds a number tied to a range and maps it to and from a position along one axis. A press or
 * drag becomes a fraction of an area's length, then a value, which Set clamps, stores and shows
 * through the fill and handle anchors. The stored value_ is clamped again on each read, so an
 * edited range takes effect at once, and LateUpdate brings the anchors in line with it.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Inspect.h"
#include "platform/core/Log.h"
#include "platform/text/Format.h"
#include "platform/ui/RectTransform.h"

namespace sky {

float Slider::ClampValue(float v) const {
    // std::clamp needs its bounds in order, while minValue may be the larger one.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = static_cast<float>(text::RoundHalfEven(v));
    return v;
}

void Slider::Set(float v, bool notify) {
    // NaN passes through std::clamp and differs from everything, so it would be stored and
    // notified.
    if (std::isnan(v)) {
        Log::Warning("Slider: '" + gameObject().name + "' получил NaN, значение не изменено");
        return;
    }
    float next = ClampValue(v);
    // Read before value_ is replaced. Both sides are clamped: at 1 in a 0 to 1 range, setting 5
    // notifies nobody.
    float current = value();
    value_ = next;
    // State and visuals are updated before the listeners run, so a listener reads the new value.
    UpdateVisuals();
    if (notify && next != current) onValueChanged.Invoke(next);
}

float Slider::normalizedValue() const {
    if (minValue == maxValue) return 0;
    return math::InverseLerp(minValue, maxValue, value());
}

// The bounds go in unsorted, so a range from 10 down to 0 runs backwards: 0.25 gives 7.5.
void Slider::SetNormalizedValue(float n) { SetValue(math::Lerp(minValue, maxValue, math::Clamp01(n))); }

void Slider::Awake() { UpdateVisuals(); }

void Slider::LateUpdate() {
    Selectable::LateUpdate();
    UpdateVisuals();
}

void Slider::OnPointerDown(PointerEvent& e) {
    if (!IsInteractable()) return;
    Selectable::OnPointerDown(e);
    SetFromPointer(e.position);
}

void Slider::OnDrag(PointerEvent& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::SetFromPointer(Vec2 screen) {
    // The handle travels inside its parent; without a handle the fill's parent, else the slider.
    RectTransform* area = nullptr;
    if (RectTransform* h = handleRect.Get(); h && h->gameObject().parent())
        area = h->gameObject().parent()->GetComponent<RectTransform>();
    if (!area) {
        if (RectTransform* f = fillRect.Get(); f && f->gameObject().parent())
            area = f->gameObject().parent()->GetComponent<RectTransform>();
    }
    if (!area) area = GetComponent<RectTransform>();
    if (!area) return;
    UIFrame f = area->frame();
    Vec2 local;
    if (!f.ToLocal(screen, local)) return;
    bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    int axis = horizontal ? 0 : 1;
    float length = f.rect.size()[axis];
    if (length <= 0) return;
    // Local points are measured from the pivot, so the minimum edge is subtracted first. With
    // width 200 and a centred pivot, local 50 gives (50 + 100) / 200 = 0.75, or 0.25 when the
    // direction is reversed.
    float n = (local[axis] - f.rect.min()[axis]) / length;
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) n = 1 - n;
    SetNormalizedValue(n);
}

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    bool reverse = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    int axis = horizontal ? 0 : 1;
    if (RectTransform* fill = fillRect.Get()) {
        // At n = 0.25 the fill spans 0 to 0.25, or 0.75 to 1 when reversed. The other axis keeps
        // its anchors.
        fill->anchorMin[axis] = reverse ? 1 - n : 0;
        fill->anchorMax[axis] = reverse ? 1 : n;
    }
    if (RectTransform* handle = handleRect.Get()) {
        // Equal anchors make a point, so the handle's length along this axis comes from its
        // sizeDelta alone.
        handle->anchorMin[axis] = handle->anchorMax[axis] = reverse ? 1 - n : n;
    }
}

void Slider::Inspect(PropertyVisitor& v) {
    v("interactable", interactable);
    v("value", value());
}

}  // namespace sky
