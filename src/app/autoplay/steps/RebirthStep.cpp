/*
 * Walks to the rebirth trigger once the wins cover the price, and answers the panel when it is up.
 * Wants finds both objects and agrees only with no dialog or with the station's own panel open,
 * which is why Act can treat an open dialog as that panel. patience_ delays the answer, and
 * errand_ limits the walk.
 */
#include "app/autoplay/steps/RebirthStep.h"

#include "app/autoplay/Pilot.h"
#include "core/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/ui/ModalPanel.h"
#include "progression/RebirthBonusCollider.h"
#include "progression/RebirthController.h"

namespace sky {
bool RebirthStep::Find(PlayContext& c) {
    if (!searched_) {
        searched_ = true;
        station_ = Ref<RebirthController>(c.world.FindObjectOfType<RebirthController>());
        panelTrigger_ = Ref<RebirthBonusCollider>(c.world.FindObjectOfType<RebirthBonusCollider>());
    }
    return station_ && panelTrigger_;
}

bool RebirthStep::Affordable() const {
    const GameManager* gm = GameManager::Instance();
    return gm && station_ && gm->Wins >= station_->winsForRebirth;
}

bool RebirthStep::Wants(PlayContext& c) {
    if (!Find(c)) return false;
    GameObject* panel = station_->rebirthUI.Get();
    // Comes before the price and rest checks, so a panel met by chance is still answered.
    if (c.dialog && panel && &c.dialog->gameObject() == panel) return true;
    return !c.dialog && Affordable() && !errand_.resting(c.seconds);
}

void RebirthStep::AnswerPanel(PlayContext& c) {
    c.pilot.Halt();
    if (!patience_.Ready("panel#" + std::to_string(c.dialog->openSequence()), c.seconds, c.random)) return;
    const std::string panel = c.dialogPath;
    const std::vector<std::string> buttons = c.DialogButtons();
    auto listed = [&buttons](const std::string& path) {
        for (const std::string& b : buttons)
            if (b == path) return true;
        return false;
    };
    std::string pick = panel + "/ExitButton";
    if (Affordable() && listed(panel + "/ApplyButton")) pick = panel + "/ApplyButton";
    else if (listed(panel + "/FreeRebirthButton") && c.random.Chance(freeRebirthChance)) pick = panel + "/FreeRebirthButton";
    // Exit was picked without checking the list. If it is not there, nothing is clicked and the
    // choice is made again after 0.6 seconds.
    if (listed(pick)) c.pilot.Click(c.world, pick);
    patience_.Again(c.seconds, 0.6);
    // The panel is up, so this walk is over and the next gets its full time.
    errand_.Restart();
}

void RebirthStep::Act(PlayContext& c) {
    if (c.dialog) {
        AnswerPanel(c);
        return;
    }
    errand_.Go(c, panelTrigger_->transform().position(), 0.3f);
}

void RebirthStep::OnRelaunch() {
    station_ = {};
    panelTrigger_ = {};
    searched_ = false;
    errand_.Forget();
    patience_.Reset();
}

}  // namespace sky
