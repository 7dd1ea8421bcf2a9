/*
 * Runs the main HUD: the counters for wins, jumps and jump height, the effects played on them, and
 * the switching between the game, settings, start and shop screens. Start checks the labels and
 * canvases, wires the settings buttons and fills the counters from the game state. Tweens and a
 * delayed routine write to the same labels as the update methods, so flags, the reset target and
 * stored rest colours settle which value stays. The screen methods find the level and shop
 * managers on demand and remember what was showing.
 */
#include "hud/UIManager.h"

#include <algorithm>
#include <cctype>

#include "core/GameLevelsManager.h"
#include "core/GameManager.h"
#include "hud/HudTweens.h"
#include "monetization/AdsManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Inspect.h"
#include "platform/core/Log.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/text/Format.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/PlayerInputManager.h"
#include "shop/StartShopManager.h"

namespace sky {
namespace {

// Height units to the metres the counter shows: 500 -> "5.0m".
std::string HeightLabel(float heightUnits) { return text::FixedFloat(heightUnits / 100.0f, 1) + "m"; }

void SetText(const Ref<Text>& label, std::string s) {
    if (Text* t = label.Get()) t->text = std::move(s);
}

}  // namespace

void UIManager::Awake() {
    if (!RegisterInstance()) return;
}

// ---------------------------------------------------------------- start-up

void UIManager::Start() {
    if (!WinsText || !JumpsText || !HeightText) {
        Log::Error("UIManager: Все основные элементы UI (WinsText, JumpsText, HeightText) должны быть назначены в сцене!");
        // Leaves before any listener is added, so an incomplete scene gets no settings toggle from
        // here.
        return;
    }
    if (!GameCanvas || !SettingCanvas) {
        Log::Error("UIManager: GameCanvas и SettingCanvas должны быть назначены в сцене!");
        return;
    }
    // The listeners hold a Ref instead of `this`, so a click after the manager is gone does
    // nothing.
    Ref<UIManager> self(this);
    auto toggle = [self] {
        if (UIManager* m = self.Get()) m->ToggleSettingsMenu();
    };
    if (Button* b = SettingsButton.Get()) b->onClick.AddListener(toggle);
    else Log::Warning("UIManager: SettingsButton не назначена.");
    if (Button* b = SettingsCloseButton.Get()) b->onClick.AddListener(toggle);
    else Log::Warning("UIManager: SettingsCloseButton не назначена.");

    AudioSource* source = GetComponent<AudioSource>();
    if (!source) {
        source = gameObject().AddComponent<AudioSource>();
        source->playOnAwake = false;
    }
    audioSource = source;

    // The game state's own defaults stand in when there is none.
    GameManager* gm = GameManager::Instance();
    float height = gm ? gm->MaxJumpHeight : 1000.0f;
    int count = gm ? gm->MaxJumpCount : 3;
    int wins = gm ? gm->Wins : 0;
    UpdateMaxJumpHeight(height);
    UpdateMaxJumpCount(count);
    UpdateWins(wins);
    UpdateJumpSettingsTexts(count, height);

    SetText(HeightIncrementText, "");
    SettingCanvas->SetActive(false);

    // Records each counter's colour as the one its pulses return to. A label already on the list
    // is passed over, so a colour recorded by an earlier pulse is kept.
    for (const Ref<Text>& label : {WinsText, JumpsText, HeightText})
        if (!OriginalColorOf(label.Get()))
            originalColors.push_back({label, label->fontSharedMaterial()->GetColor("_FaceColor")});
}

void UIManager::OnEnable() {
    // Hiding the HUD ends its routines; a jumps-left display still on screen when
    // it comes back must fall back to the maximum all the same.
    if (isShowingJumpsLeft && !IsRoutineRunning(hideJumpsCoroutine))
        hideJumpsCoroutine = StartRoutine(HideJumpsLeftAfterCooldown(jumpsLeftMax_));
}

// ---------------------------------------------------------------- counters

void UIManager::UpdateWins(int wins) { SetText(WinsText, text::Integer(wins)); }

void UIManager::UpdateMaxJumpCount(int maxJumpCount) { SetText(JumpsText, text::Integer(maxJumpCount)); }

void UIManager::UpdateMaxJumpHeight(float maxJumpHeight) {
    Text* label = HeightText.Get();
    if (!label) return;
    // Asks about the Text itself, to which only the reset count is bound here. The pulse and the
    // shake are bound to the Transform and the flash to the game object, so they do not hold back
    // a new number.
    if (Tween::IsTweening(label)) {
        // A reset count owns the label until it ends on its target; any other value
        // (a growth tick, a bonus) is newer and shows at once.
        if (maxJumpHeight == resetCountTarget_) return;
        Tween::Kill(label);
    }
    label->text = HeightLabel(maxJumpHeight);
}

void UIManager::UpdateJumpSettingsTexts(int maxJumpCount, float maxJumpHeight) {
    UpdateMaxJumpCount(maxJumpCount);
    UpdateMaxJumpHeight(maxJumpHeight);
}

void UIManager::UpdateJumpsLeftDuringJump(int jumpsLeft, int maxJumpCount) {
    if (gameObject().activeInHierarchy()) ShowJumpsLeftText(jumpsLeft, maxJumpCount);
}

void UIManager::ShowJumpsLeftText(int jumpsLeft, int maxJumpCount) {
    // Two jumps left of three show as "2/3".
    SetText(JumpsText, text::Integer(jumpsLeft) + "/" + text::Integer(maxJumpCount));
    isShowingJumpsLeft = true;
    jumpsLeftMax_ = maxJumpCount;
    // Each new count restarts the cooldown, so the plain maximum returns only after the last
    // jump's delay has run out.
    if (hideJumpsCoroutine) StopRoutine(hideJumpsCoroutine);
    // No routine is started on a hidden HUD; the flag and the maximum stored above let OnEnable
    // start it later.
    if (gameObject().activeInHierarchy()) hideJumpsCoroutine = StartRoutine(HideJumpsLeftAfterCooldown(maxJumpCount));
}

Routine UIManager::HideJumpsLeftAfterCooldown(int maxJumpCount) {
    co_await WaitSeconds(jumpTextHideCooldown);
    if (isShowingJumpsLeft) {
        SetText(JumpsText, text::Integer(maxJumpCount));
        isShowingJumpsLeft = false;
    }
    // Emptied at the end, so the next display does not try to stop a routine that has already
    // finished.
    hideJumpsCoroutine = {};
}

void UIManager::ShowHeightIncrement(float incrementAmount) {
    if (!HeightIncrementText) {
        Log::Warning("ShowHeightIncrement: HeightIncrementText не назначен.");
        return;
    }
    // An increment of 50 height units reads "+0.5 m/per second".
    SetText(HeightIncrementText, "+" + text::FixedFloat(incrementAmount / 100.0f, 1) + " m/per second");
}

// ---------------------------------------------------------------- bonus effects

void UIManager::PlayWinBonusEffects() {
    PlayCounterEffect("PlayWinBonusEffects", "winBonusParticleEffect", winBonusParticleEffect, WinsText.Get());
}

void UIManager::PlayJumpBonusEffects(int /*amount*/) {
    PlayCounterEffect("PlayJumpBonusEffects", "jumpBonusParticleEffect", jumpBonusParticleEffect, JumpsText.Get());
}

void UIManager::PlayHeightBonusEffects(float /*amount*/) {
    PlayCounterEffect("PlayHeightBonusEffects", "heightBonusParticleEffect", heightBonusParticleEffect,
                      HeightText.Get());
}

void UIManager::PlayBonusEffects(const std::string& bonusType, float amount) {
    std::string type = bonusType;
    // Matching ignores case, so "Win" and "WIN" both work. The lambda takes unsigned char because
    // std::tolower is undefined for negative values other than EOF.
    std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::tolower(c); });
    if (type == "win") PlayWinBonusEffects();
    else if (type == "jump") PlayJumpBonusEffects(static_cast<int>(amount));
    else if (type == "height") PlayHeightBonusEffects(amount);
    else Log::Warning("PlayBonusEffects: Неизвестный тип бонуса '" + bonusType + "'.");
}

