#pragma once

namespace sky {
class GameObject;
class World;
}  // namespace sky

namespace sky::content {

// The rooftop finale of a city scene:
//   "<building>/FinaleZone"       the finale win zone on the roof
//   "Finale"                      the finale object, inactive until the zone's jump: the
//                                 start point, the backdrop and "Finale/Column" with the
//                                 obstacles "Obstacle_1".. from the top down
//   "FinaleCanvas/PowerPanel"     the power panel: "PostLevelSlider",
//                                 "PostLevelSliderColorZone" (the hard-hit band) and
//                                 "PostLevelButton" (covers the screen: a tap anywhere hits)
// The column hangs over the street beside the building, so the fall ends on the street.
// Returns the finale object.
GameObject* AddFinale(World& world, GameObject* building);

// The finale on the default city's tallest building, the last rooftop of the climb.
void AddDefaultFinale(World& world);

}  // namespace sky::content
