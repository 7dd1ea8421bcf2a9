/*
 * Draws a sector by percentage and turns the wheel to it in two chained tweens: Spin checks the
 * data and rewinds to 0, and the completion callback calls TurnToSector, which draws the sector
 * and the number of turns. Start must run first, as it derives the angle per sector that the
 * resting angle is built from. The outcome is not reported from here; it can be read only from the
 * wheel's final rotation.
 */
#include "bonuses/LuckSpinController.h"

#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Inspect.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/text/Format.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace sky {
namespace {

std::string SectorName(const SectorData& s) {
    const RectTransform* ui = s.sectorUI.Get();
    return ui ? ui->gameObject().name : std::string("<none>");
}

// Climbs from the parent of t, so a transform does not count as its own ancestor.
bool IsAncestor(const Transform& maybeParent, const Transform& t) {
    for (const Transform* p = t.parent(); p; p = p->parent())
        if (p == &maybeParent) return true;
    return false;
}

}  // namespace

void LuckSpinController::Start() {
    if (!ValidateSectors()) Log::Error("LuckSpinController: Сумма вероятностей всех секторов должна быть равна 100%.");
    if (!pointer) Log::Error("LuckSpinController: pointer не назначен");
    else if (wheel && IsAncestor(wheel->transform(), pointer->transform()))
        Log::Error("LuckSpinController: pointer не должен быть дочерним объектом колеса");
    anglePerSector = sectors.empty() ? 0.0f : 360.0f / static_cast<float>(sectors.size());
    if (RectTransform* w = wheel.Get()) w->transform().SetLocalEulerAngles(Vec3(0));
    if (Text* t = winText.Get()) t->gameObject().SetActive(false);
}

// Stops at the first sector out of range, before the sum is checked. Three sectors of 33.33 give
// 99.99 and are refused, as the tolerance is 0.0001; an empty list sums to 0 and fails too.
bool LuckSpinController::ValidateSectors() const {
    double sum = 0;
    for (const SectorData& s : sectors) {
        if (s.probability < 0.1f || s.probability > 90.0f) {
            Log::Error("Сектор с UI элементом " + SectorName(s) + " имеет некорректную вероятность: " +
                       text::Shortest(s.probability) + "%");
            return false;
        }
        sum += s.probability;
    }
    if (std::abs(sum - 100.0) > 100.0 * 1e-6) {
        Log::Error("Сумма вероятностей всех секторов равна " + text::Shortest(static_cast<float>(sum)) +
                   "%, должна быть 100%.");
        return false;
    }
    return true;
}

// With 20, 30 and 50, a draw of 45 passes over 20 and stops at the running sum 50, giving index 1.
int LuckSpinController::ChooseSector() {
    if (sectors.empty()) return 0;
    const float r = world().random.Range(0.0f, 100.0f);
    float running = 0;
    for (size_t i = 0; i < sectors.size(); ++i) {
        running += sectors[i].probability;
        if (running >= r) return static_cast<int>(i);
    }
    // Reached when float rounding leaves the running sum just below a draw close to 100.
    return static_cast<int>(sectors.size()) - 1;
}

// With 8 sectors of 45 degrees, sector 2 after 5 turns gives 1800 - 90 = 1710, which rests at 270.
float LuckSpinController::RestingAngle(int sector, int turns) const {
    return 360.0f * static_cast<float>(turns) - static_cast<float>(sector) * anglePerSector;
}

void LuckSpinController::Spin() {
    if (sectors.empty()) {
        // Checked first: an empty wheel has no sector to land on.
        Log::Error("LuckSpinController: Список секторов пуст.");
        return;
    }
    if (!ValidateSectors()) {
        Log::Error("LuckSpinController: Невозможно начать кручение из-за некорректных данных секторов.");
        return;
    }
    RectTransform* w = wheel.Get();
    if (!w) {
        Log::Error("LuckSpinController: wheel не назначен");
        return;
    }
    Ref<LuckSpinController> self(this);
    // LuckSpinManager takes a wheel without a tween as stopped, so the second turn has to start
    // right in this callback; a gap would be read as the end of the spin.
    Tween::LocalRotate(w->transform(), Vec3(0), kResetSeconds, RotateMode::Fast)
        .SetEase(Ease::Linear)
        .OnComplete([self] {
            if (LuckSpinController* c = self.Get()) c->TurnToSector();
        });
}

void LuckSpinController::TurnToSector() {
    RectTransform* w = wheel.Get();
    if (!w) return;
    const int sector = ChooseSector();
    // The upper bound of the integer range is exclusive, hence the + 1 that lets maxSpins itself
    // come up.
    const int turns = world().random.Range(minSpins, maxSpins + 1);
    Tween::LocalRotate(w->transform(), Vec3(0, 0, RestingAngle(sector, turns)), spinDuration, RotateMode::FastBeyond360)
        .SetEase(Ease::OutCubic);
}

void LuckSpinController::Inspect(PropertyVisitor& v) {
    v("sectors", static_cast<int>(sectors.size()));
    v("anglePerSector", anglePerSector);
    v("minSpins", minSpins);
    v("maxSpins", maxSpins);
    v("spinDuration", spinDuration);
}

}  // namespace sky
