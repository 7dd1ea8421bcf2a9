#pragma once
#include <string>

namespace sky {

class Random;

// A human's reaction time: a situation seen for the first time (a dialog, an
// advertisement) is answered only after a seeded pause.
class Patience {
public:
    double minSeconds = 0.4;
    double maxSeconds = 1.2;

    // Whether the situation named `what` has been looked at long enough by `now`.
    bool Ready(const std::string& what, double now, Random& random);
    // The situation is over; the next one starts a new pause.
    void Reset() { what_.clear(); }
    // Waits this long again before the next answer to the same situation.
    void Again(double now, double seconds) { readyAt_ = now + seconds; }

private:
    std::string what_;
    double readyAt_ = 0;
};

}  // namespace sky
