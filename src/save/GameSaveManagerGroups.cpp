// The groups of the full save, one Collect/Apply pair each. A group whose component
// is not in the scene writes the defaults of its record and skips its load step; when
// a component lands, its pair is the one place that changes.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <type_traits>

#include "audio/AudioManager.h"
#include "audio/SettingsManager.h"
#include "core/GameManager.h"
#include "hud/UIManager.h"
#include "pets/PetController.h"
#include "pets/PetManager.h"
#include "pets/PetSpawnShop.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "player/PlayerController.h"
#include "player/PlayerInputManager.h"
#include "progression/PortalController.h"
#include "progression/RebirthController.h"
#include "save/GameSaveManager.h"
#include "tutorial/TutorialManager.h"

namespace sky {
namespace {

// One loaded value: true when it is finite and within [lo, hi]; otherwise one line
// says so and the caller keeps what the game has.
template <class T>
bool Sane(const char* key, T value, T lo, T hi) {
    // Both limits are inclusive and nothing is clamped. NaN fails the comparisons by itself; the
    // finite test is compiled for floating-point types alone.
    bool ok = value >= lo && value <= hi;
    if constexpr (std::is_floating_point_v<T>) ok = ok && std::isfinite(value);
    if (!ok)
        Log::Warning(std::string("[GameSaveManager] gamesave.json: ") + key + " = " + std::to_string(value) +
                     " вне допустимых пределов [" + std::to_string(lo) + ", " + std::to_string(hi) +
                     "], оставлено текущее значение");
    return ok;
}

// A rejected value costs just its own field, and the rest of the group still loads. T is deduced
// from four arguments that must agree, which is why float fields are given 0.0f and integer ones
// 0.
template <class T>
void Take(const char* key, T value, T lo, T hi, T& field) {
    if (Sane(key, value, lo, hi)) field = value;
}

// Upper limit for counters without a cap of their own; for an int the lower limit is then the one
// that can reject.
constexpr int kMaxInt = std::numeric_limits<int>::max();

}  // namespace

// ---------------------------------------------------------------- game state

void GameSaveManager::CollectGameState(SaveDataWrapper& s) {
    GameManager* gm = GameManager::Instance();
    // Without the game manager the record keeps the values it came with.
    if (!gm) return;
    s.playerName = gm->playerName;
    s.wins = gm->Wins;
    s.maxJumpCount = gm->MaxJumpCount;
    s.maxJumpHeight = gm->MaxJumpHeight;
    s.autoMaxJumpHeightIncrement = gm->autoMaxJumpHeightIncrement;
}

// Written directly: the load raises no game-state events (nothing is won or spent). The
// counters on screen are refreshed, though: a HUD left at the old values would tell a
// player who relaunched that their wins were gone.
void GameSaveManager::ApplyGameState(const SaveDataWrapper& s) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    gm->playerName = s.playerName;
    // Counters may be zero, but the jump count must be at least 1: a stored 0 or 5000 is rejected
    // and the current count stays.
    Take("wins", s.wins, 0, kMaxInt, gm->Wins);
    Take("maxJumpCount", s.maxJumpCount, 1, kMaxJumpCountCap, gm->MaxJumpCount);
    Take("maxJumpHeight", s.maxJumpHeight, 0.0f, kMaxHeightUnits, gm->MaxJumpHeight);
    // The field is an int, so the float limit is cast to match; 1e9 fits into 32 bits.
    Take("autoMaxJumpHeightIncrement", s.autoMaxJumpHeightIncrement, 0, static_cast<int>(kMaxHeightUnits),
         gm->autoMaxJumpHeightIncrement);
    // A fresh series of the loaded size, as after landing.
    gm->UpdateJumpsLeft(gm->MaxJumpCount);
    // The HUD is given the manager's fields, not the record's, so after a rejected value it shows
    // what is really in effect.
    if (UIManager* ui = UIManager::Instance()) {
        ui->UpdateWins(gm->Wins);
        ui->UpdateMaxJumpCount(gm->MaxJumpCount);
        ui->UpdateMaxJumpHeight(gm->MaxJumpHeight);
        ui->UpdateJumpSettingsTexts(gm->MaxJumpCount, gm->MaxJumpHeight);
    }
}

