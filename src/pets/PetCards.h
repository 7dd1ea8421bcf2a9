#pragma once
// What the three pet screens share: the colour bands of the cards, the rarity names,
// the card texts and the grid the cards are laid out in.
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace sky {

class GameObject;
class PetController;
class Text;

namespace petcards {

// Card background by the multiplier rounded down: 1..13, 14..17, 18..21, 22..49 pick
// colours[0..3], anything else colours[4].
Color BandColor(float multiplier, const Color (&colours)[5]);
// "Common" .. "Mythical" for rarities 1..5, "Unknown" otherwise.
std::string RarityText(float rarity);
// colours[rarity - 1] for rarities 1..5, white otherwise.
Color RarityColor(float rarity, const Color (&colours)[5]);
// "+0." + multiplier + "m/s".
std::string SpeedText(float multiplier);

// The label of a button: its own Text or the first one inside it.
Text* LabelOf(GameObject& obj);
// Hides and destroys every card (hidden at once: destruction waits for the frame's end).
void DestroyCards(std::vector<Ref<GameObject>>& cards);
// Puts card number `index` into a grid hanging from the top of its container, as many
// columns as the container's width holds, and makes the container tall enough for
// `count` cards.
void PlaceInGrid(GameObject& card, int index, int count);

}  // namespace petcards
}  // namespace sky
