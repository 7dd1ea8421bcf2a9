#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"

namespace sky {

class GameManager;
class HeightBonusSpawnManager;

// One height bonus: its value in displayed metres, its size and colour by value,
// and the pickup. The player gains the value x 100 height units; a bot touching it
// raises its own jump height by the value.
class HeightBonusController : public Component {
public:
    float heightIncreaseM = 1;  // displayed metres; set by the spawner, or by hand
    Ref<HeightBonusSpawnManager> spawnManager;  // none for bonuses placed by hand
    Ref<GameManager> gameManager;
    bool isCollected = false;
    Template bonusAnimationUIPrefab;  // the fly-in (a BonusAnimationUI)

    // ---- run-time state
    Color bonusColor{0, 0, 0, 0};  // set by the appearance
    const Color& BonusColor() const { return bonusColor; }

    struct Appearance {
        float scale;
        Color color;
    };
    // 1 light blue, 2 yellow, 3 purple, 5 orange, 10 red, anything else white.
    static Appearance AppearanceFor(float heightM);

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void Inspect(PropertyVisitor& v) override;

private:
    void ApplyAppearance();
    void CollectByPlayer();
    void CollectByBot(GameObject& bot);
};

}  // namespace sky