void GameSaveManager::ApplyPlayerPosition(const SaveDataWrapper& s) {
    // No stored position leaves the player where the scene put them, without a warning.
    if (!s.lastPosition) return;
    const Vec3 p(s.lastPosition->x, s.lastPosition->y, s.lastPosition->z);
    if (IsSafePosition(p, "lastPosition")) MovePlayer(p);
}

// ---------------------------------------------------------------- rebirth

void GameSaveManager::CollectRebirth(SaveDataWrapper& s) {
    // Saving and loading pick the controller through the same FirstActive call, so both work on
    // the one that is active at that moment.
    const RebirthController* r = RebirthController::FirstActive(world());
    if (!r) {
        // A scene without a rebirth offer saves a fresh rebirth progression.
        s.rebirthCount = 0;
        s.winsForRebirth = 10;
        s.winsIncrementStep = 5;
        s.rebirthBonus = 50;
        s.rebirthBonusIncrement = 10;
        return;
    }
    s.rebirthCount = r->rebirthCount;
    s.winsForRebirth = r->winsForRebirth;
    s.winsIncrementStep = r->winsIncrementStep;
    s.rebirthBonus = r->rebirthBonus;
    s.rebirthBonusIncrement = r->rebirthBonusIncrement;
}

void GameSaveManager::ApplyRebirth(const SaveDataWrapper& s) {
    RebirthController* r = RebirthController::FirstActive(world());
    if (!r) return;
    // Each value is judged alone, so a record with one bad number can leave a mix of loaded and
    // current values. Counts are ints, while the two bonuses are floats limited like the jump
    // heights.
    Take("rebirthCount", s.rebirthCount, 0, kMaxInt, r->rebirthCount);
    Take("winsForRebirth", s.winsForRebirth, 0, kMaxInt, r->winsForRebirth);
    Take("winsIncrementStep", s.winsIncrementStep, 0, kMaxInt, r->winsIncrementStep);
    Take("rebirthBonus", s.rebirthBonus, 0.0f, kMaxHeightUnits, r->rebirthBonus);
    Take("rebirthBonusIncrement", s.rebirthBonusIncrement, 0.0f, kMaxHeightUnits, r->rebirthBonusIncrement);
}

// ---------------------------------------------------------------- pets

void GameSaveManager::CollectPets(SaveDataWrapper& s) {
    // The list is created even when there is no player or no pet. An empty list then means "no
    // pets", which ApplyPets can tell from a group that is absent.
    s.pets.emplace();
    if (GameObject* player = PlayerObject())
        for (PetController* pet : player->GetComponentsInChildren<PetController>(true))
            s.pets->push_back({pet->petName, pet->petBought, pet->petEquiped});
}

void GameSaveManager::ApplyPets(const SaveDataWrapper& s) {
    PetManager* manager = petManager.Get();
    // Both the list and the manager must be there before anything is reset; otherwise the pets are
    // left as they are.
    if (!s.pets || !manager) {
        Log::Error("[GameSaveManager] PetManager не назначен!");
        return;
    }
    // Done once and before the loop, so the reset cannot disturb what EquipPet sets up below.
    manager->ResetAllPositions();
    GameObject* player = PlayerObject();
    if (!player) return;
    for (PetController* pet : player->GetComponentsInChildren<PetController>(true)) {
        // Pets are matched by name, and the first entry with that name wins. A pet without an
        // entry keeps its current state, and an entry without a pet is ignored.
        auto it = std::find_if(s.pets->begin(), s.pets->end(),
                               [&](const PetSaveData& p) { return p.name == pet->petName; });
        if (it == s.pets->end()) continue;
        // The flags are set before EquipPet is called, so it already finds the loaded state. A pet
        // that is bought but not equipped keeps its ownership and has its object switched off.
        pet->petBought = it->bought;
        pet->petEquiped = it->equipped;
        if (it->equipped) manager->EquipPet(pet);
        else pet->gameObject().SetActive(false);
    }
}

