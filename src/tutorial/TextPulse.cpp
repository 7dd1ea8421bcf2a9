/*
 * Builds the pulse from two independent endless tweens, one for colour and one for scale. They
 * hang on different targets, the label's material object and its transform, and Stop has to kill
 * both. Start calls Stop first, so a restart does not stack pulses.
 */
#include "tutorial/TextPulse.h"

#include "hud/HudTweens.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"

namespace sky::tutorialpulse {

void Start(Text& label, const Color& from, const Color& to, float colorSeconds, float scaleSeconds,
           float scaleMultiplier) {
    Stop(label, from);
    Transform& tr = label.transform();
    GameObject& material = hudtween::MaterialTarget(label);
    Sequence colour = Sequence::Create(label.world());
    colour.Append(hudtween::FaceColor(label, to, colorSeconds).SetEase(Ease::InOutSine));
    colour.Append(hudtween::FaceColor(label, from, colorSeconds).SetEase(Ease::InOutSine));
    // The sequence ends on `from`, so restarting shows no jump; one loop lasts twice colorSeconds.
    colour.SetLoops(-1, LoopType::Restart).SetTarget(Ref<Object>(&material));
    Tween::Scale(tr, scaleMultiplier, scaleSeconds).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
}

void Stop(Text& label, const Color& rest) {
    Tween::Kill(&label.transform());
    Tween::Kill(&hudtween::MaterialTarget(label));
    // Called for its effect, before the colour is set.
    if (!label.hasOwnMaterial()) label.fontMaterial();
    label.SetFaceColor(rest);
    label.transform().SetLocalScale(Vec3(1));
}

}  // namespace sky::tutorialpulse
