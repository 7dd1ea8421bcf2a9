/*
 * Steps one category of preview items with a plus and a minus button. Start hooks the buttons and
 * launches a routine that lists the category's children over several frames; OnEnable relaunches
 * it if it was cut short. Each click then goes through Step, which works on that list and on what
 * is shown at that moment.
 */
#include "shop/ShopItemManager.h"

#include <exception>
#include <string>

#include "platform/core/Inspect.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"

namespace sky {

void ShopItemManager::Start() {
    if (!playerTransform || !itemsParent || !buttonPlus || !buttonMinus) {
        Log::Error(gameObject().name + ": Не назначены необходимые ссылки (playerTransform, itemsParent, кнопки)!");
    }
    Ref<ShopItemManager> self(this);
    if (Button* plus = buttonPlus.Get()) plusClick_ = plus->onClick.AddListener([self] {
        if (ShopItemManager* m = self.Get()) m->OnButtonPlusClicked();
    });
    if (Button* minus = buttonMinus.Get()) minusClick_ = minus->onClick.AddListener([self] {
        if (ShopItemManager* m = self.Get()) m->OnButtonMinusClicked();
    });
    // OnEnable does nothing until this is set, which leaves the first fill to Start and keeps two
    // fills from appending to the same list.
    started_ = true;
    if (itemsParent) StartRoutine(FillItemsList());
}

void ShopItemManager::OnEnable() {
    // Routines end with the object: a fill cut short when the shop closed starts over.
    if (started_ && !filled_ && itemsParent) StartRoutine(FillItemsList());
}

void ShopItemManager::OnDestroy() {
    if (Button* plus = buttonPlus.Get()) plus->onClick.RemoveListener(plusClick_);
    if (Button* minus = buttonMinus.Get()) minus->onClick.RemoveListener(minusClick_);
}

// One item a frame, as the preview's items come up.
Routine ShopItemManager::FillItemsList() {
    // A restarted fill begins from nothing; otherwise the items listed before the interruption
    // would appear twice.
    itemsList.clear();
    currentItemIndex = -1;
    size_t i = 0;
    while (true) {
        GameObject* parent = itemsParent.Get();
        // The parent and its child count are read again after every wait, since either may have
        // changed between frames.
        if (!parent || i >= parent->children().size()) break;
        GameObject* item = parent->children()[i];
        itemsList.emplace_back(item);
        if (item->activeSelf()) currentItemIndex = static_cast<int>(i);
        ++i;
        co_await NextFrame();
    }
    filled_ = true;
}

// Looks at the objects themselves and not at currentItemIndex, because opening the shop re-dresses
// the preview without going through this class.
int ShopItemManager::FirstShown() const {
    for (size_t i = 0; i < itemsList.size(); ++i)
        if (GameObject* item = itemsList[i].Get(); item && item->activeSelf()) return static_cast<int>(i);
    return -1;
}

void ShopItemManager::Step(int direction) {
    if (itemsList.empty()) {
        Log::Warning(gameObject().name + ": Список предметов пуст");
        return;
    }
    const int last = static_cast<int>(itemsList.size()) - 1;
    const int c = FirstShown();
    // Hides the whole list, not just the item found, so a category that had several items shown is
    // left with one at most.
    for (const Ref<GameObject>& item : itemsList)
        if (GameObject* g = item.Get()) g->SetActive(false);
    // With three items last is 2. Plus from item 2 gives 3, which becomes -1 (nothing); plus again
    // gives 0. Minus from item 0 gives -1, and minus again gives 2.
    int next = c == -1 ? (direction > 0 ? 0 : last) : c + direction;
    if (next < 0 || next > last) next = -1;  // past either end: nothing worn
    currentItemIndex = next;
    if (next >= 0)
        if (GameObject* g = itemsList[static_cast<size_t>(next)].Get()) g->SetActive(true);
}

void ShopItemManager::OnButtonPlusClicked() {
    try {
        Step(+1);
    } catch (const std::exception& e) {
        Log::Error(gameObject().name + ": Ошибка в OnButtonPlusClicked - " + e.what());
    }
}

void ShopItemManager::OnButtonMinusClicked() {
    try {
        Step(-1);
    } catch (const std::exception& e) {
        Log::Error(gameObject().name + ": Ошибка в OnButtonMinusClicked - " + e.what());
    }
}

void ShopItemManager::Inspect(PropertyVisitor& v) {
    v("currentItemIndex", currentItemIndex);
    v("items", static_cast<int>(itemsList.size()));
}

}  // namespace sky
