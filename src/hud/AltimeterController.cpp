/*
 * Supplies the height reading and label text for a PopUpGauge, converting the game's height units
 * to metres at 100 to one.
 */
#include "hud/AltimeterController.h"

#include <cmath>
#include <string>

#include "core/GameManager.h"
#include "platform/core/Inspect.h"
#include "platform/text/Format.h"
#include "platform/ui/Text.h"

namespace sky {

// Rounds towards positive infinity, so -0.5 gives "0m" and -1.5 gives "-1m".
std::string AltimeterController::HeightText(double metres) {
    // Taken to float first, as the height was, so 12.0 stays 12 and not 13.
    return text::Integer(static_cast<int64_t>(std::ceil(static_cast<float>(metres)))) + "m";
}

// Reads as zero while there is no GameManager.
double AltimeterController::Value() const {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->CurrentHeight() / 100.0f : 0.0;
}

void AltimeterController::Write(double value) {
    if (Text* label = altimeterText.Get()) label->text = HeightText(value);
}

// Takes unconverted height units: 1201 is written as "13m".
void AltimeterController::UpdateCurrentHeight(float currentHeight) { Write(currentHeight / 100.0f); }

void AltimeterController::Inspect(PropertyVisitor& v) {
    v("previousHeight", previousHeight);
    v("shown", altimeterCanvas && altimeterCanvas->activeSelf());
}

}  // namespace sky
