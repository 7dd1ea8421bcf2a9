#pragma once
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace sky {

class AudioSource;

// The player's own sounds: jump, landing, win jump and footsteps (one of several,
// picked at random each step, so a walk does not tick like a clock).
class PlayerAudio : public Component {
public:
    Ref<AudioSource> playerAudioSource;
    std::shared_ptr<const AudioClip> jumpSound;
    std::shared_ptr<const AudioClip> landingSound;
    std::shared_ptr<const AudioClip> winJumpSound;
    std::vector<std::shared_ptr<const AudioClip>> footstepSounds;

    void PlayJumpSound();
    void PlayLandingSound();
    void PlayWinJumpSound();
    void PlayFootstep();

private:
    void PlayOnce(const std::shared_ptr<const AudioClip>& clip);
};

}  // namespace sky
