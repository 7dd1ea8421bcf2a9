/*
 * Routes events to two independent analytics back ends, each with its own waiting list. A report
 * is packed into a Pending, which is delivered at once if the back end exists and queued
 * otherwise; installing a back end drains its list in order through the same delivery code. Calls
 * into a back end run inside Guard, which turns exceptions into a count and a log entry. The
 * started and activated flags are only recorded here and do not hold events back.
 */
#include "platform/analytics/AnalyticsSystem.h"

#include <exception>

#include "platform/analytics/LocalPrimaryAnalyticsBackend.h"
#include "platform/analytics/LocalSecondaryAnalyticsBackend.h"
#include "platform/core/Log.h"

namespace sky {
namespace {
// Past this many, failures are counted but no longer logged one by one.
constexpr int64_t kLoggedFailures = 10;
}  // namespace

const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
        case DependencyStatus::UnavailableUpdateRequired: return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    return "UnavailableOther";
}

AnalyticsSystem::AnalyticsSystem(const std::filesystem::path& dataDir)
    : primary_(std::make_unique<LocalPrimaryAnalyticsBackend>(dataDir / LocalPrimaryAnalyticsBackend::kFileName)),
      secondary_(
          std::make_unique<LocalSecondaryAnalyticsBackend>(dataDir / LocalSecondaryAnalyticsBackend::kFileName)) {}

AnalyticsSystem::~AnalyticsSystem() {
    // Whatever never had a back end is lost with the run; the buffer of the secondary
    // goes out with its own destruction.
    if (!pendingPrimary_.empty() || !pendingSecondary_.empty())
        Log::Warning("AnalyticsSystem: при завершении не доставлено событий: " +
                     std::to_string(pendingPrimary_.size() + pendingSecondary_.size()));
}

// The old back end is destroyed by the assignment, before waiting events reach the new one, so
// references taken from InstallPrimary or primaryBackend end here. With null, the delivery below
// returns at once and the list stays as it is.
void AnalyticsSystem::ReplacePrimary(std::unique_ptr<PrimaryAnalyticsBackend> b) {
    primary_ = std::move(b);
    primaryStarted_ = false;
    DeliverWaitingPrimary();
}

void AnalyticsSystem::ReplaceSecondary(std::unique_ptr<SecondaryAnalyticsBackend> b) {
    secondary_ = std::move(b);
    secondaryActivated_ = false;
    DeliverWaitingSecondary();
}

void AnalyticsSystem::RemovePrimary() { ReplacePrimary(nullptr); }
void AnalyticsSystem::RemoveSecondary() { ReplaceSecondary(nullptr); }

void AnalyticsSystem::DeliverWaitingPrimary() {
    if (!primary_) return;
    // The list is taken over before delivery, so each waiting event is tried once: if its call
    // throws, Guard counts the failure and the event is not queued again.
    auto waiting = std::move(pendingPrimary_);
    pendingPrimary_.clear();
    for (const auto& p : waiting) DeliverPrimary(p);
}

void AnalyticsSystem::DeliverWaitingSecondary() {
    if (!secondary_) return;
    auto waiting = std::move(pendingSecondary_);
    pendingSecondary_.clear();
    for (const auto& p : waiting) DeliverSecondary(p);
}

// Runs f at once, so the callers' lambdas may capture locals by reference. Returns true only if f
// came back without throwing; what names the call or event in the log.
template <class F>
bool AnalyticsSystem::Guard(const char* backend, const std::string& what, F&& f) {
    std::string reason;
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        reason = e.what();
    } catch (...) {
        reason = "неизвестное исключение";
    }
    ++failedCalls_;
    // The count rises first, so failures 1 to 10 are logged, the tenth is followed by the closing
    // notice, and the eleventh only raises failedCalls_. Both back ends share this count.
    if (failedCalls_ <= kLoggedFailures)
        Log::Error(std::string("AnalyticsSystem: сбой ") + backend + " (" + what + "): " + reason);
    if (failedCalls_ == kLoggedFailures)
        Log::Error("AnalyticsSystem: дальнейшие сбои аналитики не записываются в журнал");
    return false;
}

