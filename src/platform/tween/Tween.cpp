/*
 * Builds tween bodies and hands each one to the TweenSystem of the world its target lives in.
 * Value tweens pass a getter and setter through LaunchValue to Launch, and transform properties
 * get there by way of TransformValue. Shakes and punches go through OffsetPath, while rotations,
 * Value and DelayedCall build their own body and call Launch directly. Kill and IsTweening find
 * the system from the target in the same way. Without a world or a system, creation logs an error
 * and yields an empty handle.
 */
#include "platform/tween/Tween.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/tween/OffsetPathTweener.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/ValueTweener.h"

namespace sky {
namespace {

// Probes the concrete types in turn, since a Transform reaches its world through its game object.
// An object of none of these types falls back to the current world.
World* WorldOf(Object* o) {
    if (auto* t = dynamic_cast<Transform*>(o)) return &t->gameObject().world();
    if (auto* c = dynamic_cast<Component*>(o)) return &c->world();
    if (auto* g = dynamic_cast<GameObject*>(o)) return &g->world();
    return World::Current();
}

// A null target means the current world. Both failures are logged here, so callers only have to
// test for null.
TweenSystem* SystemFor(Object* target) {
    World* w = target ? WorldOf(target) : World::Current();
    if (!w) {
        Log::Error("Tween: нет мира, твин не создан");
        return nullptr;
    }
    auto* s = w->GetSystem<TweenSystem>();
    if (!s) Log::Error("Tween: в мире нет TweenSystem, твин не создан");
    return s;
}

// The test is written as d >= 0 so that NaN fails it as well: both -0.5 and NaN log a warning and
// become 0.
float CheckedDuration(float d) {
    if (d >= 0) return d;
    Log::Warning("Tween: недопустимая длительность " + std::to_string(d) + ", взят 0");
    return 0;
}

// Takes ownership of the body. If no system is found, the body is destroyed on return and the
// caller gets an empty handle.
TweenHandle Launch(std::unique_ptr<TweenBody> body, const Ref<Object>& target) {
    Object* o = target.Get();
    body->target = target;
    // Kept apart from the reference because TargetDead() must tell a target that died from one
    // that was never given; both leave the reference null.
    body->hasTarget = o != nullptr;
    TweenSystem* sys = SystemFor(o);
    if (!sys) return {};
    return sys->Add(std::move(body));
}

template <class T>
TweenHandle LaunchValue(std::function<T()> get, std::function<void(const T&)> set, const T& to, float duration,
                        const Ref<Object>& target) {
    return Launch(std::make_unique<ValueTweener<T>>(std::move(get), std::move(set), to, CheckedDuration(duration)),
                  target);
}

// Getter and setter of one transform value, reading nothing once it is gone.
template <class T, class Get, class Set>
TweenHandle TransformValue(Transform& t, const T& to, float duration, Get get, Set set) {
    // The closures outlive this call and may outlive the transform, so they hold a Ref and look it
    // up on each use rather than keep t.
    Ref<Transform> ref(&t);
    return LaunchValue<T>(
        [ref, get]() -> T {
            Transform* p = ref.Get();
            return p ? get(*p) : T{};
        },
        [ref, set](const T& v) {
            if (Transform* p = ref.Get()) set(*p, v);
        },
        to, duration, ref);
}

// One setter serves the six single-axis moves; axis is 0, 1 or 2 for x, y or z.
TweenHandle AxisMove(Transform& t, int axis, bool local, float to, float duration) {
    return TransformValue<float>(
        t, to, duration,
        [axis, local](Transform& p) { return (local ? p.localPosition() : p.position())[axis]; },
        [axis, local](Transform& p, float v) {
            // The position is read afresh on each write and just one component replaced, so tweens
            // on different axes can run together. With (1, 2, 3), axis 1 and v = 5 the result is
            // (1, 5, 3).
            Vec3 pos = local ? p.localPosition() : p.position();
            pos[axis] = v;
            if (local) p.SetLocalPosition(pos);
            else p.SetPosition(pos);
        });
}

// Expects a duration already passed through CheckedDuration, because the offsets were computed
// from that same value. The scale flag picks local scale over local position for both reading and
// writing.
TweenHandle OffsetPath(Transform& t, float duration, std::vector<Vec3> offsets, bool scale) {
    Ref<Transform> ref(&t);
    auto body = std::make_unique<OffsetPathTweener>(
        [ref, scale]() {
            Transform* p = ref.Get();
            return p ? (scale ? p->localScale() : p->localPosition()) : Vec3(0);
        },
        [ref, scale](const Vec3& v) {
            if (Transform* p = ref.Get()) {
                if (scale) p->SetLocalScale(v);
                else p->SetLocalPosition(v);
            }
        },
        duration, std::move(offsets));
    body->ease.ease = Ease::Linear;  // the path itself carries the motion
    return Launch(std::move(body), ref);
}

}  // namespace

// type_identity_t keeps get and set out of deduction, so T comes from `to` alone and plain lambdas
// convert to the std::function parameters.
template <class T>
TweenHandle Tween::To(std::type_identity_t<std::function<T()>> get,
                      std::type_identity_t<std::function<void(const T&)>> set, const T& to, float duration,
                      const Ref<Object>& target) {
    return LaunchValue<T>(std::move(get), std::move(set), to, duration, target);
}
// The template body is visible only in this source file, so To links for just the types
// instantiated here. Another value type needs its own line, or its callers fail to link.
template TweenHandle Tween::To<float>(std::function<float()>, std::function<void(const float&)>, const float&, float,
                                      const Ref<Object>&);
template TweenHandle Tween::To<Vec2>(std::function<Vec2()>, std::function<void(const Vec2&)>, const Vec2&, float,
                                     const Ref<Object>&);
template TweenHandle Tween::To<Vec3>(std::function<Vec3()>, std::function<void(const Vec3&)>, const Vec3&, float,
                                     const Ref<Object>&);
template TweenHandle Tween::To<sky::Color>(std::function<sky::Color()>, std::function<void(const sky::Color&)>,
                                           const sky::Color&, float, const Ref<Object>&);

TweenHandle Tween::Scale(Transform& t, const Vec3& to, float duration) {
    return TransformValue<Vec3>(
        t, to, duration, [](Transform& p) { return p.localScale(); },
        [](Transform& p, const Vec3& v) { p.SetLocalScale(v); });
}

TweenHandle Tween::Scale(Transform& t, float to, float duration) { return Scale(t, Vec3(to), duration); }

TweenHandle Tween::Move(Transform& t, const Vec3& to, float duration) {
    return TransformValue<Vec3>(
        t, to, duration, [](Transform& p) { return p.position(); },
        [](Transform& p, const Vec3& v) { p.SetPosition(v); });
}

TweenHandle Tween::LocalMove(Transform& t, const Vec3& to, float duration) {
    return TransformValue<Vec3>(
        t, to, duration, [](Transform& p) { return p.localPosition(); },
        [](Transform& p, const Vec3& v) { p.SetLocalPosition(v); });
}

TweenHandle Tween::MoveX(Transform& t, float to, float duration) { return AxisMove(t, 0, false, to, duration); }
TweenHandle Tween::MoveY(Transform& t, float to, float duration) { return AxisMove(t, 1, false, to, duration); }
TweenHandle Tween::MoveZ(Transform& t, float to, float duration) { return AxisMove(t, 2, false, to, duration); }
TweenHandle Tween::LocalMoveX(Transform& t, float to, float duration) { return AxisMove(t, 0, true, to, duration); }
TweenHandle Tween::LocalMoveY(Transform& t, float to, float duration) { return AxisMove(t, 1, true, to, duration); }
TweenHandle Tween::LocalMoveZ(Transform& t, float to, float duration) { return AxisMove(t, 2, true, to, duration); }

// Bypasses LaunchValue, so the duration has to be checked here. LocalRotate differs only in the
// last constructor argument.
TweenHandle Tween::Rotate(Transform& t, const Vec3& toEuler, float duration, RotateMode mode) {
    return Launch(std::make_unique<RotationTweener>(t, toEuler, CheckedDuration(duration), mode, false), &t);
}

TweenHandle Tween::LocalRotate(Transform& t, const Vec3& toEuler, float duration, RotateMode mode) {
    return Launch(std::make_unique<RotationTweener>(t, toEuler, CheckedDuration(duration), mode, true), &t);
}

// The colour type is written sky::Color because inside Tween the bare name finds this function.
TweenHandle Tween::Color(const Ref<Object>& target, ColorGetter get, ColorSetter set, const sky::Color& to,
                         float duration) {
    return LaunchValue<sky::Color>(std::move(get), std::move(set), to, duration, target);
}

TweenHandle Tween::Fade(const Ref<Object>& target, ColorGetter get, ColorSetter set, float toAlpha, float duration) {
    // Checked up front because the lambdas below are never empty themselves; a missing accessor
    // would otherwise show up only as an exception when a step calls it.
    if (!get || !set) {
        Log::Warning("Tween: Fade без чтения или записи цвета");
        return {};
    }
    return LaunchValue<float>(
        [get]() { return get().a; },
        [get, set](const float& a) {
            // Reads the whole colour on each write, so red, green and blue changed elsewhere
            // during the fade survive. Colour (1, 0.5, 0, 1) with a = 0.25 becomes (1, 0.5, 0,
            // 0.25).
            sky::Color c = get();
            c.a = a;
            set(c);
        },
        toAlpha, duration, target);
}

TweenHandle Tween::ColorProperty(const Ref<Object>& target, std::function<sky::Color(const std::string&)> get,
                                 std::function<void(const std::string&, const sky::Color&)> set,
                                 std::string property, const sky::Color& to, float duration) {
    if (!get || !set) {
        Log::Warning("Tween: ColorProperty без чтения или записи цвета \"" + property + "\"");
        return {};
    }
    // Each closure keeps its own copy of the property name, since the parameter is gone once this
    // call returns.
    return LaunchValue<sky::Color>([get, property]() { return get(property); },
                                   [set, property](const sky::Color& c) { set(property, c); }, to, duration, target);
}

// There is nothing to read a start from, so the getter is null and SetFixedStart supplies it. That
// has to happen before Launch, which gives the body away. An empty onStep is accepted and simply
// skipped.
TweenHandle Tween::Value(float from, float to, float duration, std::function<void(float)> onStep,
                         const Ref<Object>& target) {
    auto body = std::make_unique<ValueTweener<float>>(
        nullptr,
        [onStep = std::move(onStep)](const float& v) {
            if (onStep) onStep(v);
        },
        to, CheckedDuration(duration));
    body->SetFixedStart(from);
    return Launch(std::move(body), target);
}

TweenHandle Tween::Shake(Transform& t, float duration, const Vec3& strength, int vibrato, float randomness,
                         bool fadeOut) {
    // Corrected before the offsets are generated, so that they and the body agree on one length.
    duration = CheckedDuration(duration);
    // The swings are drawn once, at this call, from the random source of the transform's own
    // world.
    auto offsets = OffsetPathTweener::ShakeOffsets(t.gameObject().world().random, duration, strength, vibrato,
                                                   randomness, fadeOut);
    return OffsetPath(t, duration, std::move(offsets), false);
}

TweenHandle Tween::PunchScale(Transform& t, const Vec3& punch, float duration, int vibrato, float elasticity) {
    duration = CheckedDuration(duration);
    return OffsetPath(t, duration, OffsetPathTweener::PunchOffsets(duration, punch, vibrato, elasticity), true);
}

TweenHandle Tween::PunchPosition(Transform& t, const Vec3& punch, float duration, int vibrato, float elasticity) {
    duration = CheckedDuration(duration);
    return OffsetPath(t, duration, OffsetPathTweener::PunchOffsets(duration, punch, vibrato, elasticity), false);
}

// An empty tween of zero length: once the delay has run out, the first Goto is already at the end
// and fires onComplete, which holds fn. Even with no delay, fn is not run inside this call.
TweenHandle Tween::DelayedCall(float delay, std::function<void()> fn, bool unscaled, const Ref<Object>& target) {
    auto body = std::make_unique<ValueTweener<float>>(nullptr, nullptr, 0.0f, 0.0f);
    // Negative and NaN delays both fail the comparison and become 0, without a warning.
    body->delay = delay > 0 ? delay : 0;
    body->unscaled = unscaled;
    body->onComplete = std::move(fn);
    return Launch(std::move(body), target);
}

int Tween::Kill(const Object* target, bool complete) {
    if (!target) return 0;
    // The cast only serves the lookup, whose helpers take a non-const pointer.
    TweenSystem* sys = SystemFor(const_cast<Object*>(target));
    return sys ? sys->Kill(target, complete) : 0;
}

int Tween::KillAll(bool complete) {
    World* w = World::Current();
    return w ? KillAll(*w, complete) : 0;
}

int Tween::KillAll(World& world, bool complete) {
    auto* sys = world.GetSystem<TweenSystem>();
    return sys ? sys->KillAll(complete) : 0;
}

// Looks the system up directly instead of through SystemFor, so asking in a world without one
// answers false and logs nothing.
bool Tween::IsTweening(const Object* target) {
    if (!target) return false;
    World* w = WorldOf(const_cast<Object*>(target));
    auto* sys = w ? w->GetSystem<TweenSystem>() : nullptr;
    return sys && sys->IsTweening(target);
}

}  // namespace sky
