#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace sky {

// Marks one skyscraper of a location: its name and its bottom and top heights, and
// whether the player is inside its trigger volume (kept honest every physics step by
// comparing the player's bounds with its own).
class SkyscraperController : public Component {
public:
    std::string skyscraperName;
    Ref<Transform> bottomPoint;
    Ref<Transform> topPoint;

    // ---- run-time state
    bool playerInRange = false;

    const std::string& SkyscraperName() const { return skyscraperName; }
    // World Y of bottomPoint, m; 0 without it.
    float BottomHeight() const;
    // World Y of topPoint plus half the height of this object's collider bounds (or of
    // its mesh without a collider), m; 0 without topPoint.
    float TopHeight() const;
    bool PlayerInRange() const { return playerInRange; }

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void FixedUpdate() override;
    void Inspect(PropertyVisitor& v) override;

private:
    void Leave();
    Ref<Collider> playerCollider_;
};

}  // namespace sky
