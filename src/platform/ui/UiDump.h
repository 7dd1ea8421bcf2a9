#pragma once
// Include from .cpp files only: it brings in nlohmann/json.
#include <nlohmann/json.hpp>

namespace sky {

class GameObject;
class World;

// What is on screen for the automation dump. An element is on screen when it is
// active in the hierarchy and every canvas above it is enabled, its root canvas
// active: the labels of a canvas switched off (the HUD under an advertisement) are
// not there, and neither are labels outside any canvas.

// {"<object path>": "<text as read>", ...} for every label on screen, in hierarchy
// order; a second label on the same path is "<path>#2".
nlohmann::ordered_json UiTextsDumpSection(World& world);
// ["<object path>", ...] of every button on screen that takes a click now
// (interactable, no canvas group above forbids it, not on a world-space sign), in
// hierarchy order.
nlohmann::ordered_json UiButtonsDumpSection(World& world);

// The rule above, for one object.
bool IsOnScreen(const GameObject& g);

}  // namespace sky
