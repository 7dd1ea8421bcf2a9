#pragma once

namespace sky {
class GameObject;
class World;
}  // namespace sky

namespace sky::content {

// The game's sound and restart managers, each on a root of its own (both outlive
// scene loads):
//   "AudioManager": AudioManager with every named sound, its three sources "Music"
//     (loops "MusicMain" from the start), "CommonSfx" and "UiSfx" on children, and
//     the UIAudioHandler that gives every button its click;
//   "GameRestartManager".
// The click handler binds the buttons that exist before the scene's first frame.
GameObject* BuildAudio(World& world);

}  // namespace sky::content
