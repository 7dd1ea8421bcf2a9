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

constexpr float kFirstJumpMetres = 3;
constexpr float kWallReach = 1.3f;  // metres from the wall where a series starts
constexpr double kSkipSeconds = 90;

Vec3 PlayerPosition(World&) {
    PlayerController* p = PlayerController::Instance();
    return p ? p->transform().position() : Vec3(0);
}

// The point of the footprint rectangle nearest to p, and p's distance to it.
Vec3 NearestOnFootprint(const Vec3& centre, const Vec2& half, const Vec3& p, float& distance) {
    const Vec3 q(std::clamp(p.x, centre.x - half.x, centre.x + half.x), p.y,
                 std::clamp(p.z, centre.z - half.y, centre.z + half.y));
    distance = glm::length(Vec2(p.x - q.x, p.z - q.z));
    return q;
}

}  // namespace

float ClimbStep::Reach() {
    const GameManager* gm = GameManager::Instance();
    if (!gm) return 0;
    return kFirstJumpMetres + static_cast<float>(std::max(0, gm->MaxJumpCount - 1)) * gm->MaxJumpHeight / 100.0f;
}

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
    const Vec3 p = PlayerPosition(c.world);
    const float reach = Reach() - reachMargin;
    for (int round = 0; round < 2; ++round) {
        Roof* best = nullptr;
        float bestDistance = 0;
        bool anyInReach = false;
        for (Roof& r : roofs_) {
            if (!r.zone || r.centre.y - p.y > reach || c.seconds < r.skipUntil) continue;
            anyInReach = true;
            if (r.won) continue;
            float d = 0;
            NearestOnFootprint(r.centre, r.half, p, d);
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
    if (target_ && target_->zone) return true;
    return Choose(c) != nullptr;
}

void ClimbStep::Start(Roof* roof, PlayContext& c) {
    target_ = roof;
    phase_ = Phase::Approach;
    walk_.Reset();
    startedAt_ = c.seconds;
    series_ = 0;
    airborne_ = false;
    const GameManager* gm = GameManager::Instance();
    winsAtStart_ = gm ? gm->Wins : 0;
}

void ClimbStep::JumpSeries(PlayContext& c, Roof& roof) {
    PlayerController* player = PlayerController::Instance();
    const GameManager* gm = GameManager::Instance();
    if (!player || !gm) return;
    // Press into the wall the whole way up: above the roof's edge this carries the player onto it.
    c.pilot.Steer(c.world, roof.centre, false);
    const float y = player->transform().position().y;
    const bool grounded = player->IsGrounded();
    if (grounded && airborne_) {
        airborne_ = false;
        if (y > roof.centre.y - 0.5f) {
            phase_ = Phase::OnRoof;
            return;
        }
        ++series_;  // back on the street: the series fell short
    }
    if (c.frame - lastJumpFrame_ < 3) return;
    const bool first = grounded && player->JumpCount() == 0;
    const bool next = !grounded && player->VelocityY() < 0.5f && player->JumpCount() < gm->MaxJumpCount &&
                      y < roof.centre.y + 0.5f;
    if (first || next) {
        c.pilot.Jump();
        lastJumpFrame_ = c.frame;
        airborne_ = true;
    }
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
    if (c.seconds - startedAt_ > giveUpSeconds || series_ >= maxSeries) {
        roof.skipUntil = c.seconds + kSkipSeconds;
        target_ = nullptr;
        c.pilot.Halt();
        return;
    }
    const Vec3 p = PlayerPosition(c.world);
    float distance = 0;
    const Vec3 wall = NearestOnFootprint(roof.centre, roof.half, p, distance);
    switch (phase_) {
        case Phase::Approach:
            if (distance <= kWallReach) {
                phase_ = Phase::Jump;
                airborne_ = false;
                break;
            }
            walk_.Towards(c, wall + glm::normalize(Vec3(p.x - wall.x, 0, p.z - wall.z) + Vec3(1e-4f, 0, 0)) * 0.8f,
                          0.3f);
            break;
        case Phase::Jump:
            if (distance > kWallReach * 2.5f && PlayerController::Instance() &&
                PlayerController::Instance()->IsGrounded()) {
                phase_ = Phase::Approach;  // pushed away from the wall
                walk_.Reset();
                break;
            }
            JumpSeries(c, roof);
            break;
        case Phase::OnRoof:
            if (p.y < roof.centre.y - 1.0f) {
                phase_ = Phase::Approach;  // fell off
                walk_.Reset();
                break;
            }
            c.pilot.Steer(c.world, roof.centre, false);
            break;
    }
}

void ClimbStep::Yield(PlayContext& c) { c.pilot.Halt(); }

void ClimbStep::OnRelaunch() {
    roofs_.clear();
    searched_ = false;
    target_ = nullptr;
}

}  // namespace sky
