#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace sky {

class CharacterController;

// Puts the player back on a fixed point when it falls out of the world, so a fall
// off the ground's edge never ends the game. Out of the world means below minY, or
// at a position that is not a number at all (which no height test would catch).
class PlayerRestore : public Component {
public:
    float minY = -50;  // world units
    Ref<Transform> teleportPoint;
    Ref<CharacterController> characterController;

    static constexpr const char* kMissingWarning =
        "Точка телепортации или CharacterController не задана. Невозможно телепортировать игрока.";

    // Whether the player at this position is out of the world.
    bool IsOutOfWorld(const Vec3& position) const;
    void Teleport();

    void Start() override;
    void Update() override;
    void Inspect(PropertyVisitor& v) override;

private:
    bool warned_ = false;  // the missing point was reported for this fall
};

}  // namespace sky
