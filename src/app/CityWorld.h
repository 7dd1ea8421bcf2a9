#pragma once
#include <memory>

#include "app/AppOptions.h"

namespace sky {

class World;

// The world the app plays, built the same way with a window or without: the engine
// systems, the --ads network, then (LoadCity) the default city. Between the two the
// app opens its sound and sets its screen size.
std::unique_ptr<World> CreateCityWorld(const AppOptions& options, bool headless);
void LoadCity(World& world);
// The camera and the UI lay out for a screen of that many pixels.
void SetCityScreenSize(World& world, int width, int height);

}  // namespace sky
