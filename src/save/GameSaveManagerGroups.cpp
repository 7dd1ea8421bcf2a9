// The groups of the full save, one Collect/Apply pair each. A group whose component
// is not in the scene writes the defaults of its record and skips its load step; when
// a component lands, its pair is the one place that changes.
#include <algorithm>

#include "audio/AudioManager.h"
#include "audio/SettingsManager.h"
#include "core/GameManager.h"
#include "pets/PetController.h"
#include "pets/PetManager.h"
#include "pets/PetSpawnShop.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "player/PlayerController.h"
#include "progression/PortalController.h"
#include "progression/RebirthController.h"
#include "save/GameSaveManager.h"
#include "tutorial/TutorialManager.h"

namespace sky {

// ---------------------------------------------------------------- game state

void GameSaveManager::CollectGameState(SaveDataWrapper& s) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    s.playerName = gm->playerName;
    s.wins = gm->Wins;
    s.maxJumpCount = gm->MaxJumpCount;
    s.maxJumpHeight = gm->MaxJumpHeight;
    s.autoMaxJumpHeightIncrement = gm->autoMaxJumpHeightIncrement;
}

// Written directly: the load raises no game-state events and refreshes no HUD.
void GameSaveManager::ApplyGameState(const SaveDataWrapper& s) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    gm->playerName = s.playerName;
    gm->Wins = s.wins;
    gm->MaxJumpCount = s.maxJumpCount;
    gm->MaxJumpHeight = s.maxJumpHeight;
    gm->autoMaxJumpHeightIncrement = s.autoMaxJumpHeightIncrement;
}

void GameSaveManager::ApplyPlayerPosition(const SaveDataWrapper& s) {
    if (s.lastPosition) MovePlayer(Vec3(s.lastPosition->x, s.lastPosition->y, s.lastPosition->z));
}

// ---------------------------------------------------------------- rebirth

void GameSaveManager::CollectRebirth(SaveDataWrapper& s) {
    const RebirthController* r = world().FindObjectOfType<RebirthController>();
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
    RebirthController* r = world().FindObjectOfType<RebirthController>();
    if (!r) return;
    r->rebirthCount = s.rebirthCount;
    r->winsForRebirth = s.winsForRebirth;
    r->winsIncrementStep = s.winsIncrementStep;
    r->rebirthBonus = s.rebirthBonus;
    r->rebirthBonusIncrement = s.rebirthBonusIncrement;
}

// ---------------------------------------------------------------- pets

void GameSaveManager::CollectPets(SaveDataWrapper& s) {
    s.pets.emplace();
    if (GameObject* player = PlayerObject())
        for (PetController* pet : player->GetComponentsInChildren<PetController>(true))
            s.pets->push_back({pet->petName, pet->petBought, pet->petEquiped});
}

void GameSaveManager::ApplyPets(const SaveDataWrapper& s) {
    PetManager* manager = petManager.Get();
    if (!s.pets || !manager) {
        Log::Error("[GameSaveManager] PetManager не назначен!");
        return;
    }
    manager->ResetAllPositions();
    GameObject* player = PlayerObject();
    if (!player) return;
    for (PetController* pet : player->GetComponentsInChildren<PetController>(true)) {
        auto it = std::find_if(s.pets->begin(), s.pets->end(),
                               [&](const PetSaveData& p) { return p.name == pet->petName; });
        if (it == s.pets->end()) continue;
        pet->petBought = it->bought;
        pet->petEquiped = it->equipped;
        if (it->equipped) manager->EquipPet(pet);
        else pet->gameObject().SetActive(false);
    }
}

void GameSaveManager::CollectPetShop(SaveDataWrapper& s) {
    s.petShopData = PetShopData{petShop ? petShop->freePetsReceived : 0};
}

void GameSaveManager::ApplyPetShop(const SaveDataWrapper& s) {
    if (PetSpawnShop* shop = petShop.Get(); shop && s.petShopData) shop->freePetsReceived = s.petShopData->freePetsReceived;
}

// ---------------------------------------------------------------- outfit and bonuses

void GameSaveManager::ApplyOutfitGroup(const SaveDataWrapper& s) {
    if (!s.playerOutfit) return;
    OutfitMap outfit;
    for (const OutfitCategory& c : *s.playerOutfit) outfit.emplace_back(c.categoryName, c.activeItems);
    ApplyOutfit(outfit);
}

void GameSaveManager::ApplyBonusGroups(const SaveDataWrapper& s) {
    if (s.jumpBonuses) ApplyBonuses(jumpBonusParent.Get(), *s.jumpBonuses);
    if (s.heightBonuses) ApplyBonuses(heightBonusParent.Get(), *s.heightBonuses);
}

// ---------------------------------------------------------------- tutorial

void GameSaveManager::CollectTutorial(SaveDataWrapper& s) {
    TutorialManager* t = TutorialManager::Instance();
    s.tutorialData = TutorialData{t ? t->TotalProgress() : 0};
}

void GameSaveManager::ApplyTutorial(const SaveDataWrapper& s) {
    if (TutorialManager* t = TutorialManager::Instance(); t && s.tutorialData)
        t->Initialize(s.tutorialData->currentTutorialIndex);
}

// ---------------------------------------------------------------- audio and input

void GameSaveManager::CollectAudio(SaveDataWrapper& s) {
    // Without the audio manager the mixer is at 0 dB: linear 1.
    AudioManager* audio = AudioManager::Instance();
    s.audioSettings = AudioSaveData{audio ? audio->GetMusicVolume() : 1.0f, audio ? audio->GetSFXVolume() : 1.0f};
}

void GameSaveManager::ApplyAudio(const SaveDataWrapper& s) {
    if (!s.audioSettings) return;
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->SetMusicVolume(s.audioSettings->musicVolume);
        audio->SetSFXVolume(s.audioSettings->sfxVolume);
    }
    if (SettingsManager* settings = SettingsManager::Instance())
        settings->UpdateVolumeSliders(s.audioSettings->musicVolume, s.audioSettings->sfxVolume);
}

// The input manager's four sensitivities plug in here; until it lands the record
// carries the input's defaults and the load has nothing to set.
void GameSaveManager::CollectSensitivity(SaveDataWrapper& s) { s.sensitivitySettings = SensitivityData{}; }

void GameSaveManager::ApplySensitivity(const SaveDataWrapper&) {}

float GameSaveManager::SensitivitySliderValue(const SensitivityData& s, bool mobile) {
    return mobile ? s.mobileSensitivityX / 0.16f - 0.5f : s.pcSensitivityX / 20.0f - 0.5f;
}

// ---------------------------------------------------------------- portals

void GameSaveManager::CollectPortals(SaveDataWrapper& s) {
    s.portals.emplace();
    for (PortalController* portal : world().FindObjectsOfType<PortalController>())
        s.portals->push_back({portal->portalName, portal->isOpen(), portal->hasBeenUsed});
}

void GameSaveManager::ApplyPortals(const SaveDataWrapper& s) {
    if (!s.portals) return;
    for (PortalController* portal : world().FindObjectsOfType<PortalController>()) {
        auto it = std::find_if(s.portals->begin(), s.portals->end(),
                               [&](const PortalData& p) { return p.portalName == portal->portalName; });
        if (it != s.portals->end()) portal->ApplyLoadedState(it->isOpen, it->hasBeenUsed);
    }
}

}  // namespace sky
