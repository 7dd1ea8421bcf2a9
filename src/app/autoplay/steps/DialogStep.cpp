#include "app/autoplay/steps/DialogStep.h"

#include "app/autoplay/Pilot.h"
#include "platform/core/Random.h"
#include "platform/ui/ModalPanel.h"

namespace sky {

bool DialogStep::Accepts(const std::string& path) {
    const std::string name = path.substr(path.rfind('/') + 1);
    for (const char* word : {"Yes", "Continue", "Apply", "Accept", "Free", "Buy", "Ok"})
        if (name.find(word) != std::string::npos) return true;
    return false;
}

void DialogStep::Act(PlayContext& c) {
    c.pilot.Halt();
    const std::string what = c.dialogPath + "#" + std::to_string(c.dialog->openSequence());
    if (!patience_.Ready(what, c.seconds, c.random)) return;
    const std::vector<std::string> buttons = c.DialogButtons();
    if (buttons.empty()) return;  // its buttons come later (the death flow's do)
    std::vector<std::string> accept, decline;
    for (const std::string& b : buttons) (Accepts(b) ? accept : decline).push_back(b);
    std::vector<std::string>& pick = c.random.Chance(acceptChance) ? (accept.empty() ? decline : accept)
                                                                   : (decline.empty() ? accept : decline);
    c.pilot.Click(c.world, pick[static_cast<size_t>(c.random.Range(0, static_cast<int>(pick.size())))]);
    // A dialog that stays after the click (the answer starts an advertisement) is looked at again later.
    patience_.Again(c.seconds, 0.6);
}

}  // namespace sky
