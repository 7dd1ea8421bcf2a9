#pragma once
#include "platform/core/Component.h"
#include "platform/core/World.h"

namespace sky {

class GameManager;

// One jump bonus: the player touching it gains one more jump in the series (and,
// in the air, a jump at once). Removed on pickup.
class JumpBonusController : public Component {
public:
    Ref<GameManager> gameManager;
    bool isCollected = false;
    Template bonusAnimationUIPrefab;  // the fly-in (a BonusAnimationUI)

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void Inspect(PropertyVisitor& v) override;
};

}  // namespace sky
