/*
 * Builds a JSON snapshot of the tutorial by reading TutorialManager and, through it, the panel,
 * label, active point and beacon. It changes nothing, and a part that is absent or hidden becomes
 * null or 0 instead of an error.
 */
#include "tutorial/TutorialDump.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/text/Format.h"
#include "platform/ui/Text.h"
#include "tutorial/TutorialBeacon.h"
#include "tutorial/TutorialManager.h"

namespace sky {
namespace {

using Json = nlohmann::ordered_json;

// Goes through the shortest decimal text so that 0.1f is written as 0.1; a direct cast to double
// would print 0.10000000149011612.
double Num(float f) { return std::stod(text::Shortest(f)); }
Json Vec(const Vec3& v) { return Json::array({Num(v.x), Num(v.y), Num(v.z)}); }

const char* StateName(TutorialManager::TutorialState s) {
    switch (s) {
        case TutorialManager::TutorialState::WaitingForPlayer: return "WaitingForPlayer";
        case TutorialManager::TutorialState::InstructionDisplayed: return "InstructionDisplayed";
        case TutorialManager::TutorialState::Completed: return "Completed";
    }
    // Reached only by a value outside the enumerators.
    return "WaitingForPlayer";
}

}  // namespace

nlohmann::ordered_json TutorialDumpSection(World&) {
    const TutorialManager* t = TutorialManager::Instance();
    if (!t) return nullptr;
    Json out;
    out["currentIndex"] = t->CurrentIndex();
    out["activeTargetIndex"] = t->activeTargetIndex;
    out["totalProgress"] = t->totalProgress;
    out["points"] = t->PointCount();
    out["visible"] = t->isTutorialVisible;
    out["finished"] = t->isTutorialFinished;
    out["state"] = StateName(t->currentState);
    const GameObject* panel = t->instructionPanel.Get();
    const Text* label = t->instructionText.Get();
    // The label keeps its text while hidden, so the panel and the label must both be showing
    // before it is reported.
    const bool onScreen = panel && panel->activeInHierarchy() && label && label->enabled();
    out["instruction"] = onScreen ? Json(label->text) : Json(nullptr);
    const int a = t->activeTargetIndex;
    // After the last point the index equals PointCount(), so the range is tested before the list
    // is read.
    const GameObject* point = a >= 0 && a < t->PointCount() ? t->tutorialPoints[static_cast<size_t>(a)].Get() : nullptr;
    if (point) {
        out["activePoint"] = {{"name", point->name}, {"position", Vec(point->transform().position())}};
    } else {
        out["activePoint"] = nullptr;
    }
    const TutorialBeacon* beacon = t->tutorialBeacon.Get();
    out["arrows"] = beacon && beacon->arrowsVisible ? static_cast<int>(beacon->arrows.size()) : 0;
    return out;
}

}  // namespace sky
