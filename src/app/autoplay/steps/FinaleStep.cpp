#include "app/autoplay/steps/FinaleStep.h"

#include "app/autoplay/Pilot.h"
#include "finale/PostLevelController.h"
#include "finale/PostLevelPowerAdjust.h"
#include "finale/PostLevelWinZone.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"

namespace sky {
namespace {
// Where on its swing a stop is a hard hit (power 0.8 or more): just below the middle,
// on the way up, as the slider's colour zone shows.
constexpr float kHardFrom = 0.44f, kHardTo = 0.5f;
}  // namespace

void FinaleStep::Find(PlayContext& c) {
    if (searched_) return;
    searched_ = true;
    finale_ = Ref<PostLevelController>(c.world.FindObjectOfType<PostLevelController>(true));
    PostLevelWinZone* zone = c.world.FindObjectOfType<PostLevelWinZone>();
    auto* box = zone ? zone->GetComponent<BoxCollider>() : nullptr;
    if (!box) return;
    zone_ = Ref<PostLevelWinZone>(zone);
    const Vec3 at = zone->transform().position() + box->center;
    // The zone covers the roof but for half a metre at each edge.
    roof_.centre = Vec3(at.x, at.y - box->size.y * 0.5f, at.z);
    roof_.half = Vec2(box->size.x * 0.5f + 0.5f, box->size.z * 0.5f + 0.5f);
}

bool FinaleStep::Running() const { return finale_ && finale_->gameObject().activeSelf(); }

bool FinaleStep::InReach() const {
    return zone_ && zone_->gameObject().activeInHierarchy() && trip.InReach(roof_);
}

bool FinaleStep::Wants(PlayContext& c) {
    Find(c);
    if (Running()) {
        // Its power panel; any other dialog is another step's.
        GameObject* panel = finale_->powerAdjustUI.Get();
        return !c.dialog || (panel && c.dialogPath.compare(0, panel->Path().size(), panel->Path()) == 0);
    }
    if (c.dialog) return false;
    if (!trip.climbing() && !InReach()) return false;
    return trip.Wants(c, roof_);
}

void FinaleStep::Play(PlayContext& c) {
    c.pilot.Halt();
    PostLevelPowerAdjust* slider = finale_->powerAdjust.Get();
    const bool swinging = finale_->isSlowingTime && slider && slider->isOscillating;
    if (!swinging) {
        encounter_ = false;
        tapped_ = false;
        return;
    }
    if (!encounter_) {
        encounter_ = true;
        aimHard_ = c.random.Chance(hardHitChance);
    }
    if (tapped_) return;  // the tap lands with the next frame
    GameObject* button = finale_->buttonObject.Get();
    if (!PlayContext::Shown(button)) return;
    const float v = slider->SliderValue();
    const bool now = aimHard_ ? (slider->direction > 0 && v > kHardFrom && v < kHardTo) : c.random.Chance(0.02f);
    if (!now || !c.Listed(button->Path())) return;
    if (c.pilot.Click(c.world, button->Path())) {
        ++taps_;
        tapped_ = true;
    }
}

void FinaleStep::Act(PlayContext& c) {
    if (Running()) {
        if (!wasRunning_) ++finales_;
        wasRunning_ = true;
        trip.Stop();
        Play(c);
        return;
    }
    wasRunning_ = false;
    // On the roof the zone is all of it: into its middle.
    if (trip.Climb(c, roof_) == RoofTrip::Result::OnRoof) c.pilot.Steer(c.world, roof_.centre, false);
}

void FinaleStep::Yield(PlayContext& c) {
    c.pilot.Halt();
    if (!Running()) trip.Stop();
}

void FinaleStep::OnRelaunch() {
    zone_ = {};
    finale_ = {};
    searched_ = false;
    trip.Forget();
    wasRunning_ = false;
    encounter_ = false;
    tapped_ = false;
}

}  // namespace sky
