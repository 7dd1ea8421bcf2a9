/*
 * Collects one world's audio state into a JSON object whose keys keep the order in which they are
 * written here. Levels, voices and recent starts come from the AudioSystem; volumes and music
 * state come from the AudioManager instance and turn into null, false or an empty string without
 * one.
 */
#include "audio/AudioDump.h"

#include <array>
#include <string>

#include "audio/AudioManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"
#include "platform/text/Format.h"

namespace sky {
namespace {
// Goes through decimal text because 0.1f cast straight to double would be dumped as
// 0.10000000149011612.
double Num(float f) { return std::stod(text::Shortest(f)); }
}  // namespace

nlohmann::ordered_json AudioDumpSection(World& world) {
    AudioSystem* audio = world.GetSystem<AudioSystem>();
    if (!audio) return nullptr;
    nlohmann::ordered_json s;
    nlohmann::ordered_json levels;
    for (const char* name : {AudioMixer::kMasterVolume, AudioMixer::kMusicVolume, AudioMixer::kSfxVolume}) {
        float db = 0;
        // A level the mixer can't give is left out instead of being reported as 0.
        if (audio->mixer().GetFloat(name, db)) levels[name] = Num(db);
    }
    s["decibels"] = std::move(levels);
    AudioManager* manager = AudioManager::Instance();
    // The instance may belong to another world, whose state must not appear in this dump.
    if (manager && &manager->world() != &world) manager = nullptr;
    s["musicVolume"] = manager ? nlohmann::ordered_json(Num(manager->GetMusicVolume())) : nullptr;
    s["sfxVolume"] = manager ? nlohmann::ordered_json(Num(manager->GetSFXVolume())) : nullptr;
    AudioSource* music = manager ? manager->musicSource.Get() : nullptr;
    s["musicPlaying"] = music && music->isPlaying();
    s["musicClip"] = music && music->clip ? music->clip->name : std::string();
    s["isAudioPaused"] = manager && manager->isAudioPaused;
    s["voices"] = audio->voiceCount();
    s["soundsStarted"] = audio->startCount();
    std::array<AudioSystem::StartedSound, AudioSystem::kRecentStarts> recent;
    const size_t n = audio->RecentStarts(recent);
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (size_t i = 0; i < n; ++i) {
        nlohmann::ordered_json e;
        e["name"] = recent[i].clip ? recent[i].clip->name : std::string();
        e["group"] = AudioGroupName(recent[i].group);
        // Parsed back from text with three decimals, so the value stays a JSON number.
        e["time"] = std::stod(text::Fixed(recent[i].clock, 3));
        list.push_back(std::move(e));
    }
    s["recentSounds"] = std::move(list);
    return s;
}

}  // namespace sky
