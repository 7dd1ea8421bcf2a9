#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/UIEvent.h"

namespace sky {

// A rectangle that reports how the pointers that went down on it move, e.g. to
// turn the camera by dragging. A pointer stays its own from down to up even
// when it leaves the rectangle; pointers that went down elsewhere are not seen.
// Deltas are screen pixels and last for the frame they happened in.
class TouchArea final : public Component, public PointerDownHandler, public DragHandler, public PointerUpHandler {
public:
    struct TrackedPointer {
        int pointerId;
        Vec2 position;
        Vec2 delta;          // this frame's movement (valid when frame == the world's frame)
        int64_t frame;
    };

    UIEvent<int, Vec2> onDrag;  // pointer id, movement in screen pixels
    UIEvent<int> onPointerDown;
    UIEvent<int> onPointerUp;

    bool IsPointerActive(int pointerId) const;
    int pointerCount() const { return static_cast<int>(pointers_.size()); }
    // Pointer ids in the order they went down.
    std::vector<int> pointerIds() const;
    // This frame's movement of one pointer; zero when it did not move or is not ours.
    Vec2 GetDelta(int pointerId) const;
    // The first active pointer's movement this frame (the usual one-finger drag).
    Vec2 PrimaryDelta() const;
    // Forgets every pointer.
    void ReleaseAll();

    void OnPointerDown(PointerEvent& e) override;
    void OnDrag(PointerEvent& e) override;
    void OnPointerUp(PointerEvent& e) override;
    bool UsesDragThreshold() const override { return false; }
    void OnDisable() override { ReleaseAll(); }

private:
    int64_t Frame() const;
    const TrackedPointer* Find(int pointerId) const;
    std::vector<TrackedPointer> pointers_;
};

}  // namespace sky
