#pragma once
#include <vector>

#include "bonuses/LuckSpinTypes.h"
#include "platform/core/Component.h"

namespace sky {

class RectTransform;
class Text;

// The wheel itself: its sector percentages and the spin. A spin turns the wheel
// back to 0, then several full turns and on to a sector drawn by percentage, so it
// comes to rest with that sector under the fixed pointer.
class LuckSpinController : public Component {
public:
    Ref<RectTransform> wheel;
    std::vector<SectorData> sectors;
    Ref<RectTransform> pointer;  // fixed; must not turn with the wheel
    Ref<Text> winText;           // optional, hidden before the first frame
    int minSpins = 5;            // full turns, inclusive
    int maxSpins = 8;
    float spinDuration = 5;      // s

    // ---- run-time state
    float anglePerSector = 0;  // degrees, 360 / sectors (0 without sectors)

    static constexpr float kResetSeconds = 0.5f;

    // Each percentage within 0.1..90 and all of them summing to 100 (within a
    // millionth); false names what is wrong in the log.
    bool ValidateSectors() const;
    // The first sector whose running sum of percentages reaches a draw in [0, 100].
    int ChooseSector();
    // The wheel's angle at rest for a sector after `turns` full turns, in degrees.
    float RestingAngle(int sector, int turns) const;
    void Spin();

    void Start() override;
    void Inspect(PropertyVisitor& v) override;

private:
    void TurnToSector();
};

}  // namespace sky
