/*
 * Picks a win zone's roof, climbs to it and steers into the zone until it pays out or the attempt
 * is given up. FindRoofs lists the zones once, Choose picks among them, and Act drives the Climber
 * towards the chosen one over many frames. target_ points into roofs_, so that vector must not
 * grow or be cleared while a target is set; OnRelaunch resets both together.
 */
#include "app/autoplay/steps/ClimbStep.h"

#include <algorithm>
#include <cmath>

#include "app/autoplay/Pilot.h"
#include "core/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "player/PlayerController.h"
#include "progression/WinController.h"

namespace sky {
namespace {
constexpr double kSkipSeconds = 90;
}  // namespace

void ClimbStep::FindRoofs(PlayContext& c) {
    if (searched_) return;
    searched_ = true;
    for (WinController* z : c.world.FindObjectsOfType<WinController>()) {
        auto* box = z->GetComponent<BoxCollider>();
        if (!box) continue;
        Roof r;
        r.zone = Ref<WinController>(z);
        const Vec3 at = z->transform().position() + box->center;
        r.centre = Vec3(at.x, at.y - box->size.y * 0.5f, at.z);
        // The zone covers the roof but for half a metre at each edge.
        r.half = Vec2(box->size.x * 0.5f + 0.5f, box->size.z * 0.5f + 0.5f);
        roofs_.push_back(r);
    }
}

ClimbStep::Roof* ClimbStep::Choose(PlayContext& c) {
    FindRoofs(c);
    const Vec3 p = Climber::PlayerPosition();
    const float reach = Climber::Reach() - reachMargin;
    // The first pass looks for a roof not yet won. If there is none but some are in reach, the won
    // marks are cleared and the second pass chooses among them all.
    for (int round = 0; round < 2; ++round) {
        Roof* best = nullptr;
        float bestDistance = 0;
        bool anyInReach = false;
        for (Roof& r : roofs_) {
            // Roofs too high or still being skipped do not count as in reach, so they neither get
            // chosen nor hold up a new round.
            if (!r.zone || r.centre.y - p.y > reach || c.seconds < r.skipUntil) continue;
            anyInReach = true;
            if (r.won) continue;
            float d = 0;
            Climber::NearestOnFootprint(Climber::Roof{r.centre, r.half}, p, d);
            if (!best || d < bestDistance) {
                best = &r;
                bestDistance = d;
            }
        }
        if (best || !anyInReach) return best;
        // Every building in reach has paid out: the next round climbs them again.
        for (Roof& r : roofs_) r.won = false;
    }
    return nullptr;
}

bool ClimbStep::Wants(PlayContext& c) {
    if (c.dialog) return false;
    // A target under way is kept without choosing again, so a nearer roof does not divert the
    // climb.
    if (target_ && target_->zone) return true;
    return Choose(c) != nullptr;
}

void ClimbStep::Start(Roof* roof, PlayContext& c) {
    target_ = roof;
    if (roof) climber_.Start(Climber::Roof{roof->centre, roof->half});
    startedAt_ = c.seconds;
    const GameManager* gm = GameManager::Instance();
    // Act compares against this count to notice a payout during this attempt.
    winsAtStart_ = gm ? gm->Wins : 0;
}

void ClimbStep::Act(PlayContext& c) {
    if (!target_ || !target_->zone) Start(Choose(c), c);
    if (!target_) return;
    Roof& roof = *target_;
    const GameManager* gm = GameManager::Instance();
    if (gm && gm->Wins != winsAtStart_ && roof.zone->adInProgress) {
        roof.won = true;  // the zone paid: the offer that follows is the dialog step's
        target_ = nullptr;
        c.pilot.Halt();
        return;
    }
    // A failed roof is left out for 90 seconds: given up at second 100, it can be chosen again
    // from 190. The next Act picks another target.
    if (c.seconds - startedAt_ > giveUpSeconds || climber_.failedSeries() >= maxSeries) {
        roof.skipUntil = c.seconds + kSkipSeconds;
        target_ = nullptr;
        c.pilot.Halt();
        return;
    }
    if (climber_.Step(c) == Climber::State::OnRoof) c.pilot.Steer(c.world, roof.centre, false);
}

void ClimbStep::Yield(PlayContext& c) { c.pilot.Halt(); }

void ClimbStep::OnRelaunch() {
    roofs_.clear();
    searched_ = false;
    target_ = nullptr;
}

}  // namespace sky
