/*
 * Lets game code steer a tween it does not own. The handle stores only a system serial and a tween
 * id and looks the body up on each call, so calls on a tween that is gone do nothing or return a
 * neutral value. Setters write straight into the body and return the handle for chaining,
 * replacing numbers out of range. Playback control is refused for tweens inside a sequence; Kill
 * and Complete go through the system, while Restart, Pause and Play change the body itself.
 */
#include "platform/tween/TweenHandle.h"

#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/tween/AnimationCurve.h"
#include "platform/tween/TweenBody.h"
#include "platform/tween/TweenSystem.h"

namespace sky {
namespace {
// True means the caller must stop: the sequence drives this tween, so it cannot be controlled on
// its own.
bool RefuseNested(const TweenBody& b, const char* what) {
    if (!b.nested) return false;
    Log::Warning(std::string("Tween: ") + what + " не действует на твин внутри последовательности");
    return true;
}
}  // namespace

TweenSystem* TweenHandle::System() const { return TweenSystem::FromSerial(system_); }

// A killed body can still be found by id, so it is filtered out here and counts as gone for the
// whole handle.
TweenBody* TweenHandle::Body() const {
    TweenSystem* s = System();
    if (!s || id_ == 0) return nullptr;
    TweenBody* b = s->Find(id_);
    return b && !b->killed ? b : nullptr;
}

TweenHandle& TweenHandle::SetEase(Ease ease) { return SetEase(ease, kEaseDefault, kEaseDefault); }

TweenHandle& TweenHandle::SetEase(Ease ease, float amplitude, float period) {
    // Replaces the settings as a whole; the null curve drops one set earlier.
    if (auto* b = Body()) b->ease = EaseSettings{ease, amplitude, period, nullptr};
    return *this;
}

TweenHandle& TweenHandle::SetEase(const AnimationCurve& curve) {
    if (auto* b = Body()) {
        if (curve.length() == 0) {
            Log::Warning("Tween: пустая кривая вместо функции сглаживания, взята Linear");
            b->ease = EaseSettings{Ease::Linear, kEaseDefault, kEaseDefault, nullptr};
        } else {
            // The tween gets its own copy, so later edits to the caller's curve do not reach it.
            b->ease.curve = std::make_shared<const AnimationCurve>(curve);
        }
    }
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (auto* b = Body()) {
        // Negated so that NaN is caught along with negative values.
        if (!(seconds >= 0)) {
            Log::Warning("Tween: отрицательная задержка " + std::to_string(seconds) + ", взят 0");
            seconds = 0;
        }
        b->delay = seconds;
    }
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops) {
    if (auto* b = Body()) return SetLoops(loops, b->loopType);
    return *this;
}

// -1 means endless, 0 quietly becomes 1, and anything below -1 becomes 1 with a warning.
TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    if (auto* b = Body()) {
        if (loops < -1) {
            Log::Warning("Tween: недопустимое число повторов " + std::to_string(loops) + ", взят 1");
            loops = 1;
        }
        if (loops == 0) loops = 1;
        // An endless child would have an infinite FullDuration, which leaves the sequence no
        // finite span for it.
        if (loops < 0 && b->nested) {
            Log::Warning("Tween: бесконечный цикл внутри последовательности заменён одним повтором");
            loops = 1;
        }
        b->loops = loops;
        b->loopType = type;
    }
    return *this;
}

TweenHandle& TweenHandle::SetUpdate(bool unscaled) {
    if (auto* b = Body()) b->unscaled = unscaled;
    return *this;
}

TweenHandle& TweenHandle::SetTimeScale(float scale) {
    if (auto* b = Body()) {
        if (!(scale >= 0)) {
            Log::Warning("Tween: отрицательный масштаб времени " + std::to_string(scale) + ", взят 0");
            scale = 0;
        }
        b->timeScale = scale;
    }
    return *this;
}

TweenHandle& TweenHandle::SetRelative(bool relative) {
    if (auto* b = Body()) b->relative = relative;
    return *this;
}

