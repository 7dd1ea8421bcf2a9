#pragma once
#include "platform/core/Math.h"

namespace sky {
class GameAutoSave;
class GameDeathController;
class GameLoadPoint;
class GameLoadZoneActivate;
class GameObject;
class GameSavePoint;
class World;
}  // namespace sky

namespace sky::content {

struct SavePointSettings {
    // Cubes along a climb write the checkpoint; a full save is for the few that store progress.
    bool useSimpleCheckpoint = true;
    Vec3 size{2, 2, 2};
};

// A save cube "SaveCube (<number>)" at position: a trigger box around a small glowing
// cube ("Cube") with its sparkle ("Sparkle"), a burst of sparks ("SaveEffect") and a
// chime when it saves. Numbers order the cubes along the climb.
GameSavePoint* AddSavePoint(World& world, Vec3 position, int number, const SavePointSettings& settings = {},
                            GameObject* parent = nullptr);

// A trigger volume "LoadPoint" that sends the player back: with useSimpleCheckpoint
// through the death flow to the checkpoint, otherwise (as the component itself
// defaults) through a full load.
GameLoadPoint* AddLoadPoint(World& world, Vec3 position, Vec3 size, bool useSimpleCheckpoint = false,
                            GameObject* parent = nullptr);

// A trigger volume "LoadZone" that shows target when the player walks in.
GameLoadZoneActivate* AddLoadZone(World& world, Vec3 position, Vec3 size, GameObject* target,
                                  GameObject* parent = nullptr);

// The periodic full save "GameAutoSave", switched on when enabled is set.
GameAutoSave* AddAutoSave(World& world, bool enabled = false);

// The death controller "GameDeathController" (kept across scene loads) and its
// overlays, on a root canvas of their own (offers may hide the HUD meanwhile), the
// most urgent dialog (a ModalPanel above all others but the advertisement):
//   "DeathOverlay"                               full-screen backdrop and title
//   "DeathOverlay/Confirmation"                  the choice panel
//   "DeathOverlay/Confirmation/ContinueButton"   yes: an advertisement, then the next save point
//   "DeathOverlay/Confirmation/RespawnButton"    no: back to the checkpoint
// A scene without a HUD canvas (tag "GameCanvas") shows no UI: the controller then has
// no overlay and respawns the player at once.
GameDeathController* AddDeathOverlay(World& world);

}  // namespace sky::content
