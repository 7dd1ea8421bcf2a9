#pragma once
// Placeholder until save points land: the save manager looks for these by type and object name.
#include "platform/core/Component.h"

namespace sky {
class GameSavePoint : public Component {};
}  // namespace sky
