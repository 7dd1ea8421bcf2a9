#pragma once
#include <functional>
#include <string>
#include <type_traits>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/tween/Ease.h"
#include "platform/tween/RotationTweener.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TweenBody.h"
#include "platform/tween/TweenHandle.h"

namespace sky {

class Transform;
class World;

// Making tweens. Each returns a handle whose setters chain; the tween starts on
// the next tween stage and eases OutQuad unless told otherwise. A tween is bound
// to its target (the transform, or the object given): it dies, silently, with it,
// and Kill/IsTweening find it by it. Tweens with a getter and setter but no
// target belong to the current world and die when its scene unloads.
struct Tween {
    using ColorGetter = std::function<sky::Color()>;
    using ColorSetter = std::function<void(const sky::Color&)>;

    static TweenHandle Scale(Transform& t, const Vec3& to, float duration);
    static TweenHandle Scale(Transform& t, float to, float duration);
    static TweenHandle Move(Transform& t, const Vec3& to, float duration);       // world position
    static TweenHandle LocalMove(Transform& t, const Vec3& to, float duration);
    static TweenHandle MoveX(Transform& t, float to, float duration);
    static TweenHandle MoveY(Transform& t, float to, float duration);
    static TweenHandle MoveZ(Transform& t, float to, float duration);
    static TweenHandle LocalMoveX(Transform& t, float to, float duration);
    static TweenHandle LocalMoveY(Transform& t, float to, float duration);
    static TweenHandle LocalMoveZ(Transform& t, float to, float duration);
    // Euler target in degrees; FastBeyond360 turns through every degree asked for.
    static TweenHandle Rotate(Transform& t, const Vec3& toEuler, float duration, RotateMode mode = RotateMode::Fast);
    static TweenHandle LocalRotate(Transform& t, const Vec3& toEuler, float duration,
                                   RotateMode mode = RotateMode::Fast);

    // Colour of anything that has one; Fade moves only the alpha.
    static TweenHandle Color(const Ref<Object>& target, ColorGetter get, ColorSetter set, const sky::Color& to,
                             float duration);
    static TweenHandle Fade(const Ref<Object>& target, ColorGetter get, ColorSetter set, float toAlpha,
                            float duration);
    // A named colour property ("_Color") read and written through the owner's accessors.
    static TweenHandle ColorProperty(const Ref<Object>& target,
                                     std::function<sky::Color(const std::string&)> get,
                                     std::function<void(const std::string&, const sky::Color&)> set,
                                     std::string property, const sky::Color& to, float duration);

    // from -> to, handing each step's value to onStep.
    static TweenHandle Value(float from, float to, float duration, std::function<void(float)> onStep,
                             const Ref<Object>& target = {});
    // Any float, Vec2, Vec3 or Color behind a getter and a setter (the start is read when it starts).
    template <class T>
    static TweenHandle To(std::type_identity_t<std::function<T()>> get,
                          std::type_identity_t<std::function<void(const T&)>> set, const T& to, float duration,
                          const Ref<Object>& target = {});

    // Shakes the local position around where it was and comes back to exactly there.
    // vibrato: shakes per second; randomness: degrees a swing may stray from straight back.
    static TweenHandle Shake(Transform& t, float duration, const Vec3& strength, int vibrato = 10,
                             float randomness = 90, bool fadeOut = true);
    static TweenHandle PunchScale(Transform& t, const Vec3& punch, float duration, int vibrato = 10,
                                  float elasticity = 1);
    static TweenHandle PunchPosition(Transform& t, const Vec3& punch, float duration, int vibrato = 10,
                                     float elasticity = 1);
    // fn after delay seconds, as an empty tween (killable with its target).
    static TweenHandle DelayedCall(float delay, std::function<void()> fn, bool unscaled = false,
                                   const Ref<Object>& target = {});

    // Kills the top-level tweens of a target; complete jumps them to their end first.
    static int Kill(const Object* target, bool complete = false);
    static int Kill(const Object& target, bool complete = false) { return Kill(&target, complete); }
    static int KillAll(bool complete = false);  // the current world's
    static int KillAll(World& world, bool complete = false);
    static bool IsTweening(const Object* target);
    static bool IsTweening(const Object& target) { return IsTweening(&target); }
};

extern template TweenHandle Tween::To<float>(std::function<float()>, std::function<void(const float&)>, const float&,
                                             float, const Ref<Object>&);
extern template TweenHandle Tween::To<Vec2>(std::function<Vec2()>, std::function<void(const Vec2&)>, const Vec2&,
                                            float, const Ref<Object>&);
extern template TweenHandle Tween::To<Vec3>(std::function<Vec3()>, std::function<void(const Vec3&)>, const Vec3&,
                                            float, const Ref<Object>&);
extern template TweenHandle Tween::To<sky::Color>(std::function<sky::Color()>,
                                                  std::function<void(const sky::Color&)>, const sky::Color&, float,
                                                  const Ref<Object>&);

}  // namespace sky
