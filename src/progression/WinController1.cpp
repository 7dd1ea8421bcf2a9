#include "progression/WinController1.h"

#include <string>

#include "audio/AudioManager.h"
#include "core/GameManager.h"
#include "platform/core/Inspect.h"
#include "platform/core/Log.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Text.h"
#include "progression/WinZoneSteps.h"

namespace sky {
namespace {
constexpr const char* kPrefix = "WinController1";
}

void WinController1::Start() {
    if (!mainGameCanvas) {
        Log::Error("WinController1: mainGameCanvas не назначен!");
        return;
    }
    if (!winValueText) {
        Log::Error("WinController1: winValueText не назначен!");
        return;
    }
    winValueText->text = std::to_string(winValue);
    ready_ = true;
}

void WinController1::OnTriggerEnter(Collider& other) {
    if (!ready_) return;
    // Every entry gets its own moment, even while another one runs.
    if (other.gameObject().CompareTag("Player")) StartRoutine(InstantWinRoutine());
    winzone::ReportWinsCollected(*this, kPrefix, winValue);
}

Routine WinController1::InstantWinRoutine() {
    ++slowMotions_;
    world().time.timeScale = slowTimeScale;
    if (auto* gm = GameManager::Instance()) gm->ApplyWinBonus(winValue);
    SpawnParticles();
    winzone::PlayWinAnimation(world(), kPrefix, winAnimationUIPrefab, mainGameCanvas.Get());
    co_await WaitRealSeconds(slowTimeDuration);
    --slowMotions_;
    // Back to normal speed, not to a remembered scale: with overlapping moments the
    // remembered value would be a slow one.
    world().time.timeScale = 1;
    if (oneTimeWin) world().Destroy(&gameObject());
}

void WinController1::SpawnParticles() {
    if (!destroyParticleEffect) return;
    GameObject* effect = world().Instantiate(destroyParticleEffect, transform().position(), Quat(1, 0, 0, 0));
    if (!effect) return;
    double lifetime = 3;
    if (auto* ps = effect->GetComponent<ParticleSystem>()) lifetime = ps->duration + ps->startLifetime.max;
    world().Destroy(effect, lifetime);
    if (auto* audio = AudioManager::Instance()) audio->PlayCommonSound("BonusDestroy");
}

void WinController1::OnDestroy() {
    // A zone removed mid-moment (a scene reload) must not leave the game in slow motion.
    if (slowMotions_ > 0) world().time.timeScale = 1;
}

void WinController1::Inspect(PropertyVisitor& v) {
    v("oneTimeWin", oneTimeWin);
    v("winValue", winValue);
    v("slowTimeScale", slowTimeScale);
    v("slowTimeDuration", slowTimeDuration);
    v("isReady", ready_);
}

}  // namespace sky
