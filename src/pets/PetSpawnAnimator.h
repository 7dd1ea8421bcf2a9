#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenHandle.h"

namespace sky {

class Image;
class Text;

// The reveal of a drawn pet on the gacha screen: the picture grows and spins in front of
// a turning beam, the beam flashes, stars fly outwards, the name, multiplier and rarity
// show; then everything hides and, a moment later, onComplete runs. Runs in real time, so
// it plays while the game is paused.
//
// onComplete runs exactly once per PlayAnimation: at the end of the reveal, or at once when
// the reveal cannot play (its parts are missing, the pet has no picture), so a shop waiting
// for it never hangs.
class PetSpawnAnimator : public Component {
public:
    using Action = std::function<void()>;

    Ref<Image> petImage;
    Ref<Image> animationBackgroundImage;
    Ref<Image> beamImage1;
    std::vector<Ref<Image>> starImages;
    Vec3 startScale{0.1f, 0.1f, 0.1f};
    Vec3 endScale{1, 1, 1};
    float petRotationSpeed = 180;  // degrees per second
    float scaleDuration = 2;       // seconds
    float animationDelay = 2;      // seconds held at the end
    Ease scaleEase = Ease::OutBack;
    Ease rotationEase = Ease::Linear;
    Color flashBeamColor = Color::White();
    float flashDuration = 0.2f;  // seconds, each way
    Ease flashEase = Ease::OutFlash;
    float minStarSpeed = 100;          // canvas units per second
    float maxStarSpeed = 200;          // canvas units per second
    float starMovementDistance = 500;  // canvas units
    float maxStarAngle = 360;          // degrees
    float starLaunchDelay = 0.1f;      // seconds between two stars
    Vec2 starStartOffset{0, 0};        // anchored position of every star at rest
    float petCardDisplayDuration = 2;  // seconds after the reveal before onComplete
    Ref<Text> petNameText;
    Ref<Text> petMultiplierText;
    Ref<Text> petRarityText;
    Ref<Image> petRarityImage;
    float beamRotationSpeed = 180;  // degrees per second
    bool beamClockwiseRotation = true;
    // ---- run time
    std::vector<TweenHandle> starSequences;  // the running flight of each star

    // petTint colours the picture: the app draws a sprite as a tile of its image's colour.
    void PlayAnimation(const std::string& petSprite, const std::string& petName, float petMultiplier,
                       const std::string& petRarity, const Color& rarityColor, Action onComplete,
                       const Color& petTint = Color::White());
    bool isPlaying() const { return playing_; }
    bool isReady() const { return ready_; }

    void Start() override;
    void Inspect(PropertyVisitor& v) override;

private:
    void HideAll();
    void LaunchStar(size_t index, uint64_t run);
    void FlyStar(size_t index, uint64_t run);
    void Finish(uint64_t run);
    bool ready_ = false;
    bool playing_ = false;
    uint64_t run_ = 0;  // counts reveals, so callbacks of an earlier one do nothing
    Action onComplete_;
    TweenHandle sequence_;
};

}  // namespace sky