void GameSaveManager::CollectPetShop(SaveDataWrapper& s) {
    // Without a shop the count is stored as 0.
    s.petShopData = PetShopData{petShop ? petShop->freePetsReceived : 0};
}

void GameSaveManager::ApplyPetShop(const SaveDataWrapper& s) {
    // Needs both the shop and the stored group; if either is absent the step is skipped silently.
    if (PetSpawnShop* shop = petShop.Get(); shop && s.petShopData)
        Take("petShopData.freePetsReceived", s.petShopData->freePetsReceived, 0, kMaxInt, shop->freePetsReceived);
}

// ---------------------------------------------------------------- outfit and bonuses

void GameSaveManager::ApplyOutfitGroup(const SaveDataWrapper& s) {
    // An absent group leaves the outfit alone, whereas a present but empty one is still passed to
    // ApplyOutfit. The copy keeps the order of the categories and does not merge repeated names.
    if (!s.playerOutfit) return;
    OutfitMap outfit;
    for (const OutfitCategory& c : *s.playerOutfit) outfit.emplace_back(c.categoryName, c.activeItems);
    ApplyOutfit(outfit);
}

void GameSaveManager::ApplyBonusGroups(const SaveDataWrapper& s) {
    // The two lists are independent: a file holding just one of them still restores that one.
    if (s.jumpBonuses) ApplyBonuses(jumpBonusParent.Get(), *s.jumpBonuses);
    if (s.heightBonuses) ApplyBonuses(heightBonusParent.Get(), *s.heightBonuses);
}

// ---------------------------------------------------------------- tutorial

void GameSaveManager::CollectTutorial(SaveDataWrapper& s) {
    TutorialManager* t = TutorialManager::Instance();
    // The stored "index" is what TotalProgress() returns, and ApplyTutorial hands the same number
    // to Initialize. Whoever changes the meaning of one must change the other.
    s.tutorialData = TutorialData{t ? t->TotalProgress() : 0};
}

void GameSaveManager::ApplyTutorial(const SaveDataWrapper& s) {
    // The stored group is tested before Sane reads from it, so this order must stay. The check has
    // no upper limit tied to the number of tutorials.
    if (TutorialManager* t = TutorialManager::Instance(); t && s.tutorialData &&
        Sane("tutorialData.currentTutorialIndex", s.tutorialData->currentTutorialIndex, 0, kMaxInt))
        t->Initialize(s.tutorialData->currentTutorialIndex);
}

// ---------------------------------------------------------------- audio and input

void GameSaveManager::CollectAudio(SaveDataWrapper& s) {
    // Without the audio manager the mixer is at 0 dB: linear 1.
    AudioManager* audio = AudioManager::Instance();
    s.audioSettings = AudioSaveData{audio ? audio->GetMusicVolume() : 1.0f, audio ? audio->GetSFXVolume() : 1.0f};
}

void GameSaveManager::ApplyAudio(const SaveDataWrapper& s) {
    // The two volumes are accepted or refused together: music 0.8 with effects 1.5 applies
    // neither. The tests stop at the first failure, so one warning appears even if both are bad.
    if (!s.audioSettings || !Sane("audioSettings.musicVolume", s.audioSettings->musicVolume, 0.0f, 1.0f) ||
        !Sane("audioSettings.sfxVolume", s.audioSettings->sfxVolume, 0.0f, 1.0f))
        return;
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->SetMusicVolume(s.audioSettings->musicVolume);
        audio->SetSFXVolume(s.audioSettings->sfxVolume);
    }
    // The sliders are set from the record even when there is no audio manager in the scene.
    if (SettingsManager* settings = SettingsManager::Instance())
        settings->UpdateVolumeSliders(s.audioSettings->musicVolume, s.audioSettings->sfxVolume);
}

