/*
 * A running world is checked frame by frame against rules of the game, and each breach is stored
 * as a failure and told to the listener. Attach ties the checker to a world, then Check is called
 * once per frame: it updates the shared scene scan and runs the checks one after another.
 * Counters, floors and death causes are registered as small readers, several of which hold that
 * same scan. File names arrive through a storage subscription between checks, and fresh_ marks the
 * first check after Attach, when old values are replaced and not compared.
 */
#include "app/autoplay/InvariantChecker.h"

#include "app/autoplay/SceneScan.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "bots/BotBehavior.h"
#include "bots/BotHealth.h"
#include "core/GameLevelsManager.h"
#include "core/LevelMapData.h"
#include "core/GameManager.h"
#include "pets/PetController.h"
#include "pets/PetManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/storage/Storage.h"
#include "platform/text/Format.h"
#include "platform/ui/ModalPanel.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/UiDump.h"
#include "player/PlayerController.h"
#include "player/PlayerInputManager.h"
#include "progression/PortalController.h"
#include "progression/RebirthController.h"
#include "save/GameDeathController.h"
#include "save/GameLoadPoint.h"
#include "save/GameSaveManager.h"
#include "save/SaveFormat.h"

namespace sky {
namespace {


bool Finite(float f) { return std::isfinite(f); }
bool Finite(const Vec3& v) { return Finite(v.x) && Finite(v.y) && Finite(v.z); }
bool Finite(const Quat& q) { return Finite(q.x) && Finite(q.y) && Finite(q.z) && Finite(q.w); }

std::string VecText(const Vec3& v) {
    return "(" + text::Shortest(v.x) + ", " + text::Shortest(v.y) + ", " + text::Shortest(v.z) + ")";
}

// Reads the singleton and not the world passed in; with no manager the count is zero.
int64_t ReadWins(World&) {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->Wins : 0;
}

// Sums over the controllers the scan found, skipping empty Refs. The scan is shared with the
// checker, so updating it there is enough for this reader to see the new list.
struct RebirthReader {
    std::shared_ptr<SceneScan> scan;
    int64_t operator()(World&) const {
        int64_t n = 0;
        for (const Ref<RebirthController>& r : scan->rebirths)
            if (r) n += r->rebirthCount;
        return n;
    }
};

struct UsedPortalReader {
    std::shared_ptr<SceneScan> scan;
    int64_t operator()(World&) const {
        int64_t n = 0;
        for (const Ref<PortalController>& p : scan->portals)
            if (p && p->hasBeenUsed) ++n;
        return n;
    }
};

struct OwnedPetReader {
    std::shared_ptr<SceneScan> scan;
    int64_t operator()(World&) const {
        int64_t n = 0;
        for (const Ref<PetController>& p : scan->pets) n += p && p->petBought ? 1 : 0;
        return n;
    }
};

// A bot holds the player for a moment before it hands them to the death flow, and
// lets go in the frame it does: a capture seen in this frame or the last one.
struct BotCapture {
    std::shared_ptr<SceneScan> scan;
    // Kept behind a shared pointer because the call is const and copies of the reader must share
    // one memory. A capture seen only in frame 10 gives true in frames 10 and 11 and false in
    // frame 12.
    std::shared_ptr<bool> lastFrame = std::make_shared<bool>(false);
    bool operator()(World&) const {
        bool now = false;
        for (const Ref<BotBehavior>& b : scan->bots) now = now || (b && b->currentState == BotState::Capturing);
        const bool happened = now || *lastFrame;
        *lastFrame = now;
        return happened;
    }
};

// A bullet that hits the player, like a load point, sounds "BulletHit" in the frame it
// hands the player to the death flow: heard in the sounds started since the last frame.
struct HitHeard {
    std::shared_ptr<uint64_t> seen = std::make_shared<uint64_t>(0);
    std::shared_ptr<uint64_t> world = std::make_shared<uint64_t>(0);
    bool operator()(World& w) const {
        AudioSystem* audio = w.GetSystem<AudioSystem>();
        if (!audio) return false;
        // In a new world the count starts from the present, so sounds started before the first
        // look are not taken for a hit.
        if (*world != w.serial()) {
            *world = w.serial();
            *seen = audio->startCount();
        }
        // Capped at the size of the recent list: of a longer burst only the last kRecentStarts
        // sounds can be looked at.
        const uint64_t fresh = std::min<uint64_t>(audio->startCount() - *seen, AudioSystem::kRecentStarts);
        *seen = audio->startCount();
        std::array<AudioSystem::StartedSound, AudioSystem::kRecentStarts> recent;
        const size_t n = audio->RecentStarts(recent);
        // The newest sounds are at the end of the list. With n 8 and fresh 3 the loop looks at
        // entries 5, 6 and 7; the min keeps the unsigned subtraction from wrapping when fewer are
        // listed than were started.
        for (size_t i = n - std::min<size_t>(n, fresh); i < n; ++i)
            if (recent[i].clip && recent[i].clip->name == "BulletHit") return true;
        return false;
    }
};

// A load point that fires restarts the shared cooldown in the frame it sends the
// player into the death flow.
struct LoadPointFired {
    // Starts from the present cooldown, so one set before the checker was made does not count as a
    // firing.
    std::shared_ptr<double> seen = std::make_shared<double>(GameLoadPoint::cooldownEndsAt);
    bool operator()(World& world) const {
        const double now = GameLoadPoint::cooldownEndsAt;
        // The cooldown is static and outlives a world, so a change counts only if it carries this
        // world's serial.
        const bool fired = now != *seen && GameLoadPoint::cooldownWorld == world.serial();
        *seen = now;
        return fired;
    }
};

int64_t ReadUnlockedLocations(World&) {
    GameLevelsManager* levels = GameLevelsManager::Instance();
    int64_t n = 0;
    if (levels)
        for (const LevelMapData& m : levels->levelMaps) n += m.isUnlocked ? 1 : 0;
    return n;
}

// Bots' health, the boss's above all: hits take it down to zero, never below.
struct LowestBotHealth {
    std::shared_ptr<SceneScan> scan;
    int64_t operator()(World&) const {
        // Starting from zero makes healthy bots, or no bots, read as 0; only health below zero
        // shows.
        float lowest = 0;
        for (const Ref<BotHealth>& h : scan->healths)
            if (h) lowest = std::min(lowest, h->currentHealth);
        // Rounds down so that a small negative is not lost: -0.3 becomes -1, where a plain cast
        // would give 0.
        return static_cast<int64_t>(std::floor(lowest));
    }
};

}  // namespace

// For example: "autoplay: frame 12: counters: wins fell from 5 to 3 with nothing bought".
std::string InvariantFailure::Line() const {
    return "autoplay: frame " + std::to_string(frame) + ": " + invariant + ": " + message;
}

InvariantChecker::InvariantChecker() : InvariantChecker(Limits{}) {}

// The names tie the rules together: AddSpender matches counters by text, so a name changed in one
// place only makes its rule stop matching. The readers are given scan_ itself, so that object must
// be updated in place and not replaced.
InvariantChecker::InvariantChecker(Limits limits) : limits_(limits), scan_(std::make_shared<SceneScan>()) {
    AddCounter("wins", ReadWins);
    AddCounter("rebirths", RebirthReader{scan_});
    AddCounter("portalsUsed", UsedPortalReader{scan_});
    AddCounter("petsOwned", OwnedPetReader{scan_});
    AddCounter("locationsUnlocked", ReadUnlockedLocations);
    AddNonNegative("wins", ReadWins);
    AddNonNegative("bot health", LowestBotHealth{scan_});
    AddSpender("wins", "rebirths");
    AddSpender("wins", "portalsUsed");
    AddSpender("wins", "petsOwned");
    AddDeathCause("load point", LoadPointFired{});
    AddDeathCause("bot capture", BotCapture{scan_});
    AddDeathCause("hit", HitHeard{});
}

// The storage's callback holds this checker's address, so the subscription must end with the
// checker.
InvariantChecker::~InvariantChecker() { Detach(); }

void InvariantChecker::AddCounter(std::string name, Reader read) {
    counters_.push_back(Counter{std::move(name), std::move(read)});
}

void InvariantChecker::AddNonNegative(std::string name, Reader read) {
    floors_.push_back(Counter{std::move(name), std::move(read)});
}

void InvariantChecker::AddSpender(std::string counter, std::string spender) {
    spenders_.emplace_back(std::move(counter), std::move(spender));
}

void InvariantChecker::AddDeathCause(std::string name, Happened happened) {
    causes_.push_back(Cause{std::move(name), std::move(happened)});
}

void InvariantChecker::Attach(World& world) {
    // Ends an earlier subscription first, so attaching again does not leave two callbacks.
    // Failures already stored and a pending ExpectRestored are kept, which lets an expectation
    // reach across a relaunch.
    Detach();
    storage_ = world.GetSystem<Storage>();
    if (storage_)
        writeToken_ = storage_->OnFileWritten.Subscribe([this](const std::string& name) { written_.push_back(name); });
    // The next Check takes the present counts as its starting point, so values from the old world
    // are not compared with the new one.
    fresh_ = true;
    belowSeconds_ = 0;
    belowReported_ = false;
    controlsOffSeconds_ = 0;
    controlsReported_ = false;
    twoDialogsReported_ = false;
    overlayShown_ = false;
}

void InvariantChecker::Detach() {
    // Goes through storage_, so this must run while the attached world's storage still exists.
    if (storage_) storage_->OnFileWritten.Unsubscribe(writeToken_);
    storage_ = nullptr;
    written_.clear();
}

// Takes the record the next start should show; an empty one turns the check off. The waiting time
// starts again from zero.
void InvariantChecker::ExpectRestored(std::optional<SaveDataWrapper> saved) {
    expected_ = std::move(saved);
    expectedFor_ = 0;
}

void InvariantChecker::Fail(int64_t frame, const char* invariant, const std::string& message) {
    // Stored before the listener is called, so a listener that looks at the list finds this
    // failure in it.
    failures_.push_back(InvariantFailure{frame, invariant, message});
    if (onFailure) onFailure(failures_.back());
}

void InvariantChecker::Check(World& world, int64_t frame, double dt) {
    // Must come first: the dialog check and several readers take their objects from the scan.
    // fresh_ is cleared only at the end, because the death, floor and counter checks still need
    // it.
    scan_->Update(world, frame, fresh_);
    CheckFinite(world, frame);
    CheckBelowWorld(world, frame, dt);
    CheckControls(world, frame, dt);
    CheckDialogs(world, frame);
    CheckDeath(world, frame);
    CheckFloors(world, frame);
    CheckCounters(world, frame);
    CheckSaves(world, frame);
    CheckRestored(world, frame, dt);
    fresh_ = false;
}

// ---------------------------------------------------------------- finite

void InvariantChecker::CheckFinite(World&, int64_t frame) {
    // An absent singleton is skipped, not failed. There is no reported flag in this check, so a
    // value that stays bad fails again in each frame.
    if (PlayerController* p = PlayerController::Instance()) {
        const Vec3 at = p->transform().position();
        if (!Finite(at) || !Finite(p->transform().rotation()))
            Fail(frame, "finite", "the player's position or rotation is not finite: " + VecText(at));
        if (!Finite(p->velocity)) Fail(frame, "finite", "the player's velocity is not finite: " + VecText(p->velocity));
    }
    if (Camera* c = Camera::main(); c && (!Finite(c->transform().position()) || !Finite(c->transform().rotation())))
        Fail(frame, "finite", "the camera's pose is not finite: " + VecText(c->transform().position()));
    if (GameManager* gm = GameManager::Instance()) {
        if (!Finite(gm->MaxJumpHeight) || !Finite(gm->CurrentHeight()) || !Finite(gm->petMultiplier) ||
            !Finite(gm->jumpSessionMaxHeight))
            Fail(frame, "finite", "a game value is not finite: MaxJumpHeight " + text::Shortest(gm->MaxJumpHeight) +
                                      ", CurrentHeight " + text::Shortest(gm->CurrentHeight()));
    }
    if (!scan_->nonFinite.empty()) Fail(frame, "finite", "an object's transform is not finite: " + scan_->nonFinite);
}

// ---------------------------------------------------------------- below the world

void InvariantChecker::CheckBelowWorld(World&, int64_t frame, double dt) {
    PlayerController* p = PlayerController::Instance();
    const bool below = p && p->transform().position().y < limits_.worldFloorY;
    // Counts unbroken time: a single frame above the floor sets it back to zero. With a limit of 2
    // s and a dt of 0.5, the fourth frame below reaches 2.0 and passes, and the fifth, at 2.5,
    // fails.
    belowSeconds_ = below ? belowSeconds_ + dt : 0;
    // Coming back up arms the report again, so one fall gives one failure and a later fall gives
    // another.
    if (!below) belowReported_ = false;
    if (below && belowSeconds_ > limits_.belowWorldSeconds && !belowReported_) {
        belowReported_ = true;
        Fail(frame, "below the world",
             "the player has been below the world for " + text::FixedFloat(static_cast<float>(belowSeconds_), 1) +
                 " s, at " + VecText(p->transform().position()));
    }
}

// ---------------------------------------------------------------- controls

void InvariantChecker::CheckControls(World& world, int64_t frame, double dt) {
    PlayerInputManager* in = PlayerInputManager::Instance();
    UISystem* ui = world.GetSystem<UISystem>();
    // A shown modal excuses switched-off controls. It also sets the timer back to zero, so the
    // time before the dialog does not count after it closes.
    const bool dialog = ui && ui->shownModal() != nullptr;
    const bool off = in && !in->controlsEnabled && !dialog;
    controlsOffSeconds_ = off ? controlsOffSeconds_ + dt : 0;
    if (!off) controlsReported_ = false;
    if (off && controlsOffSeconds_ > limits_.controlsOffSeconds && !controlsReported_) {
        controlsReported_ = true;
        Fail(frame, "controls",
             "the controls have been off for " + text::FixedFloat(static_cast<float>(controlsOffSeconds_), 1) +
                 " s with no dialog or advertisement up");
    }
}

// ---------------------------------------------------------------- one dialog

void InvariantChecker::CheckDialogs(World&, int64_t frame) {
    std::vector<std::string> visible;
    for (const Ref<ModalPanel>& p : scan_->panels) {
        // The scan may still list a panel that is gone.
        if (!p) continue;
        // A panel switched off but left active is drawn outside the dialog rule: it counts.
        if (IsOnScreen(p->gameObject()) && !p->isSuppressed()) visible.push_back(p->gameObject().Path());
    }
    // The report is armed again only when fewer than two dialogs remain; a third one joining the
    // first two adds no failure.
    if (visible.size() < 2) {
        twoDialogsReported_ = false;
        return;
    }
    if (twoDialogsReported_) return;
    twoDialogsReported_ = true;
    std::string names;
    for (const std::string& v : visible) names += (names.empty() ? "" : ", ") + v;
    Fail(frame, "one dialog", std::to_string(visible.size()) + " dialogs on screen at once: " + names);
}

// ---------------------------------------------------------------- death overlay

void InvariantChecker::CheckDeath(World& world, int64_t frame) {
    std::string cause;
    // Every cause is asked in every frame, even after one has been found, because the readers
    // remember what they saw last. Testing cause.empty() first would skip some of them, and they
    // would report old events later. For the same reason the loop runs before the return for an
    // absent death controller.
    for (Cause& c : causes_)
        if (c.happened(world) && cause.empty()) cause = c.name;
    GameDeathController* death = GameDeathController::Instance();
    if (!death) return;
    // Deaths counted before this first check need no cause and do not explain an overlay.
    if (fresh_) {
        deaths_ = death->deathCount();
        deathsAtOverlay_ = deaths_;
    }
    // The count must rise in a frame where some cause was seen; which cause it was does not
    // matter.
    if (death->deathCount() > deaths_ && cause.empty())
        Fail(frame, "death overlay", "a death began with no death cause this frame");
    deaths_ = death->deathCount();
    GameObject* overlay = death->deathOverlay.Get();
    const bool shown = overlay && IsOnScreen(*overlay);
    // An overlay that appears needs a death in progress and a count that has changed since the
    // overlay last appeared. If it last came up at count 3, a second appearance still at 3 fails,
    // while one at 4 passes.
    if (shown && !overlayShown_) {
        if (death->phase() == DeathPhase::Idle || death->deathCount() == deathsAtOverlay_)
            Fail(frame, "death overlay", "the death overlay appeared without a death");
        deathsAtOverlay_ = death->deathCount();
    } else if (shown && death->phase() == DeathPhase::Idle) {
        // Repeated in each frame the overlay outlasts the death, as no flag holds it back.
        Fail(frame, "death overlay", "the death overlay stays after the death was handled");
    }
    overlayShown_ = shown;
}

// ---------------------------------------------------------------- counters

void InvariantChecker::CheckCounters(World& world, int64_t frame) {
    std::vector<int64_t> now(counters_.size());
    // All counters are read before a fall is judged, so that rose is known for spenders that come
    // later in the list than the counter they explain.
    for (size_t i = 0; i < counters_.size(); ++i) {
        now[i] = counters_[i].read(world);
        if (fresh_) counters_[i].last = now[i];
        counters_[i].rose = now[i] > counters_[i].last;
    }
    for (size_t i = 0; i < counters_.size(); ++i) {
        const Counter& c = counters_[i];
        // A fall passes only if a spender named for this counter rose in the same frame. Wins
        // going from 10 to 3 while petsOwned goes from 1 to 2 is accepted; the amount is not
        // compared with a price. A counter without a spender rule may not fall at all.
        if (now[i] >= c.last) continue;
        bool spent = false;
        for (const auto& rule : spenders_)
            if (rule.first == c.name)
                for (const Counter& s : counters_) spent = spent || (s.name == rule.second && s.rose);
        if (!spent)
            Fail(frame, "counters", c.name + " fell from " + std::to_string(c.last) + " to " + std::to_string(now[i]) +
                                        " with nothing bought");
    }
    // Moved on only now, since the comparison and the message above both need the old values.
    for (size_t i = 0; i < counters_.size(); ++i) counters_[i].last = now[i];
}

void InvariantChecker::CheckFloors(World& world, int64_t frame) {
    for (Counter& f : floors_) {
        const int64_t v = f.read(world);
        // Reports the step below zero and not the stay there: readings of 2, -1, -4, 0, -3 fail at
        // -1 and at -3. On the first check after Attach a negative value fails whatever came
        // before.
        if (v < 0 && (f.last >= 0 || fresh_)) Fail(frame, "never negative", f.name + " is " + std::to_string(v));
        f.last = v;
    }
}

// ---------------------------------------------------------------- saves

void InvariantChecker::CheckSaves(World&, int64_t frame) {
    if (written_.empty() || !storage_) return;
    std::vector<std::string> names;
    // Takes the whole list and leaves an empty one for later writes. A file written twice since
    // the last check is read twice, both times with its present content.
    names.swap(written_);
    for (const std::string& name : names) {
        std::string text, error;
        if (!storage_->ReadText(name, text)) {
            Fail(frame, "save parses", name + " was written but cannot be read back");
            continue;
        }
        bool ok = true;
        // The two save files must pass the game's own parsers, other .json files only need valid
        // syntax, and the rest only need to be readable.
        if (name == GameSaveManager::kSaveFileName) {
            SaveDataWrapper record;
            ok = ParseSave(text, record, error);
        } else if (name == GameSaveManager::kCheckpointFileName) {
            SimpleCheckpointData record;
            ok = ParseCheckpoint(text, record, error);
        } else if (name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0) {
            ok = nlohmann::json::accept(text);
            // Set in advance; it is used only when accept has refused the text.
            error = "not JSON";
        }
        if (!ok) Fail(frame, "save parses", name + " does not parse after its write: " + error);
    }
}

// ---------------------------------------------------------------- relaunch

void InvariantChecker::CheckRestored(World&, int64_t frame, double dt) {
    if (!expected_) return;
    GameSaveManager* save = GameSaveManager::Instance();
    expectedFor_ += dt;
    // Until the start-up load has run and been applied, the game's state is not yet the restored
    // one, so comparing is put off.
    const bool loading = !save || save->isAwaitingStartupLoad() || save->isApplyingLoad();
    if (loading) {
        // Gives up after the limit with one failure; dropping the expectation keeps it from being
        // repeated in each later frame.
        if (expectedFor_ > limits_.relaunchLoadSeconds) {
            Fail(frame, "relaunch", "the start-up load never ran");
            expected_.reset();
        }
        return;
    }
    // Copied and cleared before comparing, so an expectation is judged once, whether it passes or
    // fails.
    const SaveDataWrapper want = *expected_;
    expected_.reset();
    // Compares with the record the game would save now, not with the file on disk.
    std::optional<SaveDataWrapper> have = save->BuildSaveRecord();
    if (!have) {
        Fail(frame, "relaunch", "no game state after the relaunch");
        return;
    }
    // Gathers all differences, so one bad restore gives one failure that names them together.
    std::ostringstream diff;
    if (have->wins != want.wins) diff << " wins " << have->wins << " (saved " << want.wins << ")";
    if (have->rebirthCount != want.rebirthCount)
        diff << " rebirths " << have->rebirthCount << " (saved " << want.rebirthCount << ")";
    if (have->maxJumpCount != want.maxJumpCount)
        diff << " jumps " << have->maxJumpCount << " (saved " << want.maxJumpCount << ")";
    // Growth goes on while the start runs: the height may only have risen.
    if (have->maxJumpHeight + 0.01f < want.maxJumpHeight)
        diff << " height " << have->maxJumpHeight << " (saved " << want.maxJumpHeight << ")";
    // Only the number of bought pets is compared, not which ones; a record without a pet list
    // counts as none.
    auto bought = [](const std::optional<std::vector<PetSaveData>>& pets) {
        int n = 0;
        if (pets)
            for (const PetSaveData& p : *pets) n += p.bought ? 1 : 0;
        return n;
    };
    if (bought(have->pets) != bought(want.pets))
        diff << " pets " << bought(have->pets) << " (saved " << bought(want.pets) << ")";
    // Goes by the saved portals, matched by name. Portals found only in the new state are ignored,
    // and a save without a portal list skips this part.
    if (want.portals) {
        for (const PortalData& w : *want.portals) {
            bool found = false;
            if (have->portals)
                for (const PortalData& h : *have->portals)
                    if (h.portalName == w.portalName) {
                        found = true;
                        // An unused portal opens and closes with the wins by itself; its use is for good.
                        if (h.hasBeenUsed != w.hasBeenUsed)
                            diff << " portal " << w.portalName << " used " << h.hasBeenUsed << " (saved "
                                 << w.hasBeenUsed << ")";
                    }
            if (!found) diff << " portal " << w.portalName << " missing";
        }
    }
    if (!diff.str().empty()) Fail(frame, "relaunch", "the new start did not restore the save:" + diff.str());
}

// Reads the save straight from the directory, so no world or Storage has to be running. A file
// that is absent and one that does not parse both give nullopt, which ExpectRestored takes as
// nothing to check.
std::optional<SaveDataWrapper> ReadSavedRecord(const std::string& dataDir) {
    // Binary mode hands the parser the bytes as they are on disk, without line-end translation.
    std::ifstream in(dataDir + "/" + GameSaveManager::kSaveFileName, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    SaveDataWrapper record;
    std::string error;
    if (!ParseSave(text.str(), record, error)) return std::nullopt;
    return record;
}

}  // namespace sky
