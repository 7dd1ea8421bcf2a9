#pragma once
#include "platform/core/InstanceList.h"
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace sky {

class Button;
class Image;
class Text;

// A rebirth station. A rebirth trades all wins, the extra jumps and the jump height for
// a faster automatic growth of the jump height; each one costs more wins and gives a
// bigger bonus to the next. Once per cooldown a rebirth is free for a rewarded
// advertisement. The station's trigger shows its sign; a child trigger carrying a
// RebirthBonusCollider opens the panel.
class RebirthController : public Component, public InstanceList<RebirthController> {
public:
    int winsForRebirth = 10;
    int winsIncrementStep = 5;
    float rebirthBonus = 50;  // height units per growth tick, added by the next rebirth
    float rebirthBonusIncrement = 10;
    int rebirthCount = 0;
    Ref<Text> infoText;  // the station's sign; its object is the sign
    Ref<Text> rebirthUIText;
    Ref<Text> currentAutoIncrementText;
    Ref<Text> nextAutoIncrementText;
    Ref<Text> currentRebirthCountText;
    Ref<Text> nextRebirthCountText;
    Ref<Text> winsForRebirthText;
    Ref<GameObject> rebirthBonusObject;
    Ref<GameObject> rebirthUI;  // the panel
    Ref<Image> rebirthReadyImage;
    Ref<Button> applyButton;
    Ref<Button> exitButton;
    Ref<Button> getFreeRebirthButton;
    Ref<Button> openRebirthUIButton;
    float freeRebirthCooldown = 300;  // 0 or less: no pause between free rebirths
    Ref<Text> freeRebirthTimerText;
    double nextFreeRebirthTime = 0;  // game time from which a free rebirth is allowed

    void ShowRebirthUI();
    void HideRebirthUI();
    void UpdateInfoText();
    void UpdateRebirthReadyState(int currentWins);
    void ApplyRebirth();
    void ShowRewardedAdForRebirth();
    // Refreshes the cooldown label and the free button once.
    void UpdateFreeRebirthTimer();

    bool isFreeRebirthProcessing() const { return adProcessing_; }
    // Seconds until the next free rebirth; 0 when one is available.
    double FreeRebirthSecondsLeft() const;

    // The sign's two texts and the panel's growth label, as the station shows them.
    static std::string InfoTextFor(int wins, int price, float bonus);
    static std::string GrowthText(float heightUnitsPerTick);
    static std::string CountdownText(double secondsLeft);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void Inspect(PropertyVisitor& v) override;

private:
    void ApplyRebirthEffects();
    void ApplyFreeRebirth();
    void RespawnJumpBonuses();
    Routine FreeRebirthTimer();
    Routine ShowRewardedAdRoutine();
    void SetSignVisible(bool visible);

    EventToken winsToken_;
    bool adProcessing_ = false;  // the latest free-rebirth request waits for its outcome
};

}  // namespace sky
