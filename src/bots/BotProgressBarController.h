#pragma once
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/SingleInstance.h"

namespace sky {

class BotHealth;
class GameObject;
class Slider;
class Text;

// The one on-screen health bar, following one bot at a time.
class BotProgressBarController : public Component, public SingleInstance<BotProgressBarController> {
public:
    Ref<Slider> progressSlider;     // 0 to the bot's maxHealth
    Ref<GameObject> progressUI;     // the whole bar, shown and hidden
    Ref<Text> healthPercentText;    // optional: "{0}%"
    Ref<BotHealth> botHealth;       // the bot shown; may be preset

    void SetActiveBot(BotHealth* bot);
    void ClearActiveBot();
    bool IsProgressUIActive() const;
    void ForceActivateProgressUI();
    // Clamped to the bar: a hit past zero shows 0 %, whatever the event carried.
    void UpdateHealthBar(float currentHealth);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Unsubscribe();
    void ShowBar(bool visible);

    EventToken healthToken_;
    Ref<BotHealth> subscribed_;
};

}  // namespace sky
