/*
 * Walks to a draw machine the wins can pay for and answers its screen. Find collects the shops
 * once per launch. With a dialog up, Wants accepts only a shop's own screen; otherwise Wished
 * picks the target and Act walks there through errand_. Answer ends the trip and clears the
 * remembered win count, so the wish is drawn anew for the next one.
 */
#include "app/autoplay/steps/PetStep.h"

#include "app/autoplay/Pilot.h"
#include "core/GameManager.h"
#include "pets/PetSpawnShop.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Button.h"
#include "platform/ui/ModalPanel.h"

namespace sky {
namespace {
// The added slash keeps similar names apart: for the dialog "UI/Shop", "UI/Shop/Exit" matches and
// "UI/Shop2/Exit" does not.
bool Under(const std::string& path, const std::string& dialogPath) {
    return !dialogPath.empty() && path.compare(0, dialogPath.size() + 1, dialogPath + "/") == 0;
}
}  // namespace

void PetStep::Find(PlayContext& c) {
    if (searched_) return;
    searched_ = true;
    for (PetSpawnShop* s : c.world.FindObjectsOfType<PetSpawnShop>()) shops_.emplace_back(s);
}

// Knows a shop's screen by its exit button lying under the open dialog, so a shop without that
// button is not recognised.
PetSpawnShop* PetStep::ShownShop(PlayContext& c) {
    if (!c.dialog) return nullptr;
    for (const Ref<PetSpawnShop>& s : shops_)
        if (s && s->exitButton && Under(s->exitButton->gameObject().Path(), c.dialogPath)) return s.Get();
    return nullptr;
}

// The cheapest machine the wins pay for, once the wish to buy is there.
PetSpawnShop* PetStep::Wished(PlayContext& c) {
    const GameManager* gm = GameManager::Instance();
    if (!gm || errand_.resting(c.seconds)) return nullptr;
    // The chance is drawn once per win count; drawn every frame, a 0.5 chance would soon come up
    // yes.
    if (gm->Wins != decidedAtWins_) {
        decidedAtWins_ = gm->Wins;
        wish_ = c.random.Chance(buyChance);
    }
    if (!wish_) return nullptr;
    PetSpawnShop* best = nullptr;
    for (const Ref<PetSpawnShop>& s : shops_)
        if (s && s->shopCollider && gm->Wins >= s->maxPetPrice && (!best || s->maxPetPrice < best->maxPetPrice))
            best = s.Get();
    return best;
}

bool PetStep::Wants(PlayContext& c) {
    Find(c);
    if (c.dialog) return ShownShop(c) != nullptr;
    return Wished(c) != nullptr;
}

void PetStep::Answer(PlayContext& c, PetSpawnShop& shop) {
    c.pilot.Halt();
    if (shop.isDrawing()) return;  // the reveal closes the screen itself
    if (!patience_.Ready("gacha#" + std::to_string(c.dialog->openSequence()), c.seconds, c.random)) return;
    const std::vector<std::string> buttons = c.DialogButtons();
    auto listed = [&buttons](const Ref<Button>& b) -> std::string {
        if (!b) return {};
        const std::string path = b->gameObject().Path();
        for (const std::string& l : buttons)
            if (l == path) return path;
        return {};
    };
    const GameManager* gm = GameManager::Instance();
    // Exit is the default. A wished and affordable draw replaces it, else the free draw by chance,
    // each only if its button is listed.
    std::string pick = listed(shop.exitButton);
    if (wish_ && gm && gm->Wins >= shop.maxPetPrice && !listed(shop.getPetButton).empty()) pick = listed(shop.getPetButton);
    else if (!listed(shop.getOneFreeButton).empty() && c.random.Chance(freeDrawChance)) pick = listed(shop.getOneFreeButton);
    // Also true when neither exit nor a draw is listed: both strings are empty, so the errand
    // rests and nothing is clicked.
    if (pick == listed(shop.exitButton)) errand_.Rest(c.seconds);  // nothing more here for a while
    if (!pick.empty()) c.pilot.Click(c.world, pick);
    patience_.Again(c.seconds, 0.8);
    errand_.Restart();
    decidedAtWins_ = -1;
}

void PetStep::Act(PlayContext& c) {
    if (PetSpawnShop* shown = ShownShop(c)) {
        Answer(c, *shown);
        return;
    }
    // Gives the same answer as in Wants, since the wish is remembered for this win count.
    PetSpawnShop* shop = Wished(c);
    if (!shop) return;
    if (target_.Get() != shop) {
        target_ = Ref<PetSpawnShop>(shop);
        errand_.Restart();
    }
    // When time runs out Go begins the rest itself, and Wished returns null until it is over.
    errand_.Go(c, shop->shopCollider->bounds().center, 0.3f);
}

void PetStep::OnRelaunch() {
    shops_.clear();
    searched_ = false;
    target_ = {};
    errand_.Forget();
    decidedAtWins_ = -1;
    patience_.Reset();
}

}  // namespace sky
