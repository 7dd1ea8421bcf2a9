/*
 * Keeps the pointers that went down here, in that order, each with its last position and the
 * movement summed over one frame. Nothing resets the movement when a frame ends; the stored frame
 * number tells whether it is current. Listeners are called after the list has been updated.
 */
#include "platform/ui/TouchArea.h"

#include <algorithm>

#include "platform/core/World.h"

namespace sky {

int64_t TouchArea::Frame() const { return world().time.frameCount; }

const TouchArea::TrackedPointer* TouchArea::Find(int pointerId) const {
    for (const auto& p : pointers_)
        if (p.pointerId == pointerId) return &p;
    return nullptr;
}

bool TouchArea::IsPointerActive(int pointerId) const { return Find(pointerId) != nullptr; }

std::vector<int> TouchArea::pointerIds() const {
    std::vector<int> ids;
    for (const auto& p : pointers_) ids.push_back(p.pointerId);
    return ids;
}

Vec2 TouchArea::GetDelta(int pointerId) const {
    const TrackedPointer* p = Find(pointerId);
    // A delta from an earlier frame is stale and reads as zero.
    return p && p->frame == Frame() ? p->delta : Vec2(0);
}

Vec2 TouchArea::PrimaryDelta() const { return pointers_.empty() ? Vec2(0) : GetDelta(pointers_.front().pointerId); }

// Raises no onPointerUp; later drags and releases of these pointers find no entry and are ignored.
void TouchArea::ReleaseAll() { pointers_.clear(); }

void TouchArea::OnPointerDown(PointerEvent& e) {
    if (Find(e.pointerId)) return;
    pointers_.push_back({e.pointerId, e.position, Vec2(0), Frame()});
    onPointerDown.Invoke(e.pointerId);
}

void TouchArea::OnDrag(PointerEvent& e) {
    auto it = std::find_if(pointers_.begin(), pointers_.end(),
                           [&](const TrackedPointer& p) { return p.pointerId == e.pointerId; });
    if (it == pointers_.end()) return;
    int64_t now = Frame();
    // Several drags in one frame add up: 3 then 2 pixels read as 5, while onDrag reports 3 and 2
    // separately.
    if (it->frame != now) it->delta = Vec2(0);
    it->delta += e.delta;
    it->frame = now;
    it->position = e.position;
    onDrag.Invoke(e.pointerId, e.delta);
}

void TouchArea::OnPointerUp(PointerEvent& e) {
    auto it = std::find_if(pointers_.begin(), pointers_.end(),
                           [&](const TrackedPointer& p) { return p.pointerId == e.pointerId; });
    if (it == pointers_.end()) return;
    // Erasing keeps the order, so when the first pointer lifts the next oldest drives
    // PrimaryDelta.
    pointers_.erase(it);
    onPointerUp.Invoke(e.pointerId);
}

}  // namespace sky
