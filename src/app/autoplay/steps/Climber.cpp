/*
 * Brings the player from the street onto a roof by a small state machine that Step advances once
 * per frame. Approach walks to the foot of the wall, Jump chains jumps while pressing into it, and
 * OnRoof holds until the player drops off. Start must set the roof first; WallFoot and PressPoint
 * then decide where to stand and which way to push, at a corner when cornerInset is positive.
 */
#include "app/autoplay/steps/Climber.h"

#include <algorithm>
#include <cmath>

#include "app/autoplay/Pilot.h"
#include "app/autoplay/PolicyStep.h"
#include "core/GameManager.h"
#include "player/PlayerController.h"

namespace sky {
namespace {
constexpr float kFirstJumpMetres = 3;
constexpr float kWallReach = 1.3f;  // metres from the wall where a series starts
}  // namespace

float Climber::Reach() {
    const GameManager* gm = GameManager::Instance();
    if (!gm) return 0;
    // The first jump counts as 3 metres and each further one adds MaxJumpHeight hundredths of a
    // metre: 4 jumps at 200 give 3 + 3 * 2 = 9.
    return kFirstJumpMetres + static_cast<float>(std::max(0, gm->MaxJumpCount - 1)) * gm->MaxJumpHeight / 100.0f;
}

Vec3 Climber::NearestOnFootprint(const Roof& roof, const Vec3& p, float& distance) {
    // Clamping gives the closest point of the footprint; for a player already inside, it is the
    // player's own spot and the distance is 0.
    const Vec3 q(std::clamp(p.x, roof.centre.x - roof.half.x, roof.centre.x + roof.half.x), p.y,
                 std::clamp(p.z, roof.centre.z - roof.half.y, roof.centre.z + roof.half.y));
    distance = glm::length(Vec2(p.x - q.x, p.z - q.z));
    return q;
}

Vec3 Climber::WallFoot(const Roof& roof, const Vec3& p, float& distance) {
    Vec3 q = NearestOnFootprint(roof, p, distance);
    if (roof.cornerInset <= 0 || distance <= 0) return q;
    const float sx = p.x < roof.centre.x ? -1.0f : 1.0f, sz = p.z < roof.centre.z ? -1.0f : 1.0f;
    // On a face across z the point slides along x, otherwise along z, towards the corner on the
    // player's side. With a half width of 10 and an inset of 1.5 it lies 8.5 from the middle. The
    // distance is then measured anew, as Step compares it with kWallReach.
    if (std::fabs(q.z - roof.centre.z) >= roof.half.y - 1e-3f)
        q.x = roof.centre.x + sx * std::max(0.0f, roof.half.x - roof.cornerInset);
    else
        q.z = roof.centre.z + sz * std::max(0.0f, roof.half.y - roof.cornerInset);
    distance = glm::length(Vec2(p.x - q.x, p.z - q.z));
    return q;
}

Vec3 Climber::PlayerPosition() {
    PlayerController* p = PlayerController::Instance();
    return p ? p->transform().position() : Vec3(0);
}

// Towards the roof's middle; from a corner straight in, so the climb stays by the corner.
Vec3 Climber::PressPoint(const Vec3& wall) const {
    if (roof_.cornerInset <= 0) return roof_.centre;
    Vec3 in(0);
    if (std::fabs(wall.z - roof_.centre.z) >= roof_.half.y - 1e-3f)
        in.z = wall.z < roof_.centre.z ? 1.0f : -1.0f;
    else
        in.x = wall.x < roof_.centre.x ? 1.0f : -1.0f;
    return Vec3(wall.x, roof_.centre.y, wall.z) + in * std::min(roof_.half.x, roof_.half.y);
}

void Climber::Start(const Roof& roof) {
    roof_ = roof;
    pressAt_ = roof.centre;
    phase_ = Phase::Approach;
    walk_.Reset();
    series_ = 0;
    airborne_ = false;
}

// True in the frame a series lands back below the roof.
bool Climber::JumpSeries(PlayContext& c) {
    PlayerController* player = PlayerController::Instance();
    const GameManager* gm = GameManager::Instance();
    if (!player || !gm) return false;
    // Press into the wall the whole way up: above the roof's edge this carries the player onto it.
    c.pilot.Steer(c.world, pressAt_, false);
    const float y = player->transform().position().y;
    const bool grounded = player->IsGrounded();
    // airborne_ is set by a jump, so standing on the ground before the first one is not taken for
    // a landing.
    if (grounded && airborne_) {
        airborne_ = false;
        if (y > roof_.centre.y - 0.5f) {
            phase_ = Phase::OnRoof;
            return false;
        }
        ++series_;  // back on the street: the series fell short
        return true;
    }
    // At least three frames lie between jumps: after one at frame 100, the next can come at 103.
    if (c.frame - lastJumpFrame_ < 3) return false;
    const bool first = grounded && player->JumpCount() == 0;
    // The next jump waits until the rise is almost spent, so the height of the last one is used up
    // first. Half a metre above the roof no more are needed.
    const bool next = !grounded && player->VelocityY() < 0.5f && player->JumpCount() < gm->MaxJumpCount &&
                      y < roof_.centre.y + 0.5f;
    if (first || next) {
        c.pilot.Jump();
        lastJumpFrame_ = c.frame;
        airborne_ = true;
    }
    return false;
}

Climber::State Climber::Step(PlayContext& c) {
    const Vec3 p = PlayerPosition();
    float distance = 0;
    const Vec3 wall = WallFoot(roof_, p, distance);
    switch (phase_) {
        case Phase::Approach:
            if (distance <= kWallReach) {
                phase_ = Phase::Jump;
                airborne_ = false;
                pressAt_ = PressPoint(wall);
                break;
            }
            // The goal is 0.8 metres out from the wall, inside the 1.3 of kWallReach, so arriving
            // there starts the jumps.
            walk_.Towards(c, wall + glm::normalize(Vec3(p.x - wall.x, 0, p.z - wall.z) + Vec3(1e-4f, 0, 0)) * 0.8f,
                          0.3f);
            break;
        case Phase::Jump:
            // The limit is 3.25 metres, wider than the 1.3 that starts the series, so small drifts
            // do not flip between the phases. A player in the air is left to finish.
            if (distance > kWallReach * 2.5f && PlayerController::Instance() &&
                PlayerController::Instance()->IsGrounded()) {
                phase_ = Phase::Approach;  // pushed away from the wall
                walk_.Reset();
                break;
            }
            // The phase stays Jump, so the next series starts from the same wall without a new
            // approach.
            if (JumpSeries(c)) return State::FellShort;
            break;
        case Phase::OnRoof:
            // Lower than the landing limit in JumpSeries: for a roof at 20, landing needs more
            // than 19.5, but only below 19 counts as fallen off.
            if (p.y < roof_.centre.y - 1.0f) {
                phase_ = Phase::Approach;  // fell off
                walk_.Reset();
                break;
            }
            return State::OnRoof;
    }
    // JumpSeries may have just changed the phase, so a landing is reported in the same frame.
    return phase_ == Phase::OnRoof ? State::OnRoof : State::Climbing;
}

}  // namespace sky
