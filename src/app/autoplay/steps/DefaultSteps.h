#pragma once

namespace sky {

class AutoplayPolicy;

// The policy the autoplayer plays by, in order of precedence. Each feature adds its
// own step here, where it belongs in that order.
void AddDefaultSteps(AutoplayPolicy& policy);

}  // namespace sky
