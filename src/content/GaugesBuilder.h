#pragma once
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace sky {
class ArrowHide;
class ClimbingBonusController;
class CountdownTimer;
class GameObject;
class LiftMove;
class SignController;
class World;
}  // namespace sky

namespace sky::content {

// Lifts, the climbing offer, the gauges and the signs of a city scene.
//
// On the HUD (tag "GameCanvas"), built once:
//   "HUD/Altimeter"        the height pop-up, its label "HUD/Altimeter/Value"
//   "HUD/LeftJumpCount"    the jumps-left pop-up, its label "HUD/LeftJumpCount/Value"
//   "HUD/HeightProgress"   the skyscraper bar: "Name" and the slider "Bar" with its "Fill"
//   "HUD/Version"          the build's version, bottom right of the screen
//   "HUD/Gauges"           the pop-ups' and the bar's controllers
// The climbing offer hides the HUD while it asks, so it has its own canvas:
//   "ClimbingOffer/Panel"  Question, YesButton, NoButton; "ClimbingOffer/AdOverlay"
// World pieces are root objects: "Lift_<name>" (a deck, its boarding trigger
// "Boarding" and the target "<name>_Top"), "ClimbingOffer_<name>", "Arrow_<name>",
// "RoofSign_<building>", "CountdownBoard" and "RestorePoint".

void AddHudGauges(World& world);

// A LiftMove from base (the deck's top at base.y) up to top, deckSize wide (x) and deep (z).
LiftMove* AddLift(World& world, const std::string& name, const Vec3& base, const Vec3& top, Vec2 deckSize,
                  bool returnToStart = true);

// The climbing offer: a trigger box centred at zoneCentre (bottom at its y) that
// carries the player to climbTo for a rewarded advertisement.
ClimbingBonusController* AddClimbingOffer(World& world, const std::string& name, const Vec3& zoneCentre,
                                          const Vec3& zoneSize, const Vec3& climbTo, bool oneTime = false);

// A guide arrow hovering over a spot on the ground, hidden while the player stands in
// the box of `size` below it.
ArrowHide* AddGuideArrow(World& world, const std::string& name, const Vec3& spot, const Vec3& size);

// A sign over the roof of a building that carries a win zone, saying whether its win waits.
SignController* AddRoofSign(World& world, GameObject* building, const std::string& winAwaitMessage);

// A board with a countdown to the end of the current seven-day cycle.
CountdownTimer* AddCountdownBoard(World& world, const Vec3& position, const std::string& caption);

// The restore below the world (on the object tagged "Player") to a point at `point`.
void AddPlayerRestore(World& world, const Vec3& point, float minY);

// The default city's lift and climbing offer with their guide arrows, given its towers
// nearest the start first (ClimbingAidsBuilder.cpp).
void AddClimbingAids(World& world, const std::vector<GameObject*>& nearest);

// The default city's set: the HUD gauges, a lift up the side of a rooftop-win tower
// east of the start, a climbing offer at the foot of a tower up the avenue, guide
// arrows over both, signs over the rooftop wins, a countdown board and the restore
// below the world. Buildings are looked up under "City/Buildings".
void AddDefaultGauges(World& world);

}  // namespace sky::content
