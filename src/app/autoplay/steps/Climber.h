#pragma once
#include "app/autoplay/steps/Walk.h"
#include "platform/core/Math.h"

namespace sky {

struct PlayContext;

// Up one building as a player climbs it: walk to the nearest point of its wall, jump a
// series up it (the next jump at the top of the last, pressing into the wall, which
// carries the player over the edge) and stand on the roof. Steps that want a roof
// (a win zone, the finale's tower, the boss's arena) share it.
class Climber {
public:
    struct Roof {
        Vec3 centre{0};  // of the roof's top face
        Vec2 half{0};    // half the footprint, metres
        // Above 0: climbed this many metres from a corner, never up the middle of a face
        // (where the boss's tower has its balconies).
        float cornerInset = 0;
    };
    enum class State { Climbing, OnRoof, FellShort };

    // Metres a full series rises now.
    static float Reach();
    // The point of the roof's footprint nearest to p, and p's horizontal distance to it.
    static Vec3 NearestOnFootprint(const Roof& roof, const Vec3& p, float& distance);
    // Where on the wall a series starts: the nearest point, or near the nearest corner.
    static Vec3 WallFoot(const Roof& roof, const Vec3& p, float& distance);
    static Vec3 PlayerPosition();

    // A new climb.
    void Start(const Roof& roof);
    // One frame of it: Climbing while on the way, OnRoof once standing on it (the
    // caller says where to go there), FellShort in the frame a series landed back below.
    State Step(PlayContext& c);
    int failedSeries() const { return series_; }
    const Roof& roof() const { return roof_; }

private:
    enum class Phase { Approach, Jump, OnRoof };
    bool JumpSeries(PlayContext& c);
    Vec3 PressPoint(const Vec3& wall) const;

    Roof roof_;
    Vec3 pressAt_{0};
    Phase phase_ = Phase::Approach;
    Walk walk_;
    int series_ = 0;
    int64_t lastJumpFrame_ = -100;
    bool airborne_ = false;
};

}  // namespace sky
