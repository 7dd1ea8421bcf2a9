#pragma once
// The game's sound as the city builds it (audio manager, settings screen, restart
// manager), with the save manager, the input and analytics, in a headless world whose
// recording device also mixes what it hears.
#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "audio/SettingsManager.h"
#include "content/AudioBuilder.h"
#include "content/SettingsBuilder.h"
#include "core/GameManager.h"
#include "monetization/AnalyticsManager.h"
#include "platform/analytics/RecordingSecondaryAnalyticsBackend.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "platform/core/GameObject.h"
#include "platform/device/Device.h"
#include "platform/storage/Storage.h"
#include "platform/ui/Slider.h"
#include "player/PlayerInputManager.h"
#include "save/GameSaveManager.h"
#include "support/TestWorld.h"

namespace sky::test {

struct AudioScene {
    TestWorld w;
    AudioManager* audio = nullptr;
    SettingsManager* settings = nullptr;
    GameSaveManager* save = nullptr;
    PlayerInputManager* input = nullptr;
    GameObject* screen = nullptr;

    explicit AudioScene(bool mobile = false) {
        w->GetSystem<Device>()->SetMobile(mobile);
        w.audio().StartMixing();
        w.Load([this](World& world) {
            world.CreateObject("GameManager")->AddComponent<GameManager>();
            save = world.CreateObject("GameSaveManager")->AddComponent<GameSaveManager>();
            world.CreateObject("AnalyticsManager")->AddComponent<AnalyticsManager>();
            input = world.CreateObject("PlayerInput")->AddComponent<PlayerInputManager>();
            audio = content::BuildAudio(world)->GetComponent<AudioManager>();
            screen = content::BuildSettingsScreen(world);
            settings = screen->GetComponent<SettingsManager>();
        });
        w.Step(2);
    }

    Slider& SliderOf(const Ref<Slider>& s) { return *s.Get(); }
    // Opens the screen and lets it start (its bindings are made before its first frame).
    void Open() {
        screen->SetActive(true);
        w.Step();
    }
    int Saves() { return static_cast<int>(Events("save_complete").size()); }
    std::vector<RecordedAnalyticsEvent> Events(const std::string& name) {
        std::vector<RecordedAnalyticsEvent> out;
        for (auto& e : w.secondaryAnalytics().Events())
            if (e.name == name) out.push_back(e);
        return out;
    }
};

}  // namespace sky::test
