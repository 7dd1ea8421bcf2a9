#pragma once

namespace sky {

// Where a sound is mixed: each group has its own level chain in the mixer.
enum class AudioGroup { Music, Effects, Interface };

inline constexpr int kAudioGroupCount = 3;

inline const char* AudioGroupName(AudioGroup g) {
    switch (g) {
        case AudioGroup::Music: return "Music";
        case AudioGroup::Effects: return "Effects";
        case AudioGroup::Interface: return "Interface";
    }
    return "Effects";
}

}  // namespace sky