// Common path of the three bonus effects: particles on the counter, then the sound, then the
// pulse. An unset template ends it before all three. The two strings serve the log messages only.
void UIManager::PlayCounterEffect(const char* operation, const char* templateField, const Template& effect,
                                  Text* counter) {
    if (!effect) {
        Log::Warning(std::string(operation) + ": " + templateField + " не назначен.");
        return;
    }
    // Without its counter there is nowhere to put the particles; the pulse below logs it.
    if (counter) {
        if (GameObject* fx = world().Instantiate(effect, &counter->gameObject())) {
            // Drops the template's own offset and scale, so the effect sits at its anchor on the
            // counter at normal size.
            if (auto* rect = fx->GetComponent<RectTransform>()) {
                rect->anchoredPosition = Vec2(0);
                fx->transform().SetLocalRotation(Quat(1, 0, 0, 0));
                fx->transform().SetLocalScale(Vec3(1));
            }
            if (auto* particles = fx->GetComponentInChildren<ParticleSystem>()) {
                // A system that plays on awake starts by itself; the others are started here.
                if (!particles->playOnAwake) particles->Play();
                // A particle emitted at the very end still lives out its own lifetime, so the
                // object stays for both: a duration of 2 and a longest lifetime of 1.5 keep it for
                // 3.5.
                world().Destroy(fx, particles->duration + particles->startLifetime.max);
            } else {
                Log::Warning(std::string(operation) +
                             ": ParticleSystem не найден в экземпляре эффекта или его дочерних объектах.");
            }
        }
    }
    if (AudioSource* source = audioSource.Get(); source && bonusSoundClip) source->PlayOneShot(bonusSoundClip);
    AnimateBonusText(counter);
}

