#pragma once
#include "platform/core/Component.h"

namespace sky {

class AudioSource;

// A bot's voice: plays when the player comes near, replays every few seconds while the
// player is very close, stops when the player walks off.
class BotVoice : public Component {
public:
    float playDistance = 10;         // m
    float restartDistance = 5;       // m: within it the clip replays
    float stopDistance = 12;         // m
    float maxHeightDifference = 20;  // m the player may be above the bot
    float minHeightDifference = 10;  // m the player may be below it
    bool useHeightLimit = true;
    float restartInterval = 3;       // s between replays
    float initialDelay = 3;          // s of silence after creation
    Ref<AudioSource> audioSource;    // none: the one on the same object
    Ref<Transform> playerTransform;  // found by tag "Player" before the first frame

    // ---- run-time state
    bool isInRestartMode = false;
    RoutineHandle restartCoroutine;
    bool isActive = false;

    void Start() override;
    void Update() override;

private:
    void StopVoice();
    void PlayVoice();
    void EnterRestartMode();
    void LeaveRestartMode();
    Routine ActivateLater();
    Routine Replay();
};

}  // namespace sky
