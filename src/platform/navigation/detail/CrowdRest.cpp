#include "platform/navigation/detail/CrowdRest.h"

#include <algorithm>
#include <cstring>

namespace sky {
namespace {
// The crowd's neighbour search gathers at most this many agents from its grid: with more
// in the crowd, leaving one out could let another one in.
constexpr int kNeighbourQueryCap = 32;
constexpr float kRangeMargin = 0.25f;  // m beyond the neighbour range, against rounding

void Put(float* out, const float* v) { std::memcpy(out, v, 3 * sizeof(float)); }
}  // namespace

bool CrowdRest::Pose::operator==(const Pose& o) const {
    return std::memcmp(floats.data(), o.floats.data(), sizeof(floats)) == 0 &&
           std::memcmp(counts.data(), o.counts.data(), sizeof(counts)) == 0 &&
           std::memcmp(params.data(), o.params.data(), sizeof(params)) == 0;
}

CrowdRest::Pose CrowdRest::Take(const dtCrowdAgent& ag) {
    Pose p;
    float* f = p.floats.data();
    Put(f + 0, ag.npos);
    Put(f + 3, ag.vel);
    Put(f + 6, ag.dvel);
    Put(f + 9, ag.corridor.getPos());
    Put(f + 12, ag.corridor.getTarget());
    Put(f + 15, ag.boundary.getCenter());
    f[18] = ag.desiredSpeed;
    p.counts = {static_cast<uint32_t>(ag.corridor.getFirstPoly()),
                static_cast<uint32_t>(ag.corridor.getPathCount()),
                static_cast<uint32_t>(ag.state),
                static_cast<uint32_t>(ag.targetState),
                static_cast<uint32_t>(ag.nneis),
                static_cast<uint32_t>(ag.boundary.getSegmentCount())};
    std::memcpy(p.params.data(), &ag.params, sizeof(ag.params));
    return p;
}

bool CrowdRest::Resting(const dtCrowdAgent& ag) {
    return ag.active && ag.state == DT_CROWDAGENT_STATE_WALKING && ag.targetState == DT_CROWDAGENT_TARGET_NONE &&
           ag.nneis == 0 && ag.vel[0] == 0 && ag.vel[1] == 0 && ag.vel[2] == 0 && ag.corridor.getPathCount() == 1;
}

// Out of reach of every other agent's neighbour search, and every other agent out of its own.
bool CrowdRest::Isolated(dtCrowd& crowd, int index) {
    const dtCrowdAgent& ag = *crowd.getAgent(index);
    for (int j = 0; j < crowd.getAgentCount(); ++j) {
        const dtCrowdAgent& other = *crowd.getAgent(j);
        if (j == index || !other.active) continue;
        const float dx = ag.npos[0] - other.npos[0];
        const float dz = ag.npos[2] - other.npos[2];
        const float reach = std::max(ag.params.collisionQueryRange, other.params.collisionQueryRange) + kRangeMargin;
        if (dx * dx + dz * dz <= reach * reach) return false;
    }
    return true;
}

void CrowdRest::Park(dtCrowd& crowd) {
    const size_t slots = static_cast<size_t>(crowd.getAgentCount());
    if (before_.size() != slots) {  // a new crowd: nobody is known to rest yet
        before_.assign(slots, Pose{});
        after_.assign(slots, Pose{});
        still_.assign(slots, 0);
        resting_.assign(slots, 0);
    }
    parked_.clear();
    int active = 0;
    for (size_t i = 0; i < slots; ++i) active += crowd.getAgent(static_cast<int>(i))->active ? 1 : 0;
    watching_ = enabled && active <= kNeighbourQueryCap;
    if (!watching_) {
        std::fill(still_.begin(), still_.end(), 0);
        return;
    }
    // Only an agent at rest before the update can be left unchanged by it: only those are
    // taken down, to be compared afterwards.
    for (size_t i = 0; i < slots; ++i) {
        const dtCrowdAgent& ag = *crowd.getAgent(static_cast<int>(i));
        resting_[i] = Resting(ag);
        if (!resting_[i]) {
            still_[i] = 0;
            continue;
        }
        before_[i] = Take(ag);
        if (still_[i] && before_[i] == after_[i] && Isolated(crowd, static_cast<int>(i)))
            parked_.push_back(static_cast<int>(i));
    }
    // Only now, so that every isolation test above saw the whole crowd.
    for (const int index : parked_) crowd.getEditableAgent(index)->active = false;
}

void CrowdRest::Unpark(dtCrowd& crowd) {
    for (const int index : parked_) crowd.getEditableAgent(index)->active = true;
    if (!watching_) return;
    const size_t slots = std::min(still_.size(), static_cast<size_t>(crowd.getAgentCount()));
    size_t next = 0;  // parked_ is in slot order
    for (size_t i = 0; i < slots; ++i) {
        if (next < parked_.size() && parked_[next] == static_cast<int>(i)) {
            ++next;  // left as it was, by construction
            continue;
        }
        if (!resting_[i]) continue;
        const dtCrowdAgent& ag = *crowd.getAgent(static_cast<int>(i));
        after_[i] = Take(ag);
        still_[i] = Resting(ag) && before_[i] == after_[i];
    }
}

}  // namespace sky
