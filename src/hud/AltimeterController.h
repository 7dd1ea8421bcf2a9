#pragma once
#include "hud/PopUpGauge.h"

namespace sky {

class Text;

// A pop-up with the player's height in whole metres while it changes.
class AltimeterController : public PopUpGauge {
public:
    Ref<GameObject> altimeterCanvas;
    Ref<Text> altimeterText;
    float heightChangeThreshold = 0.1f;  // world units
    float previousHeight = 0;            // world units, the height last shown

    // Rewrites the label (height units) without showing or hiding the pop-up.
    void UpdateCurrentHeight(float currentHeight);
    // "13m" for 12.01 m: whole metres, rounded up.
    static std::string HeightText(double metres);

    void Inspect(PropertyVisitor& v) override;

protected:
    GameObject* PopUp() const override { return altimeterCanvas.Get(); }
    double Value() const override;
    double Threshold() const override { return heightChangeThreshold; }
    double LastShown() const override { return previousHeight; }
    void Remember(double value) override { previousHeight = static_cast<float>(value); }
    void Write(double value) override;
};

}  // namespace sky
