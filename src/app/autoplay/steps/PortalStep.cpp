#include "app/autoplay/steps/PortalStep.h"

#include "app/autoplay/Pilot.h"
#include "core/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "progression/PortalController.h"

namespace sky {
PortalController* PortalStep::OpenPortal(PlayContext& c) {
    if (!searched_) {
        searched_ = true;
        for (PortalController* p : c.world.FindObjectsOfType<PortalController>()) portals_.emplace_back(p);
    }
    // The sign shows the price: a portal left open with fewer wins would only turn the player away.
    const GameManager* gm = GameManager::Instance();
    for (const Ref<PortalController>& p : portals_)
        if (p && p->state() == PortalController::State::Open && gm && gm->Wins >= p->Price()) return p.Get();
    return nullptr;
}

bool PortalStep::Wants(PlayContext& c) { return !c.dialog && !errand_.resting(c.seconds) && OpenPortal(c) != nullptr; }

void PortalStep::Act(PlayContext& c) {
    PortalController* portal = OpenPortal(c);
    if (target_.Get() != portal) {
        target_ = Ref<PortalController>(portal);
        errand_.Restart();
    }
    // Through the middle of the gate: its trigger reaches a little in front of the plane.
    if (!errand_.Go(c, portal->transform().position() + portal->transform().forward() * 1.0f, 0.2f)) target_ = {};
}

void PortalStep::OnRelaunch() {
    portals_.clear();
    searched_ = false;
    target_ = {};
    errand_.Forget();
}

}  // namespace sky
