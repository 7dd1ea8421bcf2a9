#pragma once

namespace sky {
class World;
}

namespace sky::content {

// The default scene: streets, pavements and a few hundred skyscrapers around a
// start area at the origin, the sun, sky and fog, the main camera and the player's
// stand-in. The layout is seeded, so every run builds the same city.
void BuildDefaultCity(World& world);

}  // namespace sky::content
