#include "app/autoplay/steps/PortalStep.h"

#include "app/autoplay/Pilot.h"
#include "core/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "progression/PortalController.h"

namespace sky {
namespace {
constexpr double kGiveUpSeconds = 40;
constexpr double kRetryAfter = 60;
}  // namespace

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

bool PortalStep::Wants(PlayContext& c) { return !c.dialog && c.seconds >= giveUpUntil_ && OpenPortal(c) != nullptr; }

void PortalStep::Act(PlayContext& c) {
    PortalController* portal = OpenPortal(c);
    if (target_.Get() != portal) {
        target_ = Ref<PortalController>(portal);
        startedAt_ = c.seconds;
        walk_.Reset();
    }
    if (c.seconds - startedAt_ > kGiveUpSeconds) {
        giveUpUntil_ = c.seconds + kRetryAfter;
        target_ = {};
        c.pilot.Halt();
        return;
    }
    // Through the middle of the gate: its trigger reaches a little in front of the plane.
    walk_.Towards(c, portal->transform().position() + portal->transform().forward() * 1.0f, 0.2f);
}

void PortalStep::OnRelaunch() {
    portals_.clear();
    searched_ = false;
    target_ = {};
    giveUpUntil_ = 0;
}

}  // namespace sky
