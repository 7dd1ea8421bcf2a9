#pragma once
// Placeholder until the bonus visuals land: the glitter of an open portal, reduced to
// its switch.
#include "platform/core/Component.h"

namespace sky {
class BonusSparkle : public Component {
public:
    bool isSparkling = false;
    void ActivateSparkle() { isSparkling = true; }
    void DeactivateSparkle() { isSparkling = false; }
};
}  // namespace sky
