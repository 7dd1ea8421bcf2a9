/*
 * Takes a snapshot of the player's animation by reading flags and floats back from the Animator,
 * so it shows what the state machine holds and not what PlayerAnimator is about to push. The idle
 * routine's two values come from PlayerAnimator itself.
 */
#include "player/AnimatorDump.h"

#include <string>

#include "platform/animation/Animator.h"
#include "platform/core/World.h"
#include "platform/text/Format.h"
#include "player/PlayerAnimator.h"

namespace sky {
namespace {
// Widening the float directly would show its rounding, 0.1f as 0.10000000149; going through the
// shortest text gives 0.1.
double Num(float f) { return std::stod(text::Shortest(f)); }
const char* const kFlags[] = {"isIdle",        "isGrounded",   "isRunning",      "isInAir",
                              "isInAirMove",   "isFalling",    "isHitting",      "isHittingHard",
                              "isWinJumping",  "isPowerJumping", "isAttack"};
}  // namespace

nlohmann::ordered_json AnimatorDumpSection(World& world) {
    PlayerAnimator* player = world.FindObjectOfType<PlayerAnimator>();
    if (!player) return nullptr;
    nlohmann::ordered_json s;
    Animator* a = player->animator.Get();
    s["model"] = a ? a->gameObject().name : std::string();
    if (a) {
        s["state"] = a->currentStateName();
        // Outside a blend the key stays in the output with an empty string.
        s["previousState"] = a->IsInTransition() ? a->previousStateName() : std::string();
        s["transitionWeight"] = Num(a->transitionWeight());
        s["cyclePhase"] = Num(a->cyclePhase());
        nlohmann::ordered_json params;
        for (const char* flag : kFlags) params[flag] = a->GetBool(flag);
        params["SpeedVariation"] = Num(a->GetFloat("SpeedVariation"));
        params["IdleVariation"] = Num(a->GetFloat("IdleVariation"));
        s["parameters"] = std::move(params);
    } else {
        // Without an animator, state is null and the weight, phase and parameters keys are left
        // out.
        s["state"] = nullptr;
    }
    s["isSwitchingIdle"] = player->isSwitchingIdle;
    s["targetIdleVariation"] = Num(player->targetIdleVariation);
    return s;
}

}  // namespace sky
