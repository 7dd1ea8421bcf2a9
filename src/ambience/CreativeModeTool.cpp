/*
 * Polls developer keys each frame and passes each press to the part of the game it concerns. Start
 * looks up the directional light that the brightness keys change, and both Start and Update return
 * at once when creative mode is off. The save, shop, interface, tutorial and input managers are
 * fetched anew on each press, and one that is absent is skipped. The action methods don't check
 * the mode themselves, so other code can call them directly.
 */
#include "ambience/CreativeModeTool.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "bots/BotHealth.h"
#include "hud/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/text/Format.h"
#include "player/PlayerInputManager.h"
#include "save/GameSaveManager.h"
#include "shop/StartShopManager.h"
#include "tutorial/TutorialManager.h"

namespace sky {
namespace {
// Takes a copy because it lowers the letters in place: "BigBoss_2" matches. The cast to unsigned
// char is needed, as tolower is undefined for negative values, which the bytes of non-ASCII names
// can be.
bool NamesBoss(std::string name) {
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name.find("boss") != std::string::npos;
}
}  // namespace

void CreativeModeTool::Start() {
    if (!isCreativeModeEnabled) return;
    // The scene's declared sun comes first; the search below runs only if there is none, and takes
    // the first directional light it meets.
    if (RenderSettings* rs = RenderSettings::Of(world())) directionalLight = rs->sun;
    if (!directionalLight)
        for (Light* l : world().FindObjectsOfType<Light>())
            if (l->type == LightType::Directional) {
                directionalLight = l;
                break;
            }
    Log::Info("CreativeModeTool: режим разработчика включён");
}

void CreativeModeTool::Update() {
    if (!isCreativeModeEnabled) return;
    // GetKeyDown answers for the frame of the press, so holding a key changes the light by one
    // step only.
    if (Input::GetKeyDown("0")) ChangeLightIntensity(lightIntensityStep);
    if (Input::GetKeyDown("9")) ChangeLightIntensity(-lightIntensityStep);
    if (Input::GetKeyDown("i")) DamageBoss();
    if (Input::GetKeyDown("p")) LoadNextCheckpoint();
    if (Input::GetKeyDown("1")) ApplyCharacter(0);
    if (Input::GetKeyDown("2")) ApplyCharacter(1);
    if (Input::GetKeyDown("escape")) ToggleSettings();
    if (Input::GetKeyDown("o")) ToggleInterface();
}

void CreativeModeTool::ChangeLightIntensity(float delta) {
    Light* light = directionalLight.Get();
    if (!light) return;
    // With the default limits, 9.95 plus a step of 0.1 stops at 10.
    light->intensity = std::clamp(light->intensity + delta, minLightIntensity, maxLightIntensity);
    Log::Info("CreativeModeTool: яркость света " + text::Shortest(light->intensity));
}

void CreativeModeTool::DamageBoss() {
    for (BotHealth* bot : world().FindObjectsOfType<BotHealth>())
        if (NamesBoss(bot->gameObject().name)) {
            // A share of maximum health, not of what is left: at 20 % a boss with 500 takes 100 on
            // each press. The loop ends after the first match, so other bosses are untouched.
            bot->TakeDamage(bot->maxHealth * bossDamagePercent / 100.0f);
            Log::Info("CreativeModeTool: урон боссу " + bot->gameObject().name + ", здоровье " +
                      text::Shortest(bot->currentHealth));
            return;
        }
    Log::Info("CreativeModeTool: босс не найден");
}

void CreativeModeTool::LoadNextCheckpoint() {
    if (GameSaveManager* save = GameSaveManager::Instance()) {
        save->LoadNextCheckpoint();
        Log::Info("CreativeModeTool: следующий чекпоинт");
    }
}

void CreativeModeTool::ApplyCharacter(int index) {
    if (StartShopManager* shop = StartShopManager::Instance()) {
        shop->ApplyCharacter(index);
        // The index counts from 0 and the log from 1, to agree with the keys.
        Log::Info("CreativeModeTool: персонаж " + std::to_string(index + 1));
    }
}

void CreativeModeTool::ToggleSettings() {
    if (UIManager* ui = UIManager::Instance()) {
        ui->ToggleSettingsMenu();
        Log::Info("CreativeModeTool: меню настроек");
    }
}

void CreativeModeTool::ToggleInterface() {
    // Flipped first, since everything below follows the new value. It changes even when no manager
    // is there to act on it.
    isInterfaceHidden = !isInterfaceHidden;
    if (TutorialManager* tutorial = TutorialManager::Instance()) {
        if (isInterfaceHidden) tutorial->ForceHideTutorial();
        else tutorial->ForceShowTutorial();
    }
    UIManager* ui = UIManager::Instance();
    if (ui) {
        if (GameObject* hud = ui->GameCanvas.Get()) hud->SetActive(!isInterfaceHidden);
        // The settings are closed both when hiding and when showing, so the interface never comes
        // back with that canvas open.
        if (GameObject* settings = ui->SettingCanvas.Get()) settings->SetActive(false);
    }
    if (PlayerInputManager* input = PlayerInputManager::Instance()) {
        // Controls go off together with the interface and return with it.
        if (isInterfaceHidden) input->DisablePlayerControls();
        else input->EnablePlayerControls();
    }
    Log::Info(std::string("CreativeModeTool: интерфейс ") + (isInterfaceHidden ? "скрыт" : "показан"));
}

}  // namespace sky
