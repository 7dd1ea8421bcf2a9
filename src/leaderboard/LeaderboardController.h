#pragma once
// Placeholder until the leaderboard lands: a ground area shows and hides its displays.
#include "platform/core/Component.h"

namespace sky {
class LeaderboardController : public Component {
public:
    bool isVisible = false;
    void SetLeaderboardVisibility(bool visible) { isVisible = visible; }
};
}  // namespace sky
