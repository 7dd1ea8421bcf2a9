#pragma once
#include "platform/core/Math.h"
#include "platform/tween/TweenHandle.h"

namespace sky {

class GameObject;
class RectTransform;
class Text;

// Tweens the HUD needs beyond the stock ones. UI layout reads a RectTransform's
// anchored position, not the Transform's, so a label is shaken there.
namespace hudtween {

// Shakes the anchored position around where it is now and back to exactly there;
// killed early it also puts the element back. Bound to the element's Transform,
// so killing that Transform's tweens stops it.
TweenHandle ShakeAnchoredPosition(RectTransform& rect, float duration, const Vec3& strength, int vibrato,
                                  float randomness, bool fadeOut);

// The label's face colour (its own font material copy) towards `to`, linear.
// Materials are not scene objects, so these tweens are bound to the label's game
// object, which stands for its font material when tweens are killed.
TweenHandle FaceColor(Text& label, const Color& to, float duration);
// What face-colour tweens of a label are bound to.
GameObject& MaterialTarget(Text& label);

}  // namespace hudtween
}  // namespace sky