// Gives the address of the flag so that callers can both test and set it. A label that is not one
// of the three counters has none, and its pulse runs untracked.
bool* UIManager::PulseFlagOf(const Text* text) {
    if (!text) return nullptr;
    if (WinsText == text) return &isAnimatingWins;
    if (JumpsText == text) return &isAnimatingJumps;
    if (HeightText == text) return &isAnimatingHeight;
    return nullptr;
}

// The pointer leads into originalColors and may dangle once that vector grows, so copy the colour
// before anything is added.
const Color* UIManager::OriginalColorOf(const Text* text) const {
    if (!text) return nullptr;
    for (const auto& entry : originalColors)
        if (entry.label == text) return &entry.color;
    return nullptr;
}

void UIManager::AnimateBonusText(Text* text) {
    if (!text) {
        Log::Warning("AnimateBonusText: Переданный текст является null.");
        return;
    }
    Transform& tr = text->transform();
    bool* flag = PulseFlagOf(text);
    // A pulse cut short leaves the label enlarged and tinted. It is stopped and the label put back
    // to rest before the next one starts.
    if (flag && *flag) {
        Tween::Kill(&tr);
        Tween::Kill(&hudtween::MaterialTarget(*text));
        tr.SetLocalScale(Vec3(1));
        if (const Color* c = OriginalColorOf(text)) text->SetFaceColor(*c);
    }
    // The pulse recolours the font material, so the label first gets its own copy; otherwise other
    // labels sharing the material would change colour with it.
    if (!text->hasOwnMaterial()) text->fontMaterial();
    if (!OriginalColorOf(text)) originalColors.push_back({text, text->fontSharedMaterial()->GetColor("_FaceColor")});
    // Set after the kills above, because the old pulse's on-kill action clears this same flag.
    if (flag) *flag = true;

    const Vec3 restScale(1);
    // The lookup cannot fail here, since the colour was added above if it was not yet known. It is
    // copied by value for the callbacks that run later.
    const Color restColor = *OriginalColorOf(text);
    // One pass takes 0.7 seconds: the label grows to 1.6 times its size by 0.3 and is back by 0.4,
    // while the colour reaches the start colour by 0.2, the end colour by 0.6 and the rest colour
    // by 0.7. Two loops make 1.4 seconds.
    Sequence pulse = Sequence::Create(world());
    pulse.Insert(0.0f, Tween::Scale(tr, restScale * 1.6f, 0.3f).SetEase(Ease::OutBack));
    pulse.Insert(0.0f, hudtween::FaceColor(*text, resetStartColor, 0.2f));
    pulse.Insert(0.3f, Tween::Scale(tr, restScale, 0.1f).SetEase(Ease::InBack));
    pulse.Insert(0.3f, hudtween::FaceColor(*text, resetEndColor, 0.3f));
    pulse.Insert(0.6f, hudtween::FaceColor(*text, restColor, 0.1f));
    // Bound to the label's transform, so the next pulse on this label really stops this one.
    pulse.SetLoops(2, LoopType::Restart).SetTarget(Ref<Object>(&tr));
    Ref<UIManager> self(this);
    Ref<Text> label(text);
    // On-kill also follows completion: one finishing action for both.
    pulse.OnKill([self, label, restScale, restColor] {
        Text* t = label.Get();
        if (!t) return;
        t->transform().SetLocalScale(restScale);
        t->SetFaceColor(restColor);
        if (UIManager* m = self.Get())
            if (bool* f = m->PulseFlagOf(t)) *f = false;
    });
}

