#pragma once
// Marks one skyscraper of a location: the name a win zone reports for it, its bottom
// and top heights, and the player's presence at it, which it reports to the height
// progress bar.
#include <string>

#include "core/SkyscraperPresence.h"
#include "platform/core/Component.h"

namespace sky {
class SkyscraperController : public Component {
public:
    std::string skyscraperName;
    Ref<Transform> bottomPoint;
    Ref<Transform> topPoint;
    bool playerInRange = false;
    const std::string& SkyscraperName() const { return skyscraperName; }
    float BottomHeight() const { return presence::BottomHeight(*this); }
    float TopHeight() const { return presence::TopHeight(*this); }
    bool PlayerInRange() const { return playerInRange; }
    void OnTriggerEnter(Collider& other) override { presence::Enter(*this, other); }
    void OnTriggerExit(Collider& other) override { presence::Exit(*this, other); }
    void FixedUpdate() override { presence::Check(*this); }
};
}  // namespace sky
