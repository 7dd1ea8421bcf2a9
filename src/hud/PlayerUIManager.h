#pragma once
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/SingleInstance.h"

namespace sky {

class AudioClip;
class AudioSource;
class Text;

// The player's own lines of the HUD: the nickname, the current height and the two
// pop-ups that announce jump and height bonuses. Heights arrive in height units
// (world height x 100).
class PlayerUIManager : public Component, public SingleInstance<PlayerUIManager> {
public:
    Ref<Text> PlayerNickName;
    Ref<Text> CurrentHeightText;
    Ref<Text> HeightBonusMessageText;
    Ref<Text> JumpBonusMessageText;
    Color heightBonusColor{0, 1, 0, 1};
    Color jumpBonusColor{0, 0, 1, 1};
    std::shared_ptr<const AudioClip> bonusSoundClip;
    Ref<AudioSource> audioSource;  // taken or added before the first frame
    float bonusMessageDuration = 2;

    void UpdateCurrentHeight(float currentHeight);
    void UpdatePlayerNickName();
    // The jumps left are shown by the counters of UIManager; kept for the game state's calls.
    void UpdateJumpsLeft(int jumpsLeft);
    void ShowJumpBonusMessage(int amount);
    void ShowHeightBonusMessage(float amount);
    // Pops a message up on a label: grows, stays, shrinks and hides. Every call runs
    // its own routine; calls on one label do not stop each other.
    void DisplayBonusMessage(Text* messageText, const std::string& message, const Color& color);

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void Inspect(PropertyVisitor& v) override;

private:
    Routine PopUp(Ref<Text> label, std::string message, Color color);
    void HideNow(const Ref<Text>& label);
};

}  // namespace sky
