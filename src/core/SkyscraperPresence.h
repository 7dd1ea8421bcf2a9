#pragma once
// The skyscraper's heights and the player's presence at it, for the height progress bar.
namespace sky {
class Collider;
class SkyscraperController;
namespace presence {
// World Y of the bottom point (0 without one).
float BottomHeight(const SkyscraperController& s);
// World Y of the top point plus half the height of its collider's bounds, or of its
// mesh's when it has no collider.
float TopHeight(const SkyscraperController& s);
void Enter(SkyscraperController& s, Collider& other);
void Exit(SkyscraperController& s, Collider& other);
// Every physics step while the player is in range: a player whose collider no longer
// touches this one's (both as boxes) has left, whatever the trigger said.
void Check(SkyscraperController& s);
}  // namespace presence
}  // namespace sky
