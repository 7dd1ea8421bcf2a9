/*
 * Gathers the settings for the secondary analytics back end and hands them to AnalyticsSystem in
 * one call. The first-launch marker in the preferences decides whether the activation is reported
 * as an update.
 */
#include "monetization/SecondaryAnalyticsActivator.h"

#include "platform/analytics/AnalyticsSystem.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/device/DeploymentSettings.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/Storage.h"

namespace sky {

void SecondaryAnalyticsActivator::ActivateBeforeSceneLoad(World& world) { Activate(world); }

std::string SecondaryAnalyticsActivator::API_KEY(const World& world) {
    if (const auto* settings = world.GetSystem<DeploymentSettings>()) return settings->secondaryAnalyticsApiKey();
    return DeploymentSettings::kDefaultSecondaryAnalyticsApiKey;
}

bool SecondaryAnalyticsActivator::IsFirstLaunch(Preferences& preferences) {
    // Only the presence of the key counts, not its value. A second call in the same run therefore
    // returns false.
    if (preferences.HasKey(kFirstLaunchKey)) return false;
    preferences.SetInt(kFirstLaunchKey, 1);
    preferences.Save();
    return true;
}

void SecondaryAnalyticsActivator::Activate(World& world) {
    AnalyticsSystem* system = world.GetSystem<AnalyticsSystem>();
    if (!system) {
        Log::Error("SecondaryAnalyticsActivator: AnalyticsSystem не установлен");
        return;
    }
    SecondaryActivationSettings settings;
    settings.apiKey = API_KEY(world);
    Storage* storage = world.GetSystem<Storage>();
    // Without storage every launch looks like the first one.
    bool firstLaunch = storage ? IsFirstLaunch(storage->preferences()) : true;
    // Launch one finds no marker and passes false; launch two finds it and passes true.
    settings.firstActivationAsUpdate = !firstLaunch;
    system->ActivateSecondary(settings);
}

}  // namespace sky
