/*
 * Counts down to the end of a repeating cycle measured from an installation time. Start settles
 * the cycle length and the installation time and derives the first target from them, so it has to
 * run before Update. Update compares the clock with the target, moves the target on once it is
 * reached, and rewrites the label when the formatted text differs. Times are UTC seconds held as
 * doubles.
 */
#include "hud/CountdownTimer.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <optional>
#include <string>

#include "platform/core/Inspect.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/storage/Storage.h"
#include "platform/text/Format.h"
#include "platform/ui/Text.h"

namespace sky {

std::string CountdownTimer::FormatRemaining(double seconds) {
    const int64_t total = static_cast<int64_t>(std::floor(std::max(0.0, seconds)));
    // Only the days have no modulus, so they take whatever exceeds 24 hours: 90061 seconds are 1
    // day, 1 hour, 1 minute and 1 second.
    return text::Padded(total / 86400) + " : " + text::Padded(total / 3600 % 24) + " : " +
           text::Padded(total / 60 % 60) + " : " + text::Padded(total % 60);
}

std::string CountdownTimer::FormatDate(double utcSeconds) {
    const std::time_t t = static_cast<std::time_t>(std::floor(utcSeconds));
    std::tm tm{};
    if (!gmtime_r(&t, &tm)) return "?";
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &tm);
    return buffer;
}

// `days` must be positive. With 7 days and 15.5 days elapsed, floor(15 / 7) is 2, so the end is
// installation + 21 days. Exactly on day 14 the result is day 21 as well: a boundary belongs to
// the cycle it opens.
double CountdownTimer::CycleEnd(double installation, double now, int days) {
    const double elapsedDays = std::floor((now - installation) / kDay);
    return installation + days * kDay * (std::floor(elapsedDays / days) + 1);
}

double CountdownTimer::Now() const {
    auto* device = world().GetSystem<Device>();
    return device ? device->utcNow() : Device().utcNow();
}

double CountdownTimer::CycleSeconds() const { return durationInDays * kDay; }

void CountdownTimer::Start() {
    // A cycle of no days would never end (and divides by zero).
    if (durationInDays <= 0) {
        Log::Warning("CountdownTimer: durationInDays " + std::to_string(durationInDays) + " недопустимо, берётся 7");
        durationInDays = 7;
    }
    const double now = Now();
    auto* storage = world().GetSystem<Storage>();
    std::optional<int64_t> created = storage ? storage->DirectoryCreationTime() : std::nullopt;
    if (!created) Log::Warning("CountdownTimer: дата создания папки данных недоступна, отсчёт от текущего момента");
    // The fallback moment is not stored here, so without a creation time each start begins a full
    // cycle again.
    installationDate = created ? static_cast<double>(*created) : now;
    Log::Info("Дата установки: " + FormatDate(installationDate));
    targetDate = CycleEnd(installationDate, now, durationInDays);
}

void CountdownTimer::Update() {
    const double now = Now();
    double remaining = targetDate - now;
    // Reaching the target exactly moves it one cycle. With 7-day cycles and a target 10 days past,
    // floor(10 / 7) + 1 = 2 cycles are added, leaving 4 days.
    if (remaining <= 0) {
        // Whole cycles, so a clock that jumped weeks ahead lands in the current one.
        targetDate += CycleSeconds() * std::max(1.0, std::floor(-remaining / CycleSeconds()) + 1);
        remaining = targetDate - now;
    }
    std::string shown = FormatRemaining(remaining);
    if (shown == shown_) return;
    shown_ = std::move(shown);
    if (Text* label = timerText.Get()) label->text = shown_;
}

void CountdownTimer::Inspect(PropertyVisitor& v) {
    v("durationInDays", durationInDays);
    v("installationDate", FormatDate(installationDate));
    v("targetDate", FormatDate(targetDate));
    v("text", shown_);
}

}  // namespace sky
