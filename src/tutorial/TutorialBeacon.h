#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"

namespace sky {

class Transform;

// A trail of arrows on the line from this object (it moves with the player) to the
// active tutorial point: one arrow every arrowSpacing metres from initialArrowOffset
// on, none within the last metre, all laid out again after every frame.
class TutorialBeacon : public Component {
public:
    Template arrowPrefab;            // one arrow model, pointing along its own +Y
    float arrowSpacing = 2;          // m
    float initialArrowOffset = 2;    // m from the beacon to the first arrow
    float arrowHeight = 0.1f;        // m above the line
    Vec3 arrowRotation{90, 0, 0};    // degrees, the model's extra turn
    Color arrowColor{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};
    float targetHeightOffset = 0;    // m, kept within [-10, 10]

    // ---- run-time state
    Ref<Transform> target;
    Vec3 fixedTargetPosition{0};
    bool targetPositionFixed = false;
    bool arrowsVisible = true;
    std::vector<Ref<GameObject>> arrows;  // from the beacon outwards

    void SetTarget(Transform* newTarget);
    void ToggleArrows(bool isVisible);
    void DisableBeacon() { ToggleArrows(false); }
    void ClearArrows();
    // Arrows wanted at a distance d (m) from the aim point.
    int ArrowCountFor(float distance) const;

    void LateUpdate() override;
    void Inspect(PropertyVisitor& v) override;

private:
    Vec3 ArrowPosition(const Vec3& from, const Vec3& dir, size_t i) const;
    void AddArrow(const Vec3& from, const Vec3& dir);
    // What the trail was last laid out from, and each arrow's transform version right
    // after: while none of it changed, the arrows already stand where they would be put.
    struct Layout {
        Vec3 from{0}, to{0}, turn{0};
        float offset = 0, spacing = 0, height = 0;
        bool operator==(const Layout& o) const;
    };
    Layout Current(const Vec3& from) const;
    Layout laidOut_;
    std::vector<uint64_t> arrowVersions_;
};

}  // namespace sky
