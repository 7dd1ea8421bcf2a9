/*
 * Plays a timed reveal built from tweens. PlayAnimation resets the images, starts one main
 * sequence for the picture and the beam, and launches the stars, which loop beside it until Finish
 * ends the reveal. run_ and playing_ tie the two together: the sequence and star callbacks carry
 * the run number they were started with and do nothing once it is stale. Start has to succeed
 * first, since it sets ready_ and puts the images in their hidden state.
 */
#include "pets/PetSpawnAnimator.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Inspect.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/text/Format.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace sky {
namespace {

void Show(const Ref<Image>& image, bool shown) {
    if (Image* i = image.Get()) i->gameObject().SetActive(shown);
}
void Show(const Ref<Text>& label, bool shown) {
    if (Text* t = label.Get()) t->gameObject().SetActive(shown);
}

void PutStar(Image& star, Vec2 at, float alpha) {
    if (auto* rect = star.gameObject().GetComponent<RectTransform>()) rect->anchoredPosition = at;
    star.color.a = alpha;
}

}  // namespace

void PetSpawnAnimator::Start() {
    // An empty star list counts as missing, and so does a single null entry, because PlayAnimation
    // later dereferences each star unchecked.
    bool starsMissing = starImages.empty();
    for (const Ref<Image>& star : starImages) starsMissing = starsMissing || !star;
    if (!petImage || !animationBackgroundImage || !beamImage1 || starsMissing) {
        Log::Error("PetSpawnAnimator: Не назначены изображения анимации!");
        return;
    }
    if (!petNameText || !petMultiplierText || !petRarityText || !petRarityImage) {
        Log::Error("PetSpawnAnimator: Не назначены текстовые элементы анимации!");
        return;
    }
    starSequences.assign(starImages.size(), TweenHandle());
    ready_ = true;
    HideAll();
}

void PetSpawnAnimator::HideAll() {
    Show(petImage, false);
    Show(animationBackgroundImage, false);
    Show(beamImage1, false);
    for (size_t i = 0; i < starImages.size(); ++i) {
        // Stars are stopped in two ways: the handle ends a running flight, and Tween::Kill(star)
        // is for whatever else targets the star, such as the delayed launch from LaunchStar.
        if (i < starSequences.size()) starSequences[i].Kill();
        if (Image* star = starImages[i].Get()) {
            Tween::Kill(star);
            PutStar(*star, starStartOffset, 0);
            star->gameObject().SetActive(false);
        }
    }
    Show(petNameText, false);
    Show(petMultiplierText, false);
    Show(petRarityText, false);
    if (Image* badge = petRarityImage.Get()) badge->gameObject().SetActive(false);
}

void PetSpawnAnimator::PlayAnimation(const std::string& petSprite, const std::string& petName, float petMultiplier,
                                     const std::string& petRarity, const Color& rarityColor, Action onComplete,
                                     const Color& petTint) {
    // Both early exits call onComplete at once, inside this call, so a caller must have its own
    // state ready before calling PlayAnimation.
    if (petSprite.empty()) {
        Log::Error("PetSpawnAnimator: petSprite не может быть null.");
        if (onComplete) onComplete();
        return;
    }
    if (!ready_) {
        Log::Error("PetSpawnAnimator: анимация не настроена, показ пропущен");
        if (onComplete) onComplete();
        return;
    }
    sequence_.Kill();
    HideAll();
    // A new number makes callbacks that still hold the old one fail the run check in Finish and
    // FlyStar, so an interrupted reveal cannot hide or move the parts of this one.
    const uint64_t run = ++run_;
    playing_ = true;
    onComplete_ = std::move(onComplete);

    Image& picture = *petImage.Get();
    picture.sprite = petSprite;
    picture.color = petTint;
    Transform& pictureT = picture.transform();
    pictureT.SetLocalScale(startScale);
    pictureT.SetLocalEulerAngles(Vec3(0));
    picture.gameObject().SetActive(true);
    animationBackgroundImage->gameObject().SetActive(true);
    Image& beam = *beamImage1.Get();
    beam.color = Color::White();
    beam.gameObject().SetActive(true);
    for (const Ref<Image>& star : starImages) {
        PutStar(*star.Get(), starStartOffset, 0);
        star->gameObject().SetActive(true);
    }
    for (size_t i = 0; i < starImages.size(); ++i) LaunchStar(i, run);

    petNameText->text = petName;
    petMultiplierText->text = "+0." + text::Shortest(petMultiplier);
    petRarityText->text = petRarity;
    petRarityImage->color = rarityColor;
    Show(petNameText, true);
    Show(petMultiplierText, true);
    Show(petRarityText, true);
    petRarityImage->gameObject().SetActive(true);

    // At the defaults, 180 degrees per second over 2 seconds gives 360, one full turn. The
    // clockwise flag flips the sign for the beam, giving -360.
    const float spin = petRotationSpeed * scaleDuration;
    const float beamSpin = beamRotationSpeed * scaleDuration * (beamClockwiseRotation ? -1.0f : 1.0f);
    Transform& beamT = beam.transform();
    const Vec3 beamFrom = beamT.localEulerAngles();
    Ref<Image> beamRef = beamImage1;
    Ref<PetSpawnAnimator> self(this);
    Sequence s = Sequence::Create(world());
    // Append puts a step after the last one and Join runs it alongside: growth and both turns
    // share the first 2 seconds, two flashes of 0.2 follow, then a 2 second hold, so Finish comes
    // after 4.4 seconds at the defaults.
    s.Append(Tween::Scale(pictureT, endScale, scaleDuration).SetEase(scaleEase));
    s.Join(Tween::LocalRotate(pictureT, Vec3(0, 0, spin), scaleDuration, RotateMode::FastBeyond360).SetEase(rotationEase));
    s.Join(Tween::LocalRotate(beamT, beamFrom + Vec3(0, 0, beamSpin), scaleDuration, RotateMode::FastBeyond360)
               .SetEase(rotationEase));
    auto getBeam = [beamRef] { return beamRef ? beamRef->color : Color::White(); };
    auto setBeam = [beamRef](const Color& c) {
        if (Image* b = beamRef.Get()) b->color = c;
    };
    s.Append(Tween::Color(Ref<Object>(&beam), getBeam, setBeam, flashBeamColor, flashDuration).SetEase(flashEase));
    s.Append(Tween::Color(Ref<Object>(&beam), getBeam, setBeam, Color::White(), flashDuration).SetEase(flashEase));
    s.AppendInterval(animationDelay);
    s.SetTarget(Ref<Object>(this));
    s.SetUpdate(true);
    s.OnComplete([self, run] {
        if (auto* a = self.Get()) a->Finish(run);
    });
    sequence_ = s;
}

