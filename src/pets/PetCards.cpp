/*
 * Turns pet numbers into card colours and texts, and lays out or removes the card objects. The
 * functions keep no state; callers own the card list and pass the card's number and the total to
 * PlaceInGrid.
 */
#include "pets/PetCards.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/text/Format.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace sky::petcards {

Color BandColor(float multiplier, const Color (&colours)[5]) {
    // Rounding down closes the gaps between bands: 13.9 becomes 13 and takes colours[0]. A
    // multiplier of 0.5 becomes 0 and falls through to colours[4].
    const double m = std::floor(static_cast<double>(multiplier));
    if (m >= 1 && m <= 13) return colours[0];
    if (m >= 14 && m <= 17) return colours[1];
    if (m >= 18 && m <= 21) return colours[2];
    if (m >= 22 && m <= 49) return colours[3];
    return colours[4];
}

namespace {
// The match is exact, so 2.5 gives 0, the unknown rarity.
int RarityIndex(float rarity) {
    for (int i = 1; i <= 5; ++i)
        if (rarity == static_cast<float>(i)) return i;
    return 0;
}
}  // namespace

std::string RarityText(float rarity) {
    static const char* const kNames[] = {"Unknown", "Common", "Rare", "Epic", "Legendary", "Mythical"};
    return kNames[RarityIndex(rarity)];
}

Color RarityColor(float rarity, const Color (&colours)[5]) {
    const int i = RarityIndex(rarity);
    return i == 0 ? Color::White() : colours[i - 1];
}

std::string SpeedText(float multiplier) { return "+0." + text::Shortest(multiplier) + "m/s"; }

Text* LabelOf(GameObject& obj) {
    if (auto* t = obj.GetComponent<Text>()) return t;
    return obj.GetComponentInChildren<Text>(true);
}

void DestroyCards(std::vector<Ref<GameObject>>& cards) {
    for (const Ref<GameObject>& ref : cards) {
        GameObject* card = ref.Get();
        // References whose object is already gone are skipped, yet the list is emptied in full.
        if (!card || card->isDestroyed()) continue;
        card->SetActive(false);
        card->world().Destroy(card);
    }
    cards.clear();
}

void PlaceInGrid(GameObject& card, int index, int count) {
    auto* rect = card.GetComponent<RectTransform>();
    GameObject* container = card.parent();
    auto* content = container ? container->GetComponent<RectTransform>() : nullptr;
    if (!rect || !content) return;
    const float gap = 24;
    const Vec2 size = rect->sizeDelta;
    // Width 700 with cards 200 wide gives (700 - 24) / 224, so 3 columns. The minimum of 1 keeps
    // the divisions below valid in a narrow container.
    const int columns = std::max(1, static_cast<int>((content->sizeDelta.x - gap) / (size.x + gap)));
    // A set smaller than one row is centred on its own count: two such cards sit at x -112 and
    // 112.
    const int inRow = std::min(columns, count);
    const int row = index / columns, col = index % columns;
    rect->SetAnchor({0.5f, 1});
    rect->pivot = {0.5f, 1};
    rect->anchoredPosition = {(static_cast<float>(col) - static_cast<float>(inRow - 1) * 0.5f) * (size.x + gap),
                              -gap - static_cast<float>(row) * (size.y + gap)};
    const int rows = (count + columns - 1) / columns;
    // The height only grows: 7 cards of height 100 in 3 columns need 24 + 3 * 124 = 396, and a
    // taller container keeps its height.
    content->sizeDelta.y = std::max(content->sizeDelta.y, gap + static_cast<float>(rows) * (size.y + gap));
}

}  // namespace sky::petcards
