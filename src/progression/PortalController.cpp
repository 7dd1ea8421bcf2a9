/*
 * Moves a portal between closed, open and used, a state held entirely in isOpen_ and hasBeenUsed.
 * Update opens it when the wins reach the price and CheckPortalState closes it when they fall
 * below; once it is used, neither acts on it any more. After construction isOpen_ changes through
 * SetOpen alone, which raises the event that offers listen to. Sign, sparkle, plane and status
 * text do not follow the flags by themselves: each transition sets the ones it affects and then
 * saves, while ApplyLoadedState restores them without saving.
 */
#include "progression/PortalController.h"

#include <algorithm>

#include "audio/AudioManager.h"
#include "bonuses/BonusSparkle.h"
#include "core/GameManager.h"
#include "monetization/AnalyticsManager.h"
#include "platform/core/Inspect.h"
#include "platform/core/Log.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "progression/OpenPortalBonusController.h"
#include "save/GameSaveManager.h"

namespace sky {
namespace {

void PlaySound(const char* name) {
    if (auto* audio = AudioManager::Instance()) audio->PlayCommonSound(name);
}

}  // namespace

// ---------------------------------------------------------------- state

void PortalController::SetOpen(bool open) {
    // Repeating the current value raises no event, so listeners hear real changes only. The field
    // is written before the event, so a listener that reads isOpen() gets the new value.
    if (isOpen_ == open) return;
    isOpen_ = open;
    OnPortalStateChanged.Invoke(open);
}

PortalController::State PortalController::state() const {
    // Tested first because a used portal also has isOpen_ true and would otherwise be reported as
    // open.
    if (hasBeenUsed) return State::Used;
    return isOpen_ ? State::Open : State::Closed;
}

const char* PortalController::StateName(State s) {
    switch (s) {
        case State::Closed: return "closed";
        case State::Open: return "open";
        case State::Used: return "used";
    }
    return "closed";
}

// The save manager reads and restores it through the list, not a scene search.
void PortalController::Awake() { JoinInstanceList(); }

void PortalController::Start() {
    if (Text* label = portalNameText.Get()) label->text = portalName;
    else Log::Warning("PortalController: portalNameText не назначен для портала " + portalName);
    if (winsToOpen < 0)
        Log::Warning("PortalController: отрицательная цена портала " + portalName + " (" +
                     std::to_string(winsToOpen) + "), портал бесплатный");
}

void PortalController::Update() {
    if (isOpen_ || hasBeenUsed) return;
    GameManager* gm = GameManager::Instance();
    // Polling also catches wins that were written directly, without an event. With a price of 3, 2
    // wins leave the portal closed and 3 open it.
    if (gm && gm->Wins >= Price()) ActivatePortal();
}

void PortalController::ActivatePortal() {
    if (isOpen_) return;
    // Must come before the search below, since its event hides the offers that listen, and before
    // the status text, which picks its wording from isOpen_.
    SetOpen(true);
    PlaySound("OpenPortal");
    SetSparkle(true, "PortalController: sparkleOpenPortal не назначен.");
    UpdatePortalStatusText();
    // An offer listening to this portal hid itself on the event above and stays.
    for (OpenPortalBonusController* offer : world().FindObjectsOfType<OpenPortalBonusController>()) {
        // The search does not ask for inactive objects, so what it can find here is an offer still
        // active after the event, such as one that has not subscribed yet.
        if (offer->targetPortal == this) {
            world().Destroy(&offer->gameObject());
            break;
        }
    }
    // Update has already ruled out a used portal; the test matters to other callers of this public
    // method.
    if (!hasBeenUsed)
        if (auto* analytics = AnalyticsManager::Instance()) analytics->LogLevelStart(portalNumber, portalName);
    Save();
}

void PortalController::CheckAllPortals(World& world) {
    for (PortalController* portal : world.FindObjectsOfType<PortalController>(true)) portal->CheckPortalState();
}

void PortalController::CheckPortalState() {
    if (hasBeenUsed || !isOpen_) return;
    GameManager* gm = GameManager::Instance();
    if (!gm || gm->Wins >= Price()) return;
    // The flag changes before the status text is rewritten, because the text depends on it. At a
    // price of 5, falling to 5 wins keeps the portal open; falling to 4 closes it and the sign
    // reads "1 wins need".
    SetOpen(false);
    SetSparkle(false, nullptr);
    ShowSign(true);
    UpdatePortalStatusText();
    MakePlaneTranslucent();
    Save();
}

// ---------------------------------------------------------------- entering

void PortalController::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag("Player") || !isOpen_) return;
    if (!hasBeenUsed) {
        // Wins written directly elsewhere (a load, a rebirth) may have left the portal
        // open below its price: close it rather than take the wins below zero.
        GameManager* gm = GameManager::Instance();
        if (gm && gm->Wins < Price()) {
            CheckPortalState();
            return;
        }
        TransitionPortalToUsedState();
        // The portal is already marked used at this point, so this call removes the plane and its
        // own transition branch is not taken: the price is charged once.
        UpdatePortalVisualState();
    }
    ShowSign(false);
}