// Runs a count, a shake and a flash on the height label together. Each is bound to a different
// object, the Text, its Transform and its game object, so that one can be killed without the
// others.
void UIManager::AnimateResetMaxJumpHeight(float targetHeight, float duration) {
    Text* label = HeightText.Get();
    if (!label) {
        Log::Error("AnimateResetMaxJumpHeight: HeightText не назначен.");
        return;
    }
    GameObject& material = hudtween::MaterialTarget(*label);
    // Running tweens are killed before anything is read: their on-kill actions restore position,
    // scale and colour, and the code below takes the position and colour it finds as the rest
    // state.
    Tween::Kill(&label->transform());
    Tween::Kill(label);
    Tween::Kill(&material);
    if (!label->hasOwnMaterial()) label->fontMaterial();

    // The count starts from what the label shows, not from the game state: "12.5m" loses its "m",
    // parses as 12.5 and starts the count at 1250 height units.
    std::string shownText = label->text;
    shownText.erase(std::remove(shownText.begin(), shownText.end(), 'm'), shownText.end());
    float shown = 0;
    if (!text::ParseFloat(shownText, shown)) {
        Log::Error("AnimateResetMaxJumpHeight: Не удалось распарсить текущую высоту из HeightText.");
        // With unreadable text the count starts on its target, so the number stands still while
        // the shake and the flash still run.
        shown = targetHeight / 100.0f;
    }

    Ref<Text> ref(label);
    // UpdateMaxJumpHeight compares new values with this one: an equal value lets the count run on,
    // a different one kills it.
    resetCountTarget_ = targetHeight;
    Tween::Value(
        shown * 100.0f, targetHeight, duration,
        [ref](float v) {
            if (Text* t = ref.Get()) t->text = HeightLabel(v);
        },
        Ref<Object>(label))
        .SetEase(Ease::Linear);

    if (auto* rect = label->GetComponent<RectTransform>())
        hudtween::ShakeAnchoredPosition(*rect, duration, Vec3(10, 0, 0), 10, 90, true);

    // Must be read before the next line tints the label, as the flash ends on this colour and
    // restores it when killed.
    const Color rest = label->faceColor();
    label->SetFaceColor(resetStartColor);
    Sequence flash = Sequence::Create(world());
    // The fade from the start to the end colour spans the whole count; the return to rest adds 0.1
    // seconds after it.
    flash.Append(hudtween::FaceColor(*label, resetEndColor, duration));
    flash.Append(hudtween::FaceColor(*label, rest, 0.1f));
    flash.SetTarget(Ref<Object>(&material));
    flash.OnKill([ref, rest] {
        if (Text* t = ref.Get()) t->SetFaceColor(rest);
    });
}

// ---------------------------------------------------------------- screens

void UIManager::LookUpManagers() {
    // Fills in a reference only while it is empty, so one set beforehand or found earlier is kept.
    if (!gameLevelsManager) gameLevelsManager = GameLevelsManager::Instance();
    if (!startShopManager) startShopManager = StartShopManager::Instance();
}

void UIManager::ShowBanner(bool visible) {
    AdsManager* ads = AdsManager::Instance();
    // Without an ads manager the screens switch as usual and the banner request is dropped.
    if (!ads) return;
    if (visible) ads->ShowStickyBanner();
    else ads->HideStickyBanner();
}

namespace {
GameObject* StartScreenOf(const Ref<GameLevelsManager>& m) {
    GameLevelsManager* lm = m.Get();
    return lm ? lm->startScreenCanvas.Get() : nullptr;
}
GameObject* ShopScreenOf(const Ref<StartShopManager>& m) {
    StartShopManager* sm = m.Get();
    return sm ? sm->startShopUI.Get() : nullptr;
}
}  // namespace

bool UIManager::isSettingsOpen() const {
    GameObject* settings = SettingCanvas.Get();
    return settings && settings->activeSelf();
}

