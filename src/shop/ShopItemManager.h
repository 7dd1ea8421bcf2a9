#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"

namespace sky {

class Button;

// One clothing category of the shop's preview: plus and minus step through the ring
// nothing, item 0, item 1, ..., last item, in both directions.
class ShopItemManager : public Component {
public:
    Ref<Transform> playerTransform;  // required by the scene; not read
    Ref<GameObject> itemsParent;     // the category object on the preview
    Ref<Button> buttonPlus;
    Ref<Button> buttonMinus;
    bool canBeEmpty = true;          // the ring always has its empty state

    // ---- run-time state
    std::vector<Ref<GameObject>> itemsList;
    int currentItemIndex = -1;  // -1: nothing shown

    void OnButtonPlusClicked();
    void OnButtonMinusClicked();

    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Inspect(PropertyVisitor& v) override;

private:
    Routine FillItemsList();
    void Step(int direction);
    int FirstShown() const;

    EventToken plusClick_, minusClick_;
    bool filled_ = false;  // the fill ran to the end (hiding the shop mid-fill cuts it short)
    bool started_ = false;
};

}  // namespace sky
