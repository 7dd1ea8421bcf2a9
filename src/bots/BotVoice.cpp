/*
 * Turns the player's distance into play, replay or stop decisions for one audio source. Start
 * silences the source and a delayed routine sets isActive, before which Update does nothing. The
 * flag isInRestartMode links Update to the Replay routine, which runs until the player leaves the
 * inner range.
 */
#include "bots/BotVoice.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace sky {

void BotVoice::Start() {
    if (GameObject* player = world().FindWithTag("Player")) playerTransform = &player->transform();
    if (!audioSource) audioSource = GetComponent<AudioSource>();
    if (AudioSource* source = audioSource.Get()) source->Stop();
    StartRoutine(ActivateLater());
}

Routine BotVoice::ActivateLater() {
    co_await WaitSeconds(initialDelay);
    isActive = true;
}

void BotVoice::Update() {
    const Transform* player = playerTransform.Get();
    if (!isActive || !player) return;
    const Vec3 me = transform().position(), them = player->position();
    // The two limits are separate: with 20 and 10, a player 15 m above passes this test, but one
    // 15 m below silences the bot.
    if (useHeightLimit && (them.y - me.y > maxHeightDifference || me.y - them.y > minHeightDifference)) {
        StopVoice();
        return;
    }
    const float d = glm::length(them - me);
    // Between playDistance and stopDistance nothing changes: at 11 m, with 10 and 12, a playing
    // clip runs on and a silent bot stays silent.
    if (d > stopDistance)
        StopVoice();
    else if (d <= restartDistance)
        EnterRestartMode();
    else if (d <= playDistance)
        PlayVoice();
}

void BotVoice::StopVoice() {
    if (AudioSource* source = audioSource.Get(); source && source->isPlaying()) source->Stop();
    LeaveRestartMode();
}

void BotVoice::PlayVoice() {
    if (AudioSource* source = audioSource.Get(); source && !source->isPlaying()) source->Play();
    LeaveRestartMode();
}

void BotVoice::EnterRestartMode() {
    // Update calls this every frame in range; without the guard the clip would restart each frame
    // and routines would pile up.
    if (isInRestartMode) return;
    isInRestartMode = true;
    if (AudioSource* source = audioSource.Get()) source->Play();
    restartCoroutine = StartRoutine(Replay());
}

Routine BotVoice::Replay() {
    while (isInRestartMode) {
        co_await WaitSeconds(restartInterval);
        if (!isInRestartMode) co_return;
        if (AudioSource* source = audioSource.Get()) source->Play();
    }
}

void BotVoice::LeaveRestartMode() {
    if (!isInRestartMode) return;
    isInRestartMode = false;
    StopRoutine(restartCoroutine);
}

}  // namespace sky
