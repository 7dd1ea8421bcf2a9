/*
 * Opens the luck wheel from the menu button, spins it and closes it, one click at a time. Wants
 * claims the turn for an open panel or a standing wish; Act presses the menu button while the
 * panel is closed and hands over to Answer once it is open. Both reach the wheel through the same
 * cached search, and patience paces the clicks.
 */
#include "app/autoplay/steps/WheelStep.h"

#include <string>

#include "app/autoplay/Pilot.h"
#include "bonuses/LuckSpinManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/ModalPanel.h"

namespace sky {
namespace {

std::string PathOf(const Ref<Button>& b) { return b ? b->gameObject().Path() : std::string(); }

}  // namespace

LuckSpinManager* WheelStep::Wheel(PlayContext& c) {
    if (!searched_) {
        searched_ = true;
        wheel_ = Ref<LuckSpinManager>(c.world.FindObjectOfType<LuckSpinManager>());
    }
    return wheel_.Get();
}

bool WheelStep::Wished(PlayContext& c, LuckSpinManager& wheel) {
    if (wheel.isCooldown || wheel.isSpinning || wheel.isAdPending) return false;
    // The wish is asked before the button is checked, so its interval runs on while the button is
    // hidden; a cooldown, spin or advertisement returns earlier and asks nothing.
    return wish_.Ask(c.seconds, c.random, spinChance, askEverySeconds) && wheel.mainMenuSpinButton &&
           PlayContext::Shown(&wheel.mainMenuSpinButton->gameObject());
}

bool WheelStep::Wants(PlayContext& c) {
    LuckSpinManager* wheel = Wheel(c);
    if (!wheel) return false;
    if (wheel->IsPanelOpen()) {
        // Its own panel; any other dialog over it is another step's.
        const std::string panel = wheel->spinCanvas ? wheel->spinCanvas->Path() : std::string();
        return !c.dialog || (!panel.empty() && c.dialogPath.compare(0, panel.size(), panel) == 0);
    }
    return !c.dialog && Wished(c, *wheel);
}

void WheelStep::Answer(PlayContext& c, LuckSpinManager& wheel) {
    // Stands still even when the checks below return early.
    c.pilot.Halt();
    // The advertisement and the turning wheel take their time; the reward lands when it stops.
    if (wheel.isAdPending || wheel.isSpinning) return;
    const uint64_t opening = c.dialog ? c.dialog->openSequence() : 0;
    // A new opening number permits one more spin; within the same opening the flag makes the next
    // click the exit.
    if (opening != opening_) {
        opening_ = opening;
        spunThisOpening_ = false;
    }
    if (!patience_.Ready("wheel#" + std::to_string(opening), c.seconds, c.random)) return;
    const std::string spin = PathOf(wheel.spinButton);
    if (!spunThisOpening_ && !wheel.isCooldown && c.Listed(spin)) {
        spunThisOpening_ = true;
        ++spins_;
        c.pilot.Click(c.world, spin);
    } else {
        wish_.Drop();  // spun, or nothing to spin: asked again later
        c.pilot.Click(c.world, PathOf(wheel.luckSpinExitButton));
    }
    patience_.Again(c.seconds, 0.8);
}

void WheelStep::Act(PlayContext& c) {
    LuckSpinManager* wheel = Wheel(c);
    if (!wheel) return;
    if (wheel->IsPanelOpen()) {
        Answer(c, *wheel);
        return;
    }
    c.pilot.Halt();
    if (!patience_.Ready("wheel button", c.seconds, c.random)) return;
    c.pilot.Click(c.world, PathOf(wheel->mainMenuSpinButton));
    patience_.Again(c.seconds, 1.0);
}

void WheelStep::OnRelaunch() {
    wheel_ = {};
    searched_ = false;
    // The next wish is drawn at once instead of waiting out the old interval.
    wish_.Forget();
    opening_ = 0;
    patience_.Reset();
}

}  // namespace sky
