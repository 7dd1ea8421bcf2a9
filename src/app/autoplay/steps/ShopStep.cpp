/*
 * Runs pet shopping through Wants and Act. Wants looks the shops and pets up once, claims an open
 * shop screen, and otherwise asks for a walk only when the wins cover the cheapest unowned pet and
 * the drawn wish says yes. Act walks towards a shop until its screen opens, after which Answer
 * makes at most one click per call: a purchase, or the exit that ends the visit and starts the
 * rest.
 */
#include "app/autoplay/steps/ShopStep.h"

#include <cmath>

#include "app/autoplay/Pilot.h"
#include "core/GameManager.h"
#include "pets/PetController.h"
#include "pets/PetShopManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/ui/ModalPanel.h"
#include "player/PlayerController.h"

namespace sky {
namespace {
constexpr const char* kCardPrefix = "PetCard_";

// Rounds down, so a price of 10.9 is met by 10 wins.
int Price(const PetController& pet) { return static_cast<int>(std::floor(pet.petPrice)); }
int Wins() {
    const GameManager* gm = GameManager::Instance();
    return gm ? gm->Wins : 0;
}
}  // namespace

// Must run before the lists are read; an empty result also stands until OnRelaunch.
void ShopStep::Find(PlayContext& c) {
    if (searched_) return;
    searched_ = true;
    for (PetShopManager* s : c.world.FindObjectsOfType<PetShopManager>()) shops_.emplace_back(s);
    // The pets the cards show: the player carries every pet of the game.
    if (PlayerController* player = PlayerController::Instance())
        for (PetController* p : player->gameObject().GetComponentsInChildren<PetController>(true)) pets_.emplace_back(p);
}

PetShopManager* ShopStep::Open() {
    for (const Ref<PetShopManager>& s : shops_)
        if (s && s->isShopActive) return s.Get();
    return nullptr;
}

PetController* ShopStep::Cheapest() const {
    PetController* best = nullptr;
    for (const Ref<PetController>& p : pets_)
        if (p && !p->petBought && (!best || Price(*p) < Price(*best))) best = p.Get();
    return best;
}

// Draws once per win count and keeps the answer: with 12 wins and a cheapest price of 10 the
// chance is tried once, then again at 13. A fresh draw on every call would soon say yes.
bool ShopStep::Wished(PlayContext& c) {
    if (errand_.resting(c.seconds) || shops_.empty()) return false;
    const PetController* cheapest = Cheapest();
    if (!cheapest || Wins() < Price(*cheapest)) return false;
    if (Wins() != decidedAtWins_) {
        decidedAtWins_ = Wins();
        wish_ = c.random.Chance(buyChance);
    }
    return wish_;
}

bool ShopStep::Wants(PlayContext& c) {
    Find(c);
    // An open shop needs no wish, but a dialog whose path does not begin with the shop canvas's
    // path is left alone.
    if (PetShopManager* shop = Open())
        return !c.dialog || (shop->shopUICanvas && c.dialogPath.compare(0, shop->shopUICanvas->Path().size(),
                                                                        shop->shopUICanvas->Path()) == 0);
    return !c.dialog && Wished(c);
}

std::vector<std::string> ShopStep::Affordable(PlayContext& c, PetShopManager& shop) {
    std::vector<std::string> out;
    const int wins = Wins();
    for (const Ref<GameObject>& card : shop.petCards) {
        if (!card || card->name.compare(0, std::char_traits<char>::length(kCardPrefix), kCardPrefix) != 0) continue;
        const std::string petName = card->name.substr(std::char_traits<char>::length(kCardPrefix));
        for (const Ref<PetController>& p : pets_) {
            if (!p || p->petName != petName || p->petBought || Price(*p) > wins) continue;
            GameObject* buy = card->Find("BuyButton");
            if (buy && c.Listed(buy->Path())) out.push_back(buy->Path());
        }
    }
    return out;
}

void ShopStep::Answer(PlayContext& c, PetShopManager& shop) {
    c.pilot.Halt();
    const uint64_t opening = c.dialog ? c.dialog->openSequence() : 0;
    if (!patience_.Ready("shop#" + std::to_string(opening), c.seconds, c.random)) return;
    patience_.Again(c.seconds, 0.7);
    const std::vector<std::string> buy = Affordable(c, shop);
    // The wish covers the first purchase, so a screen met without one is closed with nothing
    // bought; later purchases draw buyAgainChance.
    const bool more = boughtThisVisit_ == 0 ? wish_ : c.random.Chance(buyAgainChance);
    if (!buy.empty() && more) {
        ++boughtThisVisit_;
        ++bought_;
        c.pilot.Click(c.world, buy[static_cast<size_t>(c.random.Range(0, static_cast<int>(buy.size())))]);
        return;
    }
    // Done here for a while.
    errand_.Rest(c.seconds);
    // If the screen stays open, the next answer then tries the exit again instead of buying.
    wish_ = false;
    boughtThisVisit_ = 0;
    // The suffix is 11 characters long; checking the size first keeps the subtraction from
    // wrapping on shorter paths.
    for (const std::string& b : c.DialogButtons())
        if (b.size() >= 11 && b.compare(b.size() - 11, 11, "/ExitButton") == 0) {
            c.pilot.Click(c.world, b);
            return;
        }
}

void ShopStep::Act(PlayContext& c) {
    if (PetShopManager* shop = Open()) {
        Answer(c, *shop);
        return;
    }
    Ref<PetShopManager> nearest;
    for (const Ref<PetShopManager>& s : shops_)
        if (s && s->shopCollider) nearest = s;
    if (nearest) errand_.Go(c, nearest->shopCollider->bounds().center, 0.3f);
}

void ShopStep::OnRelaunch() {
    shops_.clear();
    pets_.clear();
    searched_ = false;
    errand_.Forget();
    // No count of wins from 0 up equals -1, so the next affordable pet draws a new wish.
    decidedAtWins_ = -1;
    boughtThisVisit_ = 0;
    patience_.Reset();
}

}  // namespace sky
