#pragma once
#include <string>

#include "platform/core/Component.h"

namespace sky {

class Text;

// A countdown of days, hours, minutes and seconds to the end of the current cycle of
// durationInDays, counted in whole cycles from the day the game was installed (the
// creation of its data directory); at the end it starts over.
class CountdownTimer : public Component {
public:
    Ref<Text> timerText;
    int durationInDays = 7;
    // UTC, seconds since the epoch.
    double targetDate = 0;
    double installationDate = 0;

    static constexpr double kDay = 86400;

    // "06 : 23 : 59 : 59" for that many seconds left.
    static std::string FormatRemaining(double seconds);
    // "yyyy-MM-dd HH:mm:ss" of a UTC time.
    static std::string FormatDate(double utcSeconds);
    // The end of the cycle that `now` lies in.
    static double CycleEnd(double installation, double now, int days);

    void Start() override;
    void Update() override;
    void Inspect(PropertyVisitor& v) override;

private:
    double Now() const;
    double CycleSeconds() const;
    std::string shown_;
};

}  // namespace sky
