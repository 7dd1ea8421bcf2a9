/*
 * Writes the nickname and the current height, and runs the bonus pop-ups. Start checks the labels,
 * makes sure there is an audio source, fills both lines and hides both pop-ups. The two bonus
 * methods differ in text, colour and label; both go through DisplayBonusMessage to the PopUp
 * routine, which scales the label up, waits and scales it down again.
 */
#include "hud/PlayerUIManager.h"

#include <cmath>

#include "core/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Inspect.h"
#include "platform/core/Log.h"
#include "platform/text/Format.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"

namespace sky {

void PlayerUIManager::Awake() {
    if (!RegisterInstance()) return;
}

void PlayerUIManager::Start() {
    if (!PlayerNickName || !CurrentHeightText || !HeightBonusMessageText || !JumpBonusMessageText)
        Log::Error("PlayerUIManager: Все элементы UI (PlayerNickName, CurrentHeightText, HeightBonusMessageText, "
                   "JumpBonusMessageText) должны быть назначены в сцене!");

    AudioSource* source = GetComponent<AudioSource>();
    if (!source) {
        source = gameObject().AddComponent<AudioSource>();
        source->playOnAwake = false;
    }
    audioSource = source;

    GameManager* gm = GameManager::Instance();
    if (gm) {
        UpdatePlayerNickName();
    } else {
        Log::Error("PlayerUIManager: GameManager.Instance не найден.");
        if (Text* t = PlayerNickName.Get()) t->SetPlainText("Player Unknown");
    }
    // Without a game state the line still gets a value, "Height 0 m".
    UpdateCurrentHeight(gm ? gm->CurrentHeight() : 0.0f);
    HideNow(HeightBonusMessageText);
    HideNow(JumpBonusMessageText);
}

void PlayerUIManager::OnDisable() {
    // Hiding the HUD ends the pop-up routines; a pop-up caught half way must not
    // stay on screen when the HUD comes back.
    HideNow(HeightBonusMessageText);
    HideNow(JumpBonusMessageText);
}

void PlayerUIManager::HideNow(const Ref<Text>& label) {
    Text* t = label.Get();
    if (!t) return;
    // The scale tween is killed before the label is hidden, so it does not go on changing a label
    // that is off screen.
    Tween::Kill(&t->transform());
    t->gameObject().SetActive(false);
}

void PlayerUIManager::UpdateCurrentHeight(float currentHeight) {
    Text* t = CurrentHeightText.Get();
    if (!t) return;  // the start has said so once; this runs every frame
    // Rounds up to whole metres: 250 units are 2.5 and show as 3.
    float metres = std::ceil(currentHeight / 100.0f);
    // Converting NaN or infinity to an integer is undefined in C++, so such a height shows as 0.
    long long shown = std::isfinite(metres) ? static_cast<long long>(metres) : 0;
    t->text = "Height " + text::Integer(shown) + " m";
}

void PlayerUIManager::UpdatePlayerNickName() {
    Text* t = PlayerNickName.Get();
    if (!t) return;
    GameManager* gm = GameManager::Instance();
    // A name is shown exactly as typed: tags in it must not style the HUD.
    t->SetPlainText(gm ? gm->playerName : std::string());
}

void PlayerUIManager::UpdateJumpsLeft(int /*jumpsLeft*/) {}

void PlayerUIManager::ShowJumpBonusMessage(int amount) {
    std::string message = "+" + text::Integer(amount) + " jump";
    Color color = jumpBonusColor;
    if (!JumpBonusMessageText) {
        Log::Error("ShowJumpBonusMessage: JumpBonusMessageText не назначен.");
        return;
    }
    DisplayBonusMessage(JumpBonusMessageText.Get(), message, color);
}

void PlayerUIManager::ShowHeightBonusMessage(float amount) {
    // An amount of 150 height units is formatted as 1.5 metres.
    std::string message = "+" + text::Shortest(amount / 100.0f) + "m";
    Color color = heightBonusColor;
    if (!HeightBonusMessageText) {
        Log::Error("ShowHeightBonusMessage: HeightBonusMessageText не назначен.");
        return;
    }
    DisplayBonusMessage(HeightBonusMessageText.Get(), message, color);
}

void PlayerUIManager::DisplayBonusMessage(Text* messageText, const std::string& message, const Color& color) {
    if (!messageText) {
        Log::Error("DisplayBonusMessage: messageText is null.");
        return;
    }
    StartRoutine(PopUp(Ref<Text>(messageText), message, color));
}

// The parameters are taken by value because the routine outlives the call that started it; a
// reference to the caller's message would dangle after the wait.
Routine PlayerUIManager::PopUp(Ref<Text> label, std::string message, Color color) {
    Text* t = label.Get();
    if (!t) co_return;
    t->text = std::move(message);
    t->color = color;
    t->gameObject().SetActive(true);
    // Begins at zero size, whatever scale an earlier pop-up left on the label.
    t->transform().SetLocalScale(Vec3(0));
    Tween::Scale(t->transform(), Vec3(1), 0.5f).SetEase(Ease::OutBack);
    if (AudioSource* source = audioSource.Get(); source && bonusSoundClip) source->PlayOneShot(bonusSoundClip);

    // The wait runs alongside the growth: with the default 2 seconds the label stands at full size
    // for about 1.5, then takes 0.5 to shrink.
    co_await WaitSeconds(bonusMessageDuration);

    // Looked up again, since the label may have been destroyed during the wait.
    t = label.Get();
    if (!t) co_return;
    Tween::Scale(t->transform(), Vec3(0), 0.5f).SetEase(Ease::InBack).OnComplete([label] {
        if (Text* x = label.Get()) x->gameObject().SetActive(false);
    });
}

void PlayerUIManager::Inspect(PropertyVisitor& v) {
    v("bonusMessageDuration", bonusMessageDuration);
}

}  // namespace sky