// Expects an open portal and does not test the price itself; OnTriggerEnter compares it with the
// wins before calling. With 7 wins and a price of 3 it passes -3 to the game manager, and a free
// portal skips that call.
void PortalController::TransitionPortalToUsedState() {
    Log::Info("Portal " + portalName + ": TransitionPortalToUsedState called");
    PlaySound("EnterPortal");
    int price = Price();
    Log::Info("PortalController: Списано " + std::to_string(price) + " побед при первом входе в портал " +
              portalName);
    // Used first: the wins change re-checks every portal, this one included.
    hasBeenUsed = true;
    if (price > 0)
        if (auto* gm = GameManager::Instance()) gm->ApplyWinBonus(-price);
    PlayEnterBurst();
    SetSparkle(false, nullptr);
    // Saved after both the flag and the payment, so the file cannot hold a used portal together
    // with the wins from before it was paid for.
    Save();
}

void PortalController::UpdatePortalVisualState() {
    if (!portalPlane) {
        Log::Warning("PortalController: portalPlane не назначен для портала " + portalName);
        return;
    }
    if (isOpen_) {
        DestroyPlane();
        Log::Info("Portal " + portalName + ": Plane destroyed");
    } else {
        MakePlaneTranslucent();
    }
    if (isOpen_ && !hasBeenUsed && GameManager::Instance()) TransitionPortalToUsedState();
}

// Takes no wins and works from Closed or Open alike. Listeners run inside SetOpen, before
// hasBeenUsed is set, so during the event state() still answers Open. The flags must both end up
// true, because a used portal counts as open everywhere else.
void PortalController::OpenPortalByReward() {
    PlaySound("EnterPortal");
    PlayEnterBurst();
    SetSparkle(false, nullptr);
    SetOpen(true);
    hasBeenUsed = true;
    DestroyPlane();
    ShowSign(false);
    Save();
}

// Goes through SetOpen so that offers follow a restored state too, but plays no sound and logs no
// analytics. The pair closed and used is turned into open and used before anything is applied.
void PortalController::ApplyLoadedState(bool isOpenState, bool hasBeenUsedState) {
    if (hasBeenUsedState && !isOpenState) {
        // Only an edited file says this; a used portal has been walked through.
        Log::Warning("Portal " + portalName + ": сохранён закрытым, но использованным; считаем открытым");
        isOpenState = true;
    }
    SetOpen(isOpenState);
    hasBeenUsed = hasBeenUsedState;
    if (isOpen_ && hasBeenUsed) {
        DestroyPlane();
        ShowSign(false);
        SetSparkle(false, nullptr);
    } else if (isOpen_) {
        SetSparkle(true, nullptr);
        if (!sparkleOpenPortal) Log::Warning("Portal " + portalName + ": sparkleOpenPortal is null!");
        // SetStatus is used here because, unlike UpdatePortalStatusText, it needs no GameManager.
        SetStatus("The Portal Open");
    } else {
        SetSparkle(false, nullptr);
        SetStatus("The Portal Closed");
    }
}

// ---------------------------------------------------------------- looks

void PortalController::UpdatePortalStatusText() {
    Text* label = portalStatusText.Get();
    if (!label) {
        Log::Error("PortalController: portalStatusText не назначен для портала " + portalName);
        return;
    }
    GameManager* gm = GameManager::Instance();
    if (!gm) {
        Log::Error("PortalController: GameManager.Instance is null.");
        label->text = "The portal status is unavailable.";
    } else if (isOpen_) {
        label->text = "The Portal Open";
    } else {
        // The lower limit keeps the count from going negative while the wins already cover the
        // price but the portal has not opened yet: at a price of 3, 1 win gives 2 and 5 wins give
        // 0.
        label->text = std::to_string(std::max(0, Price() - gm->Wins)) + " wins need";
    }
}

void PortalController::SetStatus(const std::string& status) {
    if (Text* label = portalStatusText.Get()) label->text = status;
}

void PortalController::SetSparkle(bool on, const char* missingWarning) {
    BonusSparkle* sparkle = sparkleOpenPortal.Get();
    if (!sparkle) {
        // Callers that pass null accept a portal without a sparkle silently.
        if (missingWarning) Log::Warning(missingWarning);
        return;
    }
    if (on) sparkle->ActivateSparkle();
    else sparkle->DeactivateSparkle();
}

void PortalController::ShowSign(bool visible) {
    if (Canvas* sign = portalCanvas.Get()) sign->gameObject().SetActive(visible);
}

void PortalController::PlayEnterBurst() {
    ParticleSystem* burst = sparkleEnter.Get();
    if (!burst) return;
    burst->Play();
    // The object lives for the emission time plus the longest particle life, so late particles are
    // not cut off: a duration of 2 s and a maximum lifetime of 1.5 s give 3.5 s.
    world().Destroy(&burst->gameObject(), burst->duration + burst->startLifetime.max);
}

void PortalController::MakePlaneTranslucent() {
    MeshRenderer* plane = portalPlane.Get();
    if (!plane) return;
    auto material = plane->material();
    Color c = material->color();
    // Only the alpha changes; the plane keeps the colour its material already has.
    c.a = kClosedPlaneAlpha;
    material->SetColor(c);
}

// Reached from walking in, from the reward and from loading, so a plane that is already gone is
// skipped without a warning.
void PortalController::DestroyPlane() {
    if (MeshRenderer* plane = portalPlane.Get()) world().Destroy(&plane->gameObject());
}

void PortalController::Save() {
    if (auto* save = GameSaveManager::Instance()) save->SaveGame();
    else Log::Error("PortalController: GameSaveManager не найден, состояние портала " + portalName + " не сохранено");
}

void PortalController::Inspect(PropertyVisitor& v) {
    v("portalName", portalName);
    v("state", StateName(state()));
    v("isOpen", isOpen_);
    v("hasBeenUsed", hasBeenUsed);
    v("winsToOpen", winsToOpen);
}

}  // namespace sky
