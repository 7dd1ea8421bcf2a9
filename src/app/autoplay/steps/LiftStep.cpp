/*
 * Takes the player up by lift as a small state machine: Board walks to the deck's trigger, Ride
 * stands still until the lift has stopped at its target, and StepOff walks into the rooftop zone.
 * Wants looks the lift and zone up once per launch, and Act relies on that lookup having
 * succeeded. A trip ends when the win count changes or its time runs out.
 */
#include "app/autoplay/steps/LiftStep.h"

#include "app/autoplay/Pilot.h"
#include "core/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "progression/LiftMove.h"
#include "progression/WinController.h"

namespace sky {
namespace {
// Seconds to wait after a trip that ran out of time; a trip that changed the wins sets no such
// wait.
constexpr double kRetryAfter = 60;
}  // namespace

bool LiftStep::Find(PlayContext& c) {
    if (!searched_) {
        searched_ = true;
        LiftMove* lift = c.world.FindObjectOfType<LiftMove>();
        lift_ = Ref<LiftMove>(lift);
        float best = 0;
        if (lift)
            for (WinController* z : c.world.FindObjectsOfType<WinController>()) {
                const float d = glm::length(z->transform().position() - lift->targetPosition);
                // The first zone is taken whatever its distance, since best still holds 0 then.
                if (!roof_ || d < best) {
                    roof_ = Ref<WinController>(z);
                    best = d;
                }
            }
    }
    return lift_ && roof_ && lift_->triggerCollider;
}

bool LiftStep::Wants(PlayContext& c) { return !c.dialog && c.seconds >= giveUpUntil_ && Find(c); }

void LiftStep::Act(PlayContext& c) {
    const GameManager* gm = GameManager::Instance();
    if (startedAt_ < 0) {
        startedAt_ = c.seconds;
        phase_ = Phase::Board;
        walk_.Reset();
        winsAtStart_ = gm ? gm->Wins : 0;
    }
    const bool won = gm && gm->Wins != winsAtStart_;
    if (won || c.seconds - startedAt_ > giveUpSeconds) {
        // Paid out (the offer that follows is the dialog step's), or it did not work: later.
        if (!won) giveUpUntil_ = c.seconds + kRetryAfter;
        // Makes the next Act a new trip, from Board and with a fresh win count.
        startedAt_ = -1;
        c.pilot.Halt();
        return;
    }
    LiftMove& lift = *lift_;
    switch (phase_) {
        case Phase::Board:
            if (lift.hasPlayerAboard()) {
                c.pilot.Halt();
                phase_ = Phase::Ride;
                break;
            }
            walk_.Towards(c, lift.triggerCollider->bounds().center, 0.2f, false);
            break;
        case Phase::Ride:
            c.pilot.Halt();
            if (!lift.hasPlayerAboard()) {
                phase_ = Phase::Board;  // slipped off on the way
                walk_.Reset();
            } else if (!lift.isMoving && glm::length(lift.transform().position() - lift.targetPosition) < 0.5f) {
                // Standing still is not enough: a lift stopped 0.5 or more from its target keeps
                // the player waiting aboard.
                phase_ = Phase::StepOff;
                walk_.Reset();
            }
            break;
        case Phase::StepOff:
            walk_.Towards(c, roof_->transform().position(), 0.2f, false);
            break;
    }
}

// phase_ and winsAtStart_ need no reset, because a negative startedAt_ makes Act set them again.
void LiftStep::OnRelaunch() {
    lift_ = {};
    roof_ = {};
    searched_ = false;
    startedAt_ = -1;
    giveUpUntil_ = 0;
}

}  // namespace sky
