#pragma once
#include "platform/core/Component.h"
#include "platform/core/SingleInstance.h"

namespace sky {

class SkyscraperController;
class Slider;
class Text;

// A bar of the player's progress up the skyscraper being climbed, with its name. The
// skyscraper says when the player comes near it and when the player leaves.
class HeightProgressBarController : public Component, public SingleInstance<HeightProgressBarController> {
public:
    Ref<Slider> progressSlider;
    Ref<Text> skyscraperNameText;
    Ref<GameObject> progressUI;
    Ref<Transform> player;

    SkyscraperController* CurrentSkyscraper() const;
    void SetActiveSkyscraper(SkyscraperController* skyscraper);
    void ClearActiveSkyscraper();

    void Awake() override;
    void OnDestroy() override { ReleaseInstance(); }
    void Update() override;
    void Inspect(PropertyVisitor& v) override;

private:
    void Refresh();
    Ref<SkyscraperController> currentSkyscraper_;
};

}  // namespace sky
