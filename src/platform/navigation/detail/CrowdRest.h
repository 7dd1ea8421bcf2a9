#pragma once
// Internal to the navigation module: leaves resting agents out of the crowd's update.
#include <recastnavigation/DetourCrowd.h>

#include <array>
#include <cstdint>
#include <vector>

namespace sky {

// An agent with no target, standing still where the last update left it unchanged and
// beyond every other agent's neighbour search, would come out of the next update exactly
// as it went in: it is taken out of that update (marked inactive for its duration), which
// saves its avoidance sampling and its walk along the surface. Whether an update left an
// agent unchanged is read from its state before and after, bit for bit, so nothing that
// moves an agent in between needs to say so: a changed state is simply not at rest.
class CrowdRest {
public:
    // Before dtCrowd::update.
    void Park(dtCrowd& crowd);
    // After it: puts the parked agents back and notes which agents the update left as they were.
    void Unpark(dtCrowd& crowd);
    int parkedCount() const { return static_cast<int>(parked_.size()); }
    // Off, every agent takes part in every update (for checking that resting changes nothing).
    bool enabled = true;

private:
    // What an update reads and writes of an agent without a target, bit for bit.
    struct Pose {
        std::array<float, 19> floats{};
        std::array<uint32_t, 6> counts{};
        std::array<unsigned char, sizeof(dtCrowdAgentParams)> params{};
        bool operator==(const Pose& o) const;
    };
    static Pose Take(const dtCrowdAgent& ag);
    static bool Resting(const dtCrowdAgent& ag);
    static bool Isolated(dtCrowd& crowd, int index);

    std::vector<Pose> before_;
    std::vector<Pose> after_;
    std::vector<unsigned char> still_;  // the last update this slot took part in left it unchanged
    std::vector<unsigned char> resting_;  // at rest before this update
    bool watching_ = false;             // this update's agents are being compared
    std::vector<int> parked_;
};

}  // namespace sky
