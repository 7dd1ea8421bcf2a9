/*
 * Brings the primary analytics back end up in a coroutine that gives the frame loop a turn between
 * polls. Awake claims the single instance, makes sure a back end exists and the setting allows it,
 * then opens the start-up and launches InitializeBackend. That routine waits for the dependency
 * answer, creates the app and turns crash collection on. Its exits go through EndStartup, which
 * closes what BeginPrimaryStartup opened; OnDestroy does the same for a start-up still running.
 * LogError is independent of this sequence.
 */
#include "monetization/PrimaryAnalyticsManager.h"

#include <optional>
#include <string>

#include "platform/analytics/AnalyticsSystem.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/device/DeploymentSettings.h"

namespace sky {
namespace {
constexpr const char* kInitFailed = "PrimaryAnalyticsManager: Ошибка инициализации первичной аналитики: ";

// Runs one start-up step; false, with the reason, when the SDK threw.
template <class F>
bool TryStep(F&& f, std::string& error) {
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        // The reason is written only on failure, so callers read it only after a false result.
        error = e.what();
    } catch (...) {
        error = "неизвестное исключение";
    }
    return false;
}
}  // namespace

void PrimaryAnalyticsManager::Awake() {
    // Leaving here keeps startupRunning_ false, so OnDestroy of a refused instance does not close
    // the start-up.
    if (!RegisterInstance(true)) return;
    AnalyticsSystem* system = world().GetSystem<AnalyticsSystem>();
    if (!system) {
        Log::Error("PrimaryAnalyticsManager: AnalyticsSystem не установлен");
        return;
    }
    if (!system->hasPrimaryBackend()) {
        Log::Warning("PrimaryAnalyticsManager: первичной аналитики на этой платформе нет");
        return;
    }
    if (!_analyticsEnabled) {
        Log::Info("PrimaryAnalyticsManager: Первичная аналитика отключена настройкой _analyticsEnabled");
        // The disabled case still reports the start-up as finished, without having begun one;
        // startupRunning_ stays false, so OnDestroy does not report it again.
        system->FinishPrimaryStartup();
        return;
    }
    system->BeginPrimaryStartup();
    // Set before the routine is launched: EndStartup clears it, and a routine that ended at once
    // would otherwise leave it true.
    startupRunning_ = true;
    StartRoutine(InitializeBackend());
}

void PrimaryAnalyticsManager::OnDestroy() {
    // A start-up cut short must not leave the waiting events stuck for the rest of the run.
    if (startupRunning_) EndStartup();
}

Routine PrimaryAnalyticsManager::InitializeBackend() {
    std::string error;
    AnalyticsSystem* system = world().GetSystem<AnalyticsSystem>();
    if (!system || !system->hasPrimaryBackend()) {
        EndStartup();
        co_return;
    }
    if (!TryStep([&] { system->primaryBackend().BeginDependencyCheck(); }, error)) {
        Log::Error(kInitFailed + error);
        EndStartup();
        co_return;
    }
    // Empty means the check is still pending. The loop polls before it waits, so an answer that is
    // already there costs no extra frame.
    std::optional<DependencyStatus> status;
    for (;;) {
        // The system is re-fetched after every wait: nothing is held across frames.
        system = world().GetSystem<AnalyticsSystem>();
        if (!system || !system->hasPrimaryBackend()) {
            EndStartup();
            co_return;
        }
        // A throwing poll ends the start-up; it is not retried on the next frame.
        if (!TryStep([&] { status = system->primaryBackend().PollDependencyCheck(); }, error)) {
            Log::Error(kInitFailed + error);
            EndStartup();
            co_return;
        }
        if (status) break;
        co_await NextFrame();
    }
    if (*status != DependencyStatus::Available) {
        Log::Error(std::string("PrimaryAnalyticsManager: Не удалось разрешить зависимости первичной аналитики: ") +
                   DependencyStatusName(*status));
        Log::Error("PrimaryAnalyticsManager: Проверьте, что идентификатор приложения сборки совпадает с "
                   "идентификатором в файле конфигурации первичной аналитики");
        EndStartup();
        co_return;
    }
    // No wait lies between the last pass of the loop and this point, so the system fetched there
    // is still the current one.
    const DeploymentSettings* settings = world().GetSystem<DeploymentSettings>();
    std::string configFile = settings ? settings->primaryAnalyticsConfigFile()
                                      : std::string(DeploymentSettings::kDefaultPrimaryAnalyticsConfigFile);
    // Both calls form one step: if crash collection throws after the app was created, initialized_
    // still stays false.
    bool ok = TryStep(
        [&] {
            system->primaryBackend().InitializeDefaultApp(configFile);
            system->primaryBackend().SetCrashCollectionEnabled(true);
        },
        error);
    if (ok) {
        initialized_ = true;
        Log::Info("PrimaryAnalyticsManager: Первичная аналитика инициализирована");
    } else {
        Log::Error(kInitFailed + error);
    }
    EndStartup();
}

void PrimaryAnalyticsManager::EndStartup() {
    // Cleared first, so a later OnDestroy does not finish the start-up a second time.
    startupRunning_ = false;
    if (AnalyticsSystem* system = world().GetSystem<AnalyticsSystem>()) system->FinishPrimaryStartup();
}

void PrimaryAnalyticsManager::LogError(const std::exception& error) { LogError(std::string_view(error.what())); }

void PrimaryAnalyticsManager::LogError(std::string_view message) {
    // The view is copied into an owned string before it is handed on. Without the analytics system
    // the report is dropped silently; initialized_ is not consulted.
    if (AnalyticsSystem* system = world().GetSystem<AnalyticsSystem>()) system->RecordNonFatal(std::string(message));
}

}  // namespace sky
