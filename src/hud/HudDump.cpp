/*
 * Builds one JSON object from the two HUD singletons, reading their labels and flags without
 * changing them. Each manager adds its own keys, so a scene with one of them yields just that
 * part. An unset label gives a null value instead of dropping its key, so which keys appear
 * depends on the managers alone.
 */
#include "hud/HudDump.h"

#include "platform/ui/Canvas.h"

#include "hud/PlayerUIManager.h"
#include "hud/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace sky {
namespace {

using Json = nlohmann::ordered_json;

Json LabelText(const Ref<Text>& label) {
    Text* t = label.Get();
    return t ? Json(t->displayText()) : Json(nullptr);
}

// A pop-up: its text while it is on screen, null while hidden.
Json PopUp(const Ref<Text>& label) {
    Text* t = label.Get();
    // Checks the whole hierarchy, so a pop-up under a hidden parent counts as hidden too.
    return t && t->gameObject().activeInHierarchy() ? Json(t->displayText()) : Json(nullptr);
}

}  // namespace

nlohmann::ordered_json HudDumpSection(World&) {
    UIManager* ui = UIManager::Instance();
    PlayerUIManager* player = PlayerUIManager::Instance();
    if (!ui && !player) return nullptr;
    Json s = Json::object();
    if (ui) {
        GameObject* game = ui->GameCanvas.Get();
        // A full-screen advertisement hides the HUD by switching its canvas off.
        auto* canvas = game ? game->GetComponent<Canvas>() : nullptr;
        // A game object without a Canvas component is judged by its active state alone.
        s["visible"] = game && game->activeInHierarchy() && (!canvas || canvas->enabled());
        s["settingsOpen"] = ui->isSettingsOpen();
        s["wins"] = LabelText(ui->WinsText);
        s["jumps"] = LabelText(ui->JumpsText);
        s["maxJumpHeight"] = LabelText(ui->HeightText);
        s["heightIncrement"] = LabelText(ui->HeightIncrementText);
        s["showingJumpsLeft"] = ui->isShowingJumpsLeft;
        // Created before the flags are read, so with no pulse running the key holds an empty
        // array.
        s["pulsing"] = Json::array();
        if (ui->isAnimatingWins) s["pulsing"].push_back("wins");
        if (ui->isAnimatingJumps) s["pulsing"].push_back("jumps");
        if (ui->isAnimatingHeight) s["pulsing"].push_back("height");
    }
    if (player) {
        s["nickname"] = LabelText(player->PlayerNickName);
        s["currentHeight"] = LabelText(player->CurrentHeightText);
        s["heightBonusMessage"] = PopUp(player->HeightBonusMessageText);
        s["jumpBonusMessage"] = PopUp(player->JumpBonusMessageText);
    }
    return s;
}

}  // namespace sky
