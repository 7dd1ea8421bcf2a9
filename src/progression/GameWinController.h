#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SingleInstance.h"
#include "platform/core/World.h"

namespace sky {

class Button;

// The location-complete screen, shown when a boss falls: it unlocks the next location,
// plays the victory particles in slow motion and lets the player go on or pick another
// location. Either button brings normal speed back.
class GameWinController : public Component, public SingleInstance<GameWinController> {
public:
    Ref<GameObject> winScreenUI;
    Ref<Button> selectLevelButton;
    Ref<Button> continueButton;
    std::vector<Template> victoryParticles;  // played one after another; empty slots skipped
    float particleDelay = 0.8f;              // scaled seconds between two of them
    Ref<GameObject> particleSpawnPoint;
    float particleLifetime = 3;

    static constexpr float kWinTimeScale = 0.5f;

    void ShowWinUI();
    void OnSelectAnotherLevelButton();
    void OnContinueButton();
    bool isShown() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Inspect(PropertyVisitor& v) override;

private:
    Routine PlayVictoryParticles(Vec3 at);
    Vec3 ParticleSpawnPosition() const;

    RoutineHandle particles_;
};

}  // namespace sky
