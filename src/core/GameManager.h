/*
 * Declares the component that holds the player's progression counters and the operations on them.
 * The counters are public fields, but writing one directly skips the screen update that its Update
 * method makes. The routines and the grounded tracking are private, driven by Start and Update.
 */
#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/SingleInstance.h"

namespace sky {

class PlayerController;

// The player's progression counters and the rules that change them. Heights are in
// height units: world height x 100.
class GameManager : public Component, public SingleInstance<GameManager> {
public:
    Ref<PlayerController> playerController;
    std::string playerName = "SkyHopper007";
    int Wins = 0;
    // Refilled to MaxJumpCount on landing; 0 until the first landing, bonus or explicit update.
    int JumpsLeft = 0;
    int MaxJumpCount = 3;
    float MaxJumpHeight = 1000;
    int autoMaxJumpHeightIncrement = 10;
    float autoIncreaseInterval = 5;
    bool isJumpSessionActive = false;
    // Highest point since take-off, in height units; kept after landing.
    float jumpSessionMaxHeight = 0;
    bool previousIsGrounded = true;
    // Kept so that OnDestroy can stop the growth routine.
    RoutineHandle autoIncreaseCoroutine;
    // Sum over the equipped pets, added to each automatic increase; 0 means no pet bonus.
    float petMultiplier = 0;
    // Raised with the new total, after Wins has changed.
    Event<int> OnWinsChanged;

    float CurrentHeight() const { return currentHeight_; }

    void AddWin();
    void ApplyWinBonus(int additionalWins);
    void ApplyJumpBonus(int additionalJumps, bool showEffects = true);
    void ApplyHeightBonus(float amount, bool showEffects = true);
    void UpdateJumpsLeft(int jumpsLeft);
    void UpdateMaxJumpHeight(float newMaxJumpHeight);
    void UpdateMaxJumpCount(int newMaxJumpCount);
    void UpdateJumpSettingsTexts(int maxJumpCount, float maxJumpHeight);
    void ResetMaxJumpHeight();
    void StartJumpSession();
    void EndJumpSession();
    void UpdatePetMultiplier();
    void ShowLevelSelection();
    void ShowStartShop();
    void ResetCameraPosition();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Inspect(PropertyVisitor& v) override;

private:
    Routine AutoIncreaseMaxJumpHeight();
    Routine LoadCheckpointNextFrame();
    Routine LoadSimpleCheckpointSoon();
    void TrackJumpSeries(bool grounded);
    void OpenCharacterSelectionFirstStart();
    float PlayerHeightUnits() const;

    float currentHeight_ = 0;
};

}  // namespace sky
