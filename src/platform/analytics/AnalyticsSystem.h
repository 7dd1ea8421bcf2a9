#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/analytics/PrimaryAnalyticsBackend.h"
#include "platform/analytics/SecondaryAnalyticsBackend.h"
#include "platform/core/WorldSystem.h"

namespace sky {

// The two analytics back ends of a world and the one door game code goes through.
//
// Every call into a back end is wrapped: an SDK that throws is logged and the
// caller carries on, so analytics can never break gameplay. Events go to each back
// end as they are reported, also while it is still starting (the primary's
// dependency check, the secondary's activation): the SDKs take them at any time.
// Only while a back end is absent (removed, on a platform without it) do its events
// wait, in order, at most kMaxPending of them, for the next one installed.
class AnalyticsSystem : public WorldSystem {
public:
    static constexpr size_t kMaxPending = 1000;

    // Local back ends writing JSON lines into dataDir.
    explicit AnalyticsSystem(const std::filesystem::path& dataDir);
    ~AnalyticsSystem() override;

    // A freshly installed back end has not started, and takes what waited for one.
    template <class T, class... Args>
    T& InstallPrimary(Args&&... args) {
        auto b = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *b;
        ReplacePrimary(std::move(b));
        return ref;
    }
    template <class T, class... Args>
    T& InstallSecondary(Args&&... args) {
        auto b = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *b;
        ReplaceSecondary(std::move(b));
        return ref;
    }

    // No back end of that kind: its events wait for the next one installed.
    void RemovePrimary();
    void RemoveSecondary();
    bool hasPrimaryBackend() const { return primary_ != nullptr; }
    bool hasSecondaryBackend() const { return secondary_ != nullptr; }

    // The raw back ends, for the start-up components, which wrap their own calls.
    // Only while one is present (see has...Backend).
    PrimaryAnalyticsBackend& primaryBackend() { return *primary_; }
    SecondaryAnalyticsBackend& secondaryBackend() { return *secondary_; }

    // ---- start-up: recorded for the dump; events never wait for it
    void BeginPrimaryStartup();
    void FinishPrimaryStartup();
    bool primaryStarted() const { return primaryStarted_; }
    // Activates the secondary. False when the SDK threw (logged) or there is none.
    bool ActivateSecondary(const SecondaryActivationSettings& settings);
    bool secondaryActivated() const { return secondaryActivated_; }

    // ---- events
    void LogPrimary(const std::string& name, AnalyticsParams params);
    void RecordNonFatal(const std::string& message);
    void ReportSecondary(const std::string& name, AnalyticsParams params);
    void SendSecondaryBuffer();
    void OnApplicationPause(bool paused);

    size_t pendingPrimaryCount() const { return pendingPrimary_.size(); }
    size_t pendingSecondaryCount() const { return pendingSecondary_.size(); }
    int64_t failedCalls() const { return failedCalls_; }
    int64_t droppedEvents() const { return dropped_; }

private:
    struct Pending {
        enum class Kind { Event, NonFatal, Flush } kind;
        std::string name;
        AnalyticsParams params;
    };
    void ReplacePrimary(std::unique_ptr<PrimaryAnalyticsBackend> b);
    void ReplaceSecondary(std::unique_ptr<SecondaryAnalyticsBackend> b);
    bool Queue(std::vector<Pending>& queue, Pending p);
    void DeliverWaitingPrimary();
    void DeliverWaitingSecondary();
    void DeliverPrimary(const Pending& p);
    void DeliverSecondary(const Pending& p);
    template <class F>
    bool Guard(const char* backend, const std::string& what, F&& f);

    std::unique_ptr<PrimaryAnalyticsBackend> primary_;
    std::unique_ptr<SecondaryAnalyticsBackend> secondary_;
    std::vector<Pending> pendingPrimary_;
    std::vector<Pending> pendingSecondary_;
    bool primaryStarted_ = false;
    bool secondaryActivated_ = false;
    int64_t failedCalls_ = 0;
    int64_t dropped_ = 0;
};

}  // namespace sky
