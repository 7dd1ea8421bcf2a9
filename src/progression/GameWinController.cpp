/*
 * Drives the victory screen from unlocking the next map to the button that closes it. ShowWinUI
 * opens the screen, starts the particle sequence and slows the world; both buttons set the time
 * scale back to 1 and hide the screen, and one of them also opens level selection. The particles
 * run in a routine of their own, which closing the screen does not stop.
 */
#include "progression/GameWinController.h"

#include "audio/AudioManager.h"
#include "core/GameLevelsManager.h"
#include "core/GameManager.h"
#include "platform/core/Inspect.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"

namespace sky {

void GameWinController::Awake() { RegisterInstance(); }

void GameWinController::Start() {
    if (GameObject* screen = winScreenUI.Get()) screen->SetActive(false);
    Ref<GameWinController> self(this);
    if (Button* b = selectLevelButton.Get()) b->onClick.AddListener([self] {
            if (auto* c = self.Get()) c->OnSelectAnotherLevelButton();
        });
    if (Button* b = continueButton.Get()) b->onClick.AddListener([self] {
            if (auto* c = self.Get()) c->OnContinueButton();
        });
}

void GameWinController::OnDestroy() { ReleaseInstance(); }

void GameWinController::ShowWinUI() {
    // Done before the screen check, so progress is saved from depending on the UI being assigned.
    if (auto* levels = GameLevelsManager::Instance()) levels->UnlockNextMap();
    GameObject* screen = winScreenUI.Get();
    // Time must not be slowed without a screen, since its buttons are what restore the speed.
    if (!screen) return;
    screen->SetActive(true);
    if (!victoryParticles.empty()) {
        // A second call restarts the sequence instead of running two at once. The position is
        // worked out here once, so later camera movement does not shift the remaining particles.
        StopRoutine(particles_);
        particles_ = StartRoutine(PlayVictoryParticles(ParticleSpawnPosition()));
    }
    world().time.timeScale = kWinTimeScale;
    if (auto* audio = AudioManager::Instance()) audio->PlayCommonSound("Victory");
}

Vec3 GameWinController::ParticleSpawnPosition() const {
    if (GameObject* point = particleSpawnPoint.Get()) return point->transform().position();
    // Without a spawn point, uses the middle of the view at depth 5.
    if (Camera* camera = Camera::main()) return camera->ViewportToWorldPoint(Vec3(0.5f, 0.5f, 5));
    return Vec3(0);
}

// Scaled time: at the screen's half speed each pause lasts twice as long.
Routine GameWinController::PlayVictoryParticles(Vec3 at) {
    for (size_t i = 0; i < victoryParticles.size(); ++i) {
        if (victoryParticles[i]) {
            if (GameObject* p = world().Instantiate(victoryParticles[i], at, Quat(1, 0, 0, 0)))
                world().Destroy(p, particleLifetime);
        }
        // Empty slots wait too: with the default 0.8 and the middle one of three slots empty, the
        // third effect comes 1.6 scaled seconds after the first.
        co_await WaitSeconds(particleDelay);
    }
}

void GameWinController::OnSelectAnotherLevelButton() {
    world().time.timeScale = 1;
    if (GameObject* screen = winScreenUI.Get()) screen->SetActive(false);
    if (auto* gm = GameManager::Instance()) gm->ShowLevelSelection();
}

void GameWinController::OnContinueButton() {
    world().time.timeScale = 1;
    if (GameObject* screen = winScreenUI.Get()) screen->SetActive(false);
}

bool GameWinController::isShown() const {
    GameObject* screen = winScreenUI.Get();
    return screen && screen->activeSelf();
}

void GameWinController::Inspect(PropertyVisitor& v) {
    v("isShown", isShown());
    v("particleDelay", particleDelay);
    v("particleLifetime", particleLifetime);
}

}  // namespace sky
