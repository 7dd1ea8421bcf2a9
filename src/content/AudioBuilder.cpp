/*
 * Builds the object tree that plays the game's sound and wires it together before returning its
 * root. Clip names are looked up in the audio system and stored in the manager's two lists, then
 * three child sources are created and handed to the manager by role. The click handler joins the
 * same root, while the restart manager gets a separate one that the caller does not receive.
 */
#include "content/AudioBuilder.h"

#include "audio/AudioManager.h"
#include "audio/UIAudioHandler.h"
#include "core/GameRestartManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace sky::content {
namespace {

// Each name is both the key stored in the manager and the clip looked up, so a rename has to match
// the clip library too.
const char* const kUiSounds[] = {"ButtonClick", "RewardBonus", "OpenPortalRewardBonus"};
const char* const kCommonSounds[] = {"BonusDestroy", "BotDeath",     "BulletHit",  "EnterPortal",      "GoodHit1",
                                     "GoodHit2",     "GoodHit3",     "GrenadeExplosion", "GrenadeThrow", "HeightBonus",
                                     "JumpBonus",    "OpenPortal",   "PlayerDeath", "RebirthBonus",    "Victory",
                                     "WinBonus",     "WrongHit"};

AudioSource* Source(World& world, const char* name, GameObject* parent, AudioGroup group) {
    auto* source = world.CreateObject(name, parent)->AddComponent<AudioSource>();
    source->outputGroup = group;
    // Keeps a source silent until something plays it; the music source turns this back on below.
    source->playOnAwake = false;
    return source;
}

}  // namespace

GameObject* BuildAudio(World& world) {
    World::ConstructionScope scope(world);
    GameObject* root = world.CreateObject("AudioManager");
    AudioSystem* audio = world.GetSystem<AudioSystem>();
    auto* manager = root->AddComponent<AudioManager>();
    // Without an audio system both lists stay empty and the music has no clip, but the sources and
    // managers are still built.
    if (audio) {
        for (const char* name : kUiSounds) manager->uiSounds.push_back({name, audio->clips().Find(name)});
        for (const char* name : kCommonSounds) manager->commonSounds.push_back({name, audio->clips().Find(name)});
    }
    AudioSource* music = Source(world, "Music", root, AudioGroup::Music);
    music->clip = audio ? audio->clips().Find("MusicMain") : nullptr;
    music->loop = true;
    music->playOnAwake = true;
    music->volume = 0.8f;
    manager->musicSource = music;
    manager->commonSfxSource = Source(world, "CommonSfx", root, AudioGroup::Effects);
    manager->uiSfxSource = Source(world, "UiSfx", root, AudioGroup::Interface);
    root->AddComponent<UIAudioHandler>();
    world.CreateObject("GameRestartManager")->AddComponent<GameRestartManager>();
    return root;
}

}  // namespace sky::content
