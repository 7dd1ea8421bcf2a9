#include "app/autoplay/steps/AdStep.h"

#include "app/autoplay/Pilot.h"
#include "monetization/AdScreen.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/ui/ModalPanel.h"

namespace sky {

bool AdStep::Wants(PlayContext& c) { return c.dialog && c.dialog->GetComponentInParent<AdScreen>() != nullptr; }

void AdStep::Act(PlayContext& c) {
    c.pilot.Halt();
    if (c.dialog->openSequence() != seenSequence_) {
        seenSequence_ = c.dialog->openSequence();
        closeEarly_ = c.random.Chance(closeEarlyChance);
        patience_.Reset();
    }
    auto* screen = c.dialog->GetComponentInParent<AdScreen>();
    GameObject* granted = screen ? screen->rewardGranted.Get() : nullptr;
    const bool rewardShown = granted && granted->activeInHierarchy();
    if (!closeEarly_ && !rewardShown) return;
    // What takes a click is looked for only once there is a wish to click: a look at
    // every button of the scene costs more than the frame.
    if (!patience_.Ready(rewardShown ? "reward" : "close", c.seconds, c.random)) return;
    std::vector<std::string> buttons = c.DialogButtons();
    if (buttons.empty()) return;
    c.pilot.Click(c.world, buttons.front());
    patience_.Again(c.seconds, 0.5);
}

void AdStep::OnRelaunch() {
    seenSequence_ = 0;
    patience_.Reset();
}

}  // namespace sky
