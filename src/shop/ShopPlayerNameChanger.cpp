/*
 * Keeps the shop's name field and the game state's playerName in step. Start hooks the end of
 * editing and the button on the name image, then fills the field from the game state. Finished
 * edits go from OnEndEdit to ApplyNameChange, which cleans the text, stores it and tells the HUD
 * and analytics. initialName holds the last name put in the field by a load or a rename, and is
 * what a finished edit is compared with.
 */
#include "shop/ShopPlayerNameChanger.h"

#include "core/GameManager.h"
#include "hud/PlayerUIManager.h"
#include "monetization/AnalyticsManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspect.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "shop/PlayerNameText.h"

namespace sky {

void ShopPlayerNameChanger::Start() {
    InputField* field = nameInputField.Get();
    if (!field) {
        Log::Error("ShopPlayerNameChanger: nameInputField не назначен!");
        return;
    }
    // The handler holds a Ref and tests it on each call, so an event arriving after this component
    // is gone does nothing.
    Ref<ShopPlayerNameChanger> self(this);
    endEdit_ = field->onEndEdit.AddListener([self](const std::string& text) {
        if (ShopPlayerNameChanger* c = self.Get()) c->OnEndEdit(text);
    });
    if (Image* image = nameImage.Get())
        if (auto* button = image->gameObject().GetComponent<Button>()) {
            Ref<InputField> fieldRef = nameInputField;
            focus_ = button->onClick.AddListener([fieldRef] {
                if (InputField* f = fieldRef.Get()) f->ActivateInputField();
            });
        }
    if (!GameManager::Instance()) Log::Error("ShopPlayerNameChanger: GameManager.Instance не найден.");
    UpdatePlayerName();
}

void ShopPlayerNameChanger::OnDestroy() {
    if (InputField* field = nameInputField.Get()) field->onEndEdit.RemoveListener(endEdit_);
    if (Image* image = nameImage.Get())
        if (auto* button = image->gameObject().GetComponent<Button>()) button->onClick.RemoveListener(focus_);
}

void ShopPlayerNameChanger::UpdatePlayerName() {
    GameManager* gm = GameManager::Instance();
    InputField* field = nameInputField.Get();
    if (!gm || !field) return;
    field->SetTextWithoutNotify(gm->playerName);
    initialName = gm->playerName;
}

void ShopPlayerNameChanger::OnEndEdit(const std::string& text) {
    // Leaving the field without editing it ends here, with no log line and no cleaning.
    if (text != initialName) ApplyNameChange();
}

void ShopPlayerNameChanger::ApplyNameChange() {
    GameManager* gm = GameManager::Instance();
    if (!gm) {
        Log::Error("ShopPlayerNameChanger: GameManager.Instance не найден.");
        return;
    }
    InputField* field = nameInputField.Get();
    // Read from the field, not passed in, because this method is public and can run without an
    // edit event. A name that is empty after cleaning keeps the old one.
    const std::string name = CleanPlayerName(field ? field->text() : std::string());
    if (name.empty() || name == gm->playerName) {
        Log::Info("ShopPlayerNameChanger: Имя игрока не изменилось.");
        // The field shows what the game keeps, not what was typed.
        if (field) field->SetTextWithoutNotify(gm->playerName);
        return;
    }
    gm->playerName = name;
    if (field) field->SetTextWithoutNotify(name);
    initialName = name;
    Log::Info("ShopPlayerNameChanger: Имя игрока изменено на " + name + ".");
    // UpdatePlayerNickName takes no name, so playerName has to be stored before this call.
    if (PlayerUIManager* pui = PlayerUIManager::Instance()) pui->UpdatePlayerNickName();
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->LogNameChanged(name);
}

void ShopPlayerNameChanger::Inspect(PropertyVisitor& v) { v("initialName", initialName); }

}  // namespace sky