TweenHandle& TweenHandle::SetAutoKill(bool autoKill) {
    if (auto* b = Body()) b->autoKill = autoKill;
    return *this;
}

TweenHandle& TweenHandle::SetTarget(const Ref<Object>& target) {
    if (auto* b = Body()) {
        b->target = target;
        // Must change together with the target: an empty reference with hasTarget still set would
        // read as a dead target and stop the tween.
        b->hasTarget = static_cast<bool>(target);
    }
    return *this;
}

TweenHandle& TweenHandle::From(bool isRelative) {
    if (auto* b = Body()) {
        if (!b->MakeFrom(isRelative)) Log::Warning("Tween: From() возможен только до начала твина");
    }
    return *this;
}

// Each callback setter replaces the previous function. Doing so from inside the running callback
// works because Fire calls a copy.
TweenHandle& TweenHandle::OnStart(std::function<void()> fn) {
    if (auto* b = Body()) b->onStart = std::move(fn);
    return *this;
}
TweenHandle& TweenHandle::OnUpdate(std::function<void()> fn) {
    if (auto* b = Body()) b->onUpdate = std::move(fn);
    return *this;
}
TweenHandle& TweenHandle::OnStepComplete(std::function<void()> fn) {
    if (auto* b = Body()) b->onStepComplete = std::move(fn);
    return *this;
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
    if (auto* b = Body()) b->onComplete = std::move(fn);
    return *this;
}
TweenHandle& TweenHandle::OnKill(std::function<void()> fn) {
    if (auto* b = Body()) b->onKill = std::move(fn);
    return *this;
}

void TweenHandle::Kill(bool complete) {
    auto* b = Body();
    if (!b || RefuseNested(*b, "Kill")) return;
    // System() needs no null check, as Body() has just found the tween through it.
    System()->Kill(*b, complete);
}

void TweenHandle::Complete() {
    auto* b = Body();
    if (!b || RefuseNested(*b, "Complete")) return;
    System()->Complete(*b);
}

// Rewinding also clears completion and the elapsed delay, so a finished tween can play again and
// waits out its delay first.
void TweenHandle::Restart() {
    auto* b = Body();
    if (!b || RefuseNested(*b, "Restart")) return;
    b->Rewind();
    b->playing = true;
}

void TweenHandle::Pause() {
    auto* b = Body();
    if (!b || RefuseNested(*b, "Pause")) return;
    b->playing = false;
}

void TweenHandle::Play() {
    auto* b = Body();
    if (!b || RefuseNested(*b, "Play")) return;
    // A completed tween stays stopped; only Restart clears that state.
    if (!b->completed()) b->playing = true;
}

// A completed tween that has not been killed still counts as active, unlike in IsPlaying.
bool TweenHandle::IsActive() const {
    auto* b = Body();
    return b && !b->TargetDead();
}

bool TweenHandle::IsPlaying() const {
    auto* b = Body();
    return b && !b->TargetDead() && b->playing && !b->completed();
}

bool TweenHandle::IsComplete() const {
    auto* b = Body();
    return b && b->completed();
}

// The delay is not included. With loops counted, an endless tween reports -1 instead of infinity.
float TweenHandle::Duration(bool includeLoops) const {
    auto* b = Body();
    if (!b) return 0;
    if (!includeLoops) return static_cast<float>(b->LoopDuration());
    return b->endless() ? -1.0f : static_cast<float>(b->FullDuration());
}

float TweenHandle::Elapsed(bool includeLoops) const {
    auto* b = Body();
    if (!b) return 0;
    if (includeLoops) return static_cast<float>(b->position());
    double len = b->LoopDuration();
    if (len <= 0) return 0;
    // Without this, the remainder at the end would be 0: three 1 s loops finish at position 3 and
    // should report 1, while position 2.5 gives 0.5.
    if (b->completed()) return static_cast<float>(len);
    return static_cast<float>(std::fmod(b->position(), len));
}

int TweenHandle::CompletedLoops() const {
    auto* b = Body();
    return b ? static_cast<int>(b->completedLoops()) : 0;
}

}  // namespace sky