void UIManager::ToggleSettingsMenu() {
    GameObject* settings = SettingCanvas.Get();
    GameObject* game = GameCanvas.Get();
    if (!settings || !game) {
        Log::Error("UIManager: GameCanvas и SettingCanvas должны быть назначены в сцене!");
        return;
    }
    // The settings canvas's own active state decides the direction, so closing it elsewhere makes
    // the next toggle open it again.
    if (!settings->activeSelf()) {
        LookUpManagers();
        // Cleared first, so an answer from an earlier opening cannot survive when there is no
        // start screen now. The state is then read before the screen is hidden, as afterwards it
        // would read false.
        wasStartScreenActive = false;
        if (GameObject* screen = StartScreenOf(gameLevelsManager)) {
            wasStartScreenActive = screen->activeSelf();
            screen->SetActive(false);
        }
        wasStartShopUIActive = false;
        if (GameObject* shop = ShopScreenOf(startShopManager)) {
            wasStartShopUIActive = shop->activeSelf();
            shop->SetActive(false);
        }
        ShowBanner(false);
        settings->SetActive(true);
        game->SetActive(false);
    } else {
        // Brings back only what was showing when the settings opened; a screen that was already
        // hidden stays hidden.
        if (GameObject* screen = StartScreenOf(gameLevelsManager); screen && wasStartScreenActive)
            screen->SetActive(true);
        if (GameObject* shop = ShopScreenOf(startShopManager); shop && wasStartShopUIActive) shop->SetActive(true);
        ShowBanner(true);
        settings->SetActive(false);
        game->SetActive(true);
    }
}

void UIManager::ShowCharacterSelection() {
    LookUpManagers();
    if (GameObject* screen = StartScreenOf(gameLevelsManager)) {
        Log::Info("UIManager: Скрываем UI выбора локации");
        screen->SetActive(false);
    }
    // Closed directly instead of through ToggleSettingsMenu, which would bring back the screens
    // remembered at opening.
    if (isSettingsOpen()) SettingCanvas->SetActive(false);
    if (StartShopManager* shop = startShopManager.Get()) shop->InitializeShop();
    else Log::Error("UIManager: Не удалось найти StartShopManager для показа UI выбора персонажа.");
}

void UIManager::ShowLevelSelection() {
    LookUpManagers();
    // The counterpart of ShowCharacterSelection: the shop is hidden first, then the level manager
    // shows its start screen.
    if (GameObject* shop = ShopScreenOf(startShopManager)) shop->SetActive(false);
    if (isSettingsOpen()) SettingCanvas->SetActive(false);
    if (GameLevelsManager* levels = gameLevelsManager.Get()) levels->ShowStartScreen();
    else Log::Error("UIManager: Не удалось найти GameLevelsManager для показа UI выбора локации.");
}

// Returns to plain play from any mix of screens: the overlays go off, then the game canvas, the
// banner and the player's controls come on. Each part is skipped when its object is absent, and
// the remembered screen states are left alone.
void UIManager::HideAllSecondaryUI() {
    LookUpManagers();
    if (GameObject* settings = SettingCanvas.Get()) settings->SetActive(false);
    if (GameObject* shop = ShopScreenOf(startShopManager)) shop->SetActive(false);
    if (GameObject* screen = StartScreenOf(gameLevelsManager)) screen->SetActive(false);
    if (GameObject* game = GameCanvas.Get()) game->SetActive(true);
    ShowBanner(true);
    if (PlayerInputManager* input = PlayerInputManager::Instance()) input->EnablePlayerControls();
}

void UIManager::SaveLevelSelectionState() {
    LookUpManagers();
    // Without a start screen the answer saved earlier stays in place.
    if (GameObject* screen = StartScreenOf(gameLevelsManager)) wasLevelSelectionActive = screen->activeSelf();
}

void UIManager::RestoreLevelSelectionIfNeeded() {
    // Using the saved answer does not clear it; the next SaveLevelSelectionState that finds a
    // start screen replaces it.
    if (!wasLevelSelectionActive) return;
    LookUpManagers();
    if (GameLevelsManager* levels = gameLevelsManager.Get()) levels->ShowStartScreen();
}

void UIManager::Inspect(PropertyVisitor& v) {
    v("isSettingsOpen", isSettingsOpen());
    v("isShowingJumpsLeft", isShowingJumpsLeft);
    v("isAnimatingWins", isAnimatingWins);
    v("isAnimatingJumps", isAnimatingJumps);
    v("isAnimatingHeight", isAnimatingHeight);
    v("resetHeightDuration", resetHeightDuration);
    v("jumpTextHideCooldown", jumpTextHideCooldown);
}

}  // namespace sky
