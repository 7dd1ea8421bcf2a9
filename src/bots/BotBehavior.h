#pragma once
// Placeholder until the ground bots land: only the checkpoint flag they share with the
// death flow and the load points. Not placed in any scene yet.
#include "platform/core/Component.h"

namespace sky {
class BotBehavior : public Component {
public:
    // Set when a capture hands the player to the death flow.
    static inline bool isLoadingCheckpoint = false;
    static bool IsLoadingCheckpoint() { return isLoadingCheckpoint; }
    static void ResetLoadingCheckpointFlag() { isLoadingCheckpoint = false; }
};
}  // namespace sky
