#pragma once
#include <string>

namespace sky {

class Preferences;
class World;

// Activates the secondary analytics back end once per run, before the first scene
// loads: the app calls ActivateBeforeSceneLoad right after installing the engine
// systems and before it builds the scene.
class SecondaryAnalyticsActivator {
public:
    SecondaryAnalyticsActivator() = delete;

    // The preferences key of the first-launch marker.
    static constexpr const char* kFirstLaunchKey = "SecondaryAnalyticsFirstLaunch";

    static void ActivateBeforeSceneLoad(World& world);
    static void Activate(World& world);
    // True once: when the marker is missing it is written (value 1) and saved at once.
    static bool IsFirstLaunch(Preferences& preferences);
    // The application API key, a deployment setting; never log it.
    static std::string API_KEY(const World& world);
};

}  // namespace sky
