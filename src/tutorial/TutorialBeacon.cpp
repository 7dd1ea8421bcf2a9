/*
 * Lays a trail of arrows from this object towards a fixed point near the target. SetTarget records
 * the point and drops the old trail; LateUpdate then adds or removes arrows to fit the distance
 * and places and turns them. It remembers the inputs of the last layout and the arrows' transform
 * versions, and skips the placing while neither has changed.
 */
#include "tutorial/TutorialBeacon.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SameBits.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspect.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace sky {

void TutorialBeacon::SetTarget(Transform* newTarget) {
    if (!newTarget) {
        Log::Error("TutorialBeacon: Попытка установить null как цель.");
        return;
    }
    // Setting the same target again keeps the trail while the target is within 0.01 of where it
    // was recorded, the height offset being cancelled out.
    const Transform* current = target.Get();
    if (current == newTarget && glm::length(current->position() - fixedTargetPosition +
                                            Vec3(0, std::clamp(targetHeightOffset, -10.0f, 10.0f), 0)) <= 0.01f)
        return;
    target = Ref<Transform>(newTarget);
    // A snapshot: the trail does not follow a target that moves later until SetTarget is called
    // again. The height offset is limited to 10 either way, so 15 acts as 10.
    fixedTargetPosition = newTarget->position() + Vec3(0, std::clamp(targetHeightOffset, -10.0f, 10.0f), 0);
    targetPositionFixed = true;
    ClearArrows();
}

void TutorialBeacon::ToggleArrows(bool isVisible) {
    // Hidden arrows are kept, not destroyed, and LateUpdate leaves them as they are until they are
    // shown again.
    arrowsVisible = isVisible;
    for (auto& a : arrows)
        if (GameObject* g = a.Get()) g->SetActive(isVisible);
}

void TutorialBeacon::ClearArrows() {
    for (auto& a : arrows)
        if (GameObject* g = a.Get()) world().Destroy(g);
    arrows.clear();
}

int TutorialBeacon::ArrowCountFor(float d) const {
    if (arrowSpacing <= 0) return 0;
    // Stops the trail one unit short of the target. With distance 10, first arrow at 1 and spacing
    // 2, along is 8 and the count is 5, at 1, 3, 5, 7 and 9. At distance 1.5 along is -0.5, which
    // gives 0.
    const float along = std::max(d - 1.0f, 0.0f) - initialArrowOffset;
    return std::max(0, static_cast<int>(std::floor(along / arrowSpacing)) + 1);
}

Vec3 TutorialBeacon::ArrowPosition(const Vec3& from, const Vec3& dir, size_t i) const {
    return from + dir * (initialArrowOffset + arrowSpacing * static_cast<float>(i)) + Vec3(0, arrowHeight, 0);
}

void TutorialBeacon::AddArrow(const Vec3& from, const Vec3& dir) {
    GameObject* arrow = world().Instantiate(arrowPrefab, &gameObject());
    if (!arrow) return;
    // The current size is the new arrow's index, so it must be read before the arrow is added to
    // the list.
    arrow->transform().SetPosition(ArrowPosition(from, dir, arrows.size()));
    const auto renderers = arrow->GetComponentsInChildren<MeshRenderer>(true);
    if (renderers.empty()) Log::Error("TutorialBeacon: У стрелки отсутствует компонент Renderer.");
    for (MeshRenderer* r : renderers) r->material()->SetColor(arrowColor);
    arrows.emplace_back(arrow);
}

void TutorialBeacon::LateUpdate() {
    if (!target || !arrowsVisible) return;
    // Arrows someone else destroyed leave the trail.
    arrows.erase(std::remove_if(arrows.begin(), arrows.end(), [](const Ref<GameObject>& a) { return !a; }),
                 arrows.end());
    const Vec3 from = transform().position();
    const Vec3 to = fixedTargetPosition;
    const float d = glm::length(to - from);
    // Standing on the target gives a zero direction instead of a division by zero.
    const Vec3 dir = d > 0.00001f ? (to - from) / d : Vec3(0);
    const size_t wanted = static_cast<size_t>(ArrowCountFor(d));
    if (!arrowPrefab) return;
    while (arrows.size() < wanted) AddArrow(from, dir);
    while (arrows.size() > wanted) {
        if (GameObject* g = arrows.back().Get()) world().Destroy(g);
        arrows.pop_back();
    }
    const Layout layout = Current(from);
    // The versions catch arrows moved from outside although the inputs are the same; a different
    // count also forces a new layout.
    if (layout == laidOut_ && arrowVersions_.size() == arrows.size()) {
        bool moved = false;
        for (size_t i = 0; i < arrows.size() && !moved; ++i)
            moved = arrows[i]->transform().version() != arrowVersions_[i];
        if (!moved) return;
    }
    const Quat turn = math::Euler(arrowRotation);
    arrowVersions_.resize(arrows.size());
    for (size_t i = 0; i < arrows.size(); ++i) {
        GameObject* g = arrows[i].Get();
        const Vec3 at = ArrowPosition(from, dir, i);
        // Arrows face the next one along the trail, and the last faces the target point itself.
        // That point lacks arrowHeight, so a raised last arrow tips down towards it.
        const Vec3 next = i + 1 < arrows.size() ? ArrowPosition(from, dir, i + 1) : to;
        const Vec3 look = next - at;
        g->transform().SetPosition(at);
        const Quat facing = glm::length(look) > 0.00001f ? math::LookRotation(look) : g->transform().rotation();
        // Multiplied on the right, so arrowRotation turns the arrow about its own axes after it
        // faces along the trail.
        g->transform().SetRotation(facing * turn);
    }
    // Versions only after every arrow is placed: none hangs below another.
    for (size_t i = 0; i < arrows.size(); ++i) arrowVersions_[i] = arrows[i]->transform().version();
    laidOut_ = layout;
}

bool TutorialBeacon::Layout::operator==(const Layout& o) const {
    return SameBits(from, o.from) && SameBits(to, o.to) && SameBits(turn, o.turn) && SameBits(offset, o.offset) &&
           SameBits(spacing, o.spacing) && SameBits(height, o.height);
}

// Gathers the inputs that decide where arrows stand and face. A new setting that affects placement
// must be added here and to operator==, or changing it would leave the old trail standing.
TutorialBeacon::Layout TutorialBeacon::Current(const Vec3& from) const {
    return {from, fixedTargetPosition, arrowRotation, initialArrowOffset, arrowSpacing, arrowHeight};
}

void TutorialBeacon::Inspect(PropertyVisitor& v) {
    v("arrows", static_cast<int>(arrows.size()));
    v("arrowsVisible", arrowsVisible);
    v("targetPositionFixed", targetPositionFixed);
}

}  // namespace sky
