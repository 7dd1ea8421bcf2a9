#pragma once
#include "hud/PopUpGauge.h"

namespace sky {

class Text;

// A pop-up with the jumps left while that number changes.
class LeftJumpCountController : public PopUpGauge {
public:
    Ref<GameObject> leftJumpCountCanvas;
    Ref<Text> jumpsLeftText;
    int jumpChangeThreshold = 1;
    int previousJumpsLeft = 0;

    // Rewrites the label without showing or hiding the pop-up.
    void UpdateJumpsLeft(int jumpsLeft);

    void Inspect(PropertyVisitor& v) override;

protected:
    GameObject* PopUp() const override { return leftJumpCountCanvas.Get(); }
    double Value() const override;
    double Threshold() const override { return jumpChangeThreshold; }
    double LastShown() const override { return previousJumpsLeft; }
    void Remember(double value) override { previousJumpsLeft = static_cast<int>(value); }
    void Write(double value) override { UpdateJumpsLeft(static_cast<int>(value)); }
    void OnShown() override;
    void OnHidden() override;
};

}  // namespace sky
