#pragma once
#include <string>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "content/UiKit.h"

namespace sky {
class AdOfferComponent;
class Button;
class GameObject;
class GameWinController;
class Image;
class PortalController;
class RebirthController;
class Slider;
class Text;
class WinController;
class WinController1;
class World;
}  // namespace sky

namespace sky::content {

// Win zones, the rebirth station, portals and their panels for a city scene.
//
// Panels live on the HUD canvas (the object tagged "GameCanvas"; a bare one is made when
// the scene has none) and are built once, then found again by path:
//   "HUD/KeepHeightOffer"      Height, YesButton, NoButton          (rooftop zones)
//   "HUD/RebirthInfo"          the station's sign
//   "HUD/RebirthPanel"         CurrentGrowth, NextGrowth, CurrentCount, NextCount, Price,
//                              ReadyMarker, ApplyButton, ExitButton, FreeRebirthButton,
//                              FreeRebirthTimer
//   "HUD/LocationComplete"     SelectLevelButton, ContinueButton
// The portal offer hides the HUD while it asks, so it has its own canvas:
//   "PortalOffer/Panel"        Question, YesButton, NoButton; "PortalOffer/AdOverlay"
// Trigger volumes are box colliders marked as triggers on the "Ignore Raycast" layer, so
// rays (the win zones' own skyscraper probe, the camera) pass through them.
// One rebirth station per scene: the panel's buttons answer every station.

// Refs, so the world builders need not see the UI types.
struct KeepHeightOfferParts {
    GameObject* root = nullptr;
    Ref<Button> yes;
    Ref<Button> no;
    Ref<Text> height;
};
KeepHeightOfferParts EnsureKeepHeightOffer(World& world);

// A yes-for-an-advertisement question on a canvas of its own, with the "AD" badge the
// offers show while their advertisement runs. Built once per root name.
struct AdOfferParts {
    GameObject* panel = nullptr;
    GameObject* adOverlay = nullptr;
    Ref<Button> yes;
    Ref<Button> no;
    Ref<Text> question;
};
AdOfferParts EnsureAdOfferDialog(World& world, const std::string& rootName, const std::string& title);
// Hands an offer that dialog (built on first use) and the HUD it hides while asking.
void WireAdOfferDialog(World& world, AdOfferComponent& offer, const std::string& rootName, const std::string& title);

// Wires the panel, the sign and the buttons into a station.
void WireRebirthPanel(World& world, RebirthController& station);

// The HUD root (tag "GameCanvas"), made bare when missing.
GameObject* HudCanvas(World& world);

// The location-complete screen and its controller (the single instance).
GameWinController* AddLocationCompleteScreen(World& world);

// A win zone on the roof of a building (its renderers' top), covering the roof. The
// player is sent to teleportPoint after a win. The building gets a SkyscraperController
// named after it when it has none.
WinController* AddRooftopWinZone(World& world, GameObject* building, int wins, const Vec3& teleportPoint,
                                 bool oneTimeWin = false);
// A floating instant win zone centred at position.
WinController1* AddInstantWinZone(World& world, const Vec3& position, int wins, bool oneTimeWin = false);
// A rebirth station standing at position: the outer trigger shows the sign, the inner
// one opens the panel.
RebirthController* AddRebirthStation(World& world, const Vec3& position);
// A gate at position facing destination, closed by a translucent plane with a solid
// collider, a walkway on to the destination, the portal's goal sign with its progress
// bar above the gate, and the free-opening offer in front of the gate.
PortalController* AddPortal(World& world, Vec3 position, int price, Vec3 destination,
                            const std::string& portalName = "District 2", int portalNumber = 2);

// The default city's set: rooftop zones on the buildings nearest the start, an instant
// zone, the rebirth station, the portal to the second district and the location-complete
// screen. Buildings are looked up under "City/Buildings".
void AddDefaultProgression(World& world);

// A label outside any canvas: holds a component's sign text without drawing it.
Ref<Text> UndrawnLabel(World& world, const std::string& name, GameObject* parent);
// The flying "+N" of a win, a BonusAnimationUI.
Template WinAnimationTemplate(int wins);
// The portal's goal sign in the world above its gate (name, status, progress bar with
// its trophy), wired into the portal: a world-space canvas of its own under the
// portal's object, turned to the camera (PortalSignBuilder.cpp).
void AddPortalGoalPanel(World& world, PortalController& portal);

}  // namespace sky::content