void PetSpawnAnimator::LaunchStar(size_t index, uint64_t run) {
    Image* star = starImages[index].Get();
    if (!star) return;
    Ref<PetSpawnAnimator> self(this);
    const float delay = static_cast<float>(index) * starLaunchDelay;
    Tween::DelayedCall(
        delay,
        [self, index, run] {
            if (auto* a = self.Get()) a->FlyStar(index, run);
        },
        true, Ref<Object>(star));
}

// Sends one star out in a random direction and, on arrival, puts it back at the start and calls
// itself again. The loop ends when run_ has moved on or playing_ is false.
void PetSpawnAnimator::FlyStar(size_t index, uint64_t run) {
    if (run != run_ || !playing_ || index >= starImages.size()) return;
    Image* star = starImages[index].Get();
    auto* rect = star ? star->gameObject().GetComponent<RectTransform>() : nullptr;
    if (!rect) return;
    const float angle = world().random.Range(0.0f, maxStarAngle) * math::kDeg2Rad;
    // The lower limit of 0.001 keeps the flight time below, distance divided by speed, from
    // dividing by zero.
    const float speed = std::max(1e-3f, world().random.Range(minStarSpeed, maxStarSpeed));
    star->color = Color::White();
    const Vec2 from = rect->anchoredPosition;
    // An angle of 90 degrees and a distance of 500 lead from (0, 0) to (0, 500); at 100 units per
    // second that flight lasts 5 seconds, at 200 it lasts 2.5.
    const Vec2 to = starStartOffset + Vec2(std::cos(angle), std::sin(angle)) * starMovementDistance;
    Ref<RectTransform> rectRef(rect);
    Ref<PetSpawnAnimator> self(this);
    TweenHandle flight = Tween::To<Vec2>([rectRef] { return rectRef ? rectRef->anchoredPosition : Vec2(0); },
                                         [rectRef](const Vec2& p) {
                                             if (RectTransform* r = rectRef.Get()) r->anchoredPosition = p;
                                         },
                                         to, glm::length(to - from) / speed, Ref<Object>(star));
    flight.SetEase(Ease::Linear).SetUpdate(true).OnComplete([self, rectRef, index, run] {
        auto* a = self.Get();
        if (!a || run != a->run_ || !a->playing_) return;
        if (RectTransform* r = rectRef.Get()) r->anchoredPosition = a->starStartOffset;
        a->FlyStar(index, run);
    });
    if (index < starSequences.size()) starSequences[index] = flight;
}

void PetSpawnAnimator::Finish(uint64_t run) {
    if (run != run_ || !playing_) return;
    Log::Info("PetSpawnAnimator: Анимация завершена.");
    playing_ = false;
    HideAll();
    // The action is moved out of the member, so a PlayAnimation started during the delay can set
    // onComplete_ without replacing the one still due. At the defaults it runs 2 seconds later,
    // and not at all if this component is gone by then.
    Action done = std::move(onComplete_);
    onComplete_ = {};
    Ref<PetSpawnAnimator> self(this);
    Tween::DelayedCall(
        petCardDisplayDuration,
        [self, done] {
            if (self && done) done();
        },
        true, Ref<Object>(this));
}

void PetSpawnAnimator::Inspect(PropertyVisitor& v) {
    v("isReady", ready_);
    v("isPlaying", playing_);
}

}  // namespace sky
