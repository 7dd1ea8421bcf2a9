/*
 * Finds the boss and its arena once, gets the player up the tower and then steers the fight on the
 * roof. Wants runs Find and must come before Act, which relies on the boss and the two roofs it
 * sets. Off the arena Act leaves the way up to the RoofTrip; on it, Fight picks one target per
 * frame from the boss, the grenades and the bomb marks that Look caches. OnRelaunch drops the
 * references so that the next Wants searches again.
 */
#include "app/autoplay/steps/BossStep.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "app/autoplay/Pilot.h"
#include "bots/BotHealth.h"
#include "bots/FlyingBotBehavior.h"
#include "hazards/GrenadeController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"

namespace sky {
namespace {
constexpr int64_t kLookFrames = 10;

bool NamedBoss(const std::string& name) {
    std::string lower = name;
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return lower.find("boss") != std::string::npos;
}

// Distance over the ground; height is ignored.
float Flat(const Vec3& a, const Vec3& b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }
}  // namespace

void BossStep::Find(PlayContext& c) {
    if (searched_) return;
    searched_ = true;
    for (FlyingBotBehavior* b : c.world.FindObjectsOfType<FlyingBotBehavior>())
        if (NamedBoss(b->gameObject().name)) {
            boss_ = Ref<FlyingBotBehavior>(b);
            health_ = Ref<BotHealth>(b->GetComponent<BotHealth>());
            break;
        }
    GameObject* zone = c.world.FindWithTag("FlyingZone");
    auto* box = zone ? zone->GetComponent<BoxCollider>() : nullptr;
    if (!boss_ || !box) {
        // Without both a boss and a zone box, clearing the boss keeps Alive false, so the step
        // declines until a relaunch.
        boss_ = {};
        return;
    }
    const Vec3 at = zone->transform().position() + box->center;
    // The volume's lower face is the fighting floor: a box centred at height 30 and 20 tall puts
    // it at 20.
    arena_.centre = Vec3(at.x, at.y - box->size.y * 0.5f, at.z);
    arena_.half = Vec2(box->size.x * 0.5f, box->size.z * 0.5f);
    // Stands in when no building below matches.
    tower_ = arena_;
    // The tower is the building whose top carries the flight volume.
    if (GameObject* buildings = c.world.Find("City/Buildings", true))
        for (GameObject* b : buildings->children()) {
            GameObject* body = b->FindChild("Body");
            auto* r = body ? body->GetComponent<MeshRenderer>() : nullptr;
            if (!r) continue;
            const Bounds bb = r->bounds();
            // A match has its top within 1.5 metres of the arena floor and the zone's centre
            // inside its footprint.
            if (std::fabs(bb.max().y - arena_.centre.y) < 1.5f && bb.min().x <= at.x && at.x <= bb.max().x &&
                bb.min().z <= at.z && at.z <= bb.max().z) {
                tower_.centre = Vec3(bb.center.x, bb.max().y, bb.center.z);
                tower_.half = Vec2(bb.size().x * 0.5f, bb.size().z * 0.5f);
            }
        }
    // Its balconies stand out from the middle of a face: up a corner instead.
    tower_.cornerInset = 1.5f;
}

bool BossStep::Alive() const { return boss_ && health_ && health_->IsAlive(); }

bool BossStep::OnArena() const {
    const Vec3 p = Climber::PlayerPosition();
    // `half` is a Vec2, so its y is the extent along z. With the floor at 20, heights between 19
    // and 26 count, which keeps a jumping player on the arena.
    return std::fabs(p.x - arena_.centre.x) <= arena_.half.x && std::fabs(p.z - arena_.centre.z) <= arena_.half.y &&
           p.y > arena_.centre.y - 1.0f && p.y < arena_.centre.y + 6.0f;
}

bool BossStep::Wants(PlayContext& c) {
    Find(c);
    if (c.dialog || !Alive()) return false;
    return OnArena() || trip.Wants(c, tower_);
}

Vec3 BossStep::Inside(Vec3 p) const {
    // With the centre at 0, a half width of 10 and a margin of 3, x stays within -7 and 7. Each
    // half extent must be at least edgeMargin, since std::clamp needs its low bound not above the
    // high one.
    p.x = std::clamp(p.x, arena_.centre.x - arena_.half.x + edgeMargin, arena_.centre.x + arena_.half.x - edgeMargin);
    p.z = std::clamp(p.z, arena_.centre.z - arena_.half.y + edgeMargin, arena_.centre.z + arena_.half.y - edgeMargin);
    return p;
}

// The grenades and the bombs' marks on the roof, looked for a few times a second (a look
// at the whole scene every frame would cost more than the frame; a player's eyes are slower).
void BossStep::Look(PlayContext& c) {
    // A negative lookedAt_ means no look yet, so the first call goes through; after a look at
    // frame 100 the next is at 110.
    if (c.frame - lookedAt_ < kLookFrames && lookedAt_ >= 0) return;
    lookedAt_ = c.frame;
    grenades_.clear();
    marks_.clear();
    c.world.ForEachObject([this](GameObject& g) {
        if (g.name == "BombMarker") marks_.emplace_back(&g);
        if (auto* grenade = g.GetComponent<GrenadeController>()) grenades_.emplace_back(grenade);
    });
}

void BossStep::Fight(PlayContext& c) {
    Look(c);
    const Vec3 me = Climber::PlayerPosition();
    // The nearest grenade still lying there, else the boss itself (it lands to rest).
    Vec3 target = boss_->transform().position();
    float best = 1e9f;
    for (const Ref<GrenadeController>& g : grenades_) {
        // The list can be up to nine frames old, so a grenade that has gone, flown or exploded
        // since the look is passed over here.
        if (!g || g->hasBeenThrown || g->hasExploded) continue;
        const float d = Flat(g->transform().position(), me);
        if (d < best) {
            best = d;
            target = g->transform().position();
        }
    }
    // Off the marks where bombs are about to fall.
    Vec3 away(0);
    for (const Ref<GameObject>& mark : marks_) {
        if (!mark || !mark->activeInHierarchy()) continue;
        const Vec3 m = mark->transform().position();
        const float d = Flat(m, me);
        // Each near mark pushes away from itself, and the pushes add up. The small x offset gives
        // a direction even when the player stands exactly on the mark.
        if (d < bombClearance) away += (Vec3(me.x - m.x, 0, me.z - m.z) + Vec3(1e-3f, 0, 0)) * (bombClearance - d);
    }
    // Avoiding bombs outranks the grenade or boss chosen above. The point six metres away may lie
    // past the edge, so Inside pulls it back.
    if (glm::length(away) > 1e-3f) target = me + glm::normalize(away) * 6.0f;
    walk_.Towards(c, Inside(target), 0.3f);
}

void BossStep::Act(PlayContext& c) {
    if (OnArena()) {
        trip.Stop();
        Fight(c);
        return;
    }
    if (!trip.climbing()) walk_.Reset();
    // The tower's roof can be reached outside the arena's bounds; walking to the arena's middle
    // lets OnArena take over.
    if (trip.Climb(c, tower_) == RoofTrip::Result::OnRoof) walk_.Towards(c, Inside(arena_.centre), 0.3f);
}

void BossStep::Yield(PlayContext& c) {
    c.pilot.Halt();
    trip.Stop();
}

void BossStep::OnRelaunch() {
    boss_ = {};
    health_ = {};
    grenades_.clear();
    marks_.clear();
    lookedAt_ = -1;
    searched_ = false;
    trip.Forget();
}

}  // namespace sky