// Without the input manager the record carries the input's defaults.
void GameSaveManager::CollectSensitivity(SaveDataWrapper& s) {
    // Set first so that the group is present in the record either way.
    s.sensitivitySettings = SensitivityData{};
    if (PlayerInputManager* input = PlayerInputManager::Instance())
        s.sensitivitySettings = SensitivityData{input->pcSensitivityX, input->pcSensitivityY, input->mobileSensitivityX,
                                                input->mobileSensitivityY};
}

void GameSaveManager::ApplySensitivity(const SaveDataWrapper& s) {
    PlayerInputManager* input = PlayerInputManager::Instance();
    // Without the input manager the slider is not updated either, since its position is calculated
    // from the input's values.
    if (!s.sensitivitySettings || !input) return;
    const SensitivityData& d = *s.sensitivitySettings;
    // Zero would freeze the camera; the smallest the settings slider gives is half the default.
    const float lo = std::numeric_limits<float>::min();
    // For a float, min() is the smallest positive normal number, not the most negative one, so
    // zero and negative values are refused. The four axes are checked one by one.
    Take("sensitivitySettings.pcSensitivityX", d.pcSensitivityX, lo, kMaxSensitivity, input->pcSensitivityX);
    Take("sensitivitySettings.pcSensitivityY", d.pcSensitivityY, lo, kMaxSensitivity, input->pcSensitivityY);
    Take("sensitivitySettings.mobileSensitivityX", d.mobileSensitivityX, lo, kMaxSensitivity,
         input->mobileSensitivityX);
    Take("sensitivitySettings.mobileSensitivityY", d.mobileSensitivityY, lo, kMaxSensitivity,
         input->mobileSensitivityY);
    // The slider follows the values now in the input manager, so a refused number does not show up
    // on it.
    if (SettingsManager* settings = SettingsManager::Instance()) {
        const SensitivityData applied{input->pcSensitivityX, input->pcSensitivityY, input->mobileSensitivityX,
                                      input->mobileSensitivityY};
        settings->UpdateSensitivitySlider(SensitivitySliderValue(applied, input->IsMobilePlatform()));
    }
}

// Only the X axis counts. On PC, 10 gives 0, 20 gives 0.5 and 30 gives 1; on mobile, 0.16 gives
// 0.5. The result is not clamped: the largest accepted PC value, 10000, gives 499.5.
float GameSaveManager::SensitivitySliderValue(const SensitivityData& s, bool mobile) {
    return mobile ? s.mobileSensitivityX / 0.16f - 0.5f : s.pcSensitivityX / 20.0f - 0.5f;
}

// ---------------------------------------------------------------- portals

void GameSaveManager::CollectPortals(SaveDataWrapper& s) {
    // Portals that are inactive in the hierarchy are left out, so their state is not in the file.
    // An empty list is still written as a present group.
    s.portals.emplace();
    for (PortalController* portal : PortalController::Members(world()))
        if (portal->gameObject().activeInHierarchy()) s.portals->push_back({portal->portalName, portal->isOpen(), portal->hasBeenUsed});
}

void GameSaveManager::ApplyPortals(const SaveDataWrapper& s) {
    if (!s.portals) return;
    for (PortalController* portal : PortalController::Members(world())) {
        // The same filter as in CollectPortals: a portal that is inactive during the load does not
        // receive its stored state.
        if (!portal->gameObject().activeInHierarchy()) continue;
        // The portal name is the key, so renaming a portal cuts it off from older saves. Portals
        // sharing a name all get the first matching entry, and one without an entry stays as it
        // is.
        auto it = std::find_if(s.portals->begin(), s.portals->end(),
                               [&](const PortalData& p) { return p.portalName == portal->portalName; });
        if (it != s.portals->end()) portal->ApplyLoadedState(it->isOpen, it->hasBeenUsed);
    }
}

}  // namespace sky
