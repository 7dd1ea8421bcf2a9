/*
 * Plays the player's sounds as one-shots through a single source; PlayOnce is the common gate, so
 * a missing source, a missing clip or a switched-off source just gives silence.
 */
#include "player/PlayerAudio.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"

namespace sky {

void PlayerAudio::PlayOnce(const std::shared_ptr<const AudioClip>& clip) {
    AudioSource* source = playerAudioSource.Get();
    if (source && clip && source->isActiveAndEnabled()) source->PlayOneShot(clip);
}

void PlayerAudio::PlayJumpSound() { PlayOnce(jumpSound); }
void PlayerAudio::PlayLandingSound() { PlayOnce(landingSound); }
void PlayerAudio::PlayWinJumpSound() { PlayOnce(winJumpSound); }

void PlayerAudio::PlayFootstep() {
    // An empty list leaves no index to draw.
    if (footstepSounds.empty()) return;
    const int i = world().random.Range(0, static_cast<int>(footstepSounds.size()));
    PlayOnce(footstepSounds[static_cast<size_t>(i)]);
}

}  // namespace sky
