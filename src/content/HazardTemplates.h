#pragma once
#include "platform/core/World.h"

namespace sky::content {

// Object templates of the machines and grenades: each builds one subtree.
//   GunBulletTemplate   a glowing slug: BulletController, trigger sphere, kinematic body
//   BombTemplate        a dark bomb: the same, plus a BombShadow with its marker
//   GrenadeTemplate     a grenade: GrenadeController, solid sphere, rigid body
// The hit, explosion and shadow templates come with them.
GameObject* BuildGunBullet(World& world, GameObject* parent);
GameObject* BuildBomb(World& world, GameObject* parent);
GameObject* BuildGrenade(World& world, GameObject* parent);
GameObject* BuildBlast(World& world, GameObject* parent);       // a short burst of sparks and smoke
GameObject* BuildBombMarker(World& world, GameObject* parent);  // a dark disc, flat in XY

}  // namespace sky::content