// A full list refuses the new entry and keeps the oldest ones, so what is delivered later is an
// unbroken run from the start of the wait.
bool AnalyticsSystem::Queue(std::vector<Pending>& queue, Pending p) {
    if (queue.size() >= kMaxPending) {
        // dropped_ is shared by both lists, so the warning appears once per system, at the first
        // drop from either.
        if (dropped_++ == 0)
            Log::Warning("AnalyticsSystem: сервис аналитики не запущен, очередь событий переполнена");
        return false;
    }
    queue.push_back(std::move(p));
    return true;
}

// ---------------------------------------------------------------- start-up

void AnalyticsSystem::BeginPrimaryStartup() { primaryStarted_ = false; }

void AnalyticsSystem::FinishPrimaryStartup() { primaryStarted_ = true; }

bool AnalyticsSystem::ActivateSecondary(const SecondaryActivationSettings& settings) {
    if (!secondary_) {
        Log::Warning("AnalyticsSystem: вторичной аналитики нет, активировать нечего");
        return false;
    }
    bool ok = Guard("secondary", "Activate", [&] { secondary_->Activate(settings); });
    // Set even when Activate threw: the flag records that activation was attempted, and the return
    // value tells whether it went through.
    secondaryActivated_ = true;
    return ok;
}

// ---------------------------------------------------------------- events

void AnalyticsSystem::DeliverPrimary(const Pending& p) {
    // A NonFatal entry carries its message in name and has no params. A failure is logged under
    // the fixed method name, not under the message.
    if (p.kind == Pending::Kind::NonFatal)
        Guard("primary", "RecordNonFatal", [&] { primary_->RecordNonFatal(p.name); });
    else
        Guard("primary", p.name, [&] { primary_->LogEvent(p.name, p.params); });
}

void AnalyticsSystem::DeliverSecondary(const Pending& p) {
    if (p.kind == Pending::Kind::Flush)
        Guard("secondary", "SendEventsBuffer", [&] { secondary_->SendEventsBuffer(); });
    else
        Guard("secondary", p.name, [&] { secondary_->ReportEvent(p.name, p.params); });
}

void AnalyticsSystem::LogPrimary(const std::string& name, AnalyticsParams params) {
    Pending p{Pending::Kind::Event, name, std::move(params)};
    // Sending directly cannot overtake older events: the list fills only while primary_ is null,
    // and installing a back end empties it.
    if (primary_) DeliverPrimary(p);
    else Queue(pendingPrimary_, std::move(p));
}

void AnalyticsSystem::RecordNonFatal(const std::string& message) {
    Pending p{Pending::Kind::NonFatal, message, {}};
    if (primary_) DeliverPrimary(p);
    else Queue(pendingPrimary_, std::move(p));
}

void AnalyticsSystem::ReportSecondary(const std::string& name, AnalyticsParams params) {
    Pending p{Pending::Kind::Event, name, std::move(params)};
    if (secondary_) DeliverSecondary(p);
    else Queue(pendingSecondary_, std::move(p));
}

// Only a flush at the very back makes a new one redundant. Event, flush, flush leaves two entries;
// event, flush, event, flush keeps all four, since the second event needs its own send. A queued
// flush takes a place under kMaxPending like an event.
void AnalyticsSystem::SendSecondaryBuffer() {
    Pending p{Pending::Kind::Flush, {}, {}};
    if (secondary_) DeliverSecondary(p);
    // One waiting send covers every event queued before it.
    else if (pendingSecondary_.empty() || pendingSecondary_.back().kind != Pending::Kind::Flush)
        Queue(pendingSecondary_, std::move(p));
}

// Pause changes are not queued: an absent back end misses them, and one installed later is not
// told the current state. Each call has its own Guard, so a throwing primary does not keep the
// secondary from hearing.
void AnalyticsSystem::OnApplicationPause(bool paused) {
    if (primary_) Guard("primary", "OnApplicationPause", [&] { primary_->OnApplicationPause(paused); });
    if (secondary_) Guard("secondary", "OnApplicationPause", [&] { secondary_->OnApplicationPause(paused); });
}

}  // namespace sky
