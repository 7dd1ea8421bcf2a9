#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/SingleInstance.h"
#include "platform/core/Routine.h"

namespace sky {

class Button;
class Text;

// The choice between the two character models below the player. Model 1 is always
// available; model 2 is unlocked by a rewarded advertisement, and the unlock lives in
// the checkpoint file. Applying a model shows it, saves the game and raises
// OnCharacterSelectionComplete, on which the first start goes on to the locations.
// Model numbers are 1-based.
class StartShopManager : public Component, public SingleInstance<StartShopManager> {
public:
    // The models' display names, the same in analytics and in ApplyCharacterByName.
    static constexpr const char* kModel1Name = "Hopper";
    static constexpr const char* kModel2Name = "Nova";

    Ref<GameObject> player;
    Ref<GameObject> model1;
    Ref<GameObject> model2;
    Ref<GameObject> startShopUI;
    Ref<GameObject> gameCanvas;
    Ref<Button> applyModel1Button;
    Ref<Button> applyModel2Button;
    Ref<Text> model1ButtonText;
    Ref<Text> model2ButtonText;
    Ref<GameObject> model1RewardIcon;
    Ref<GameObject> model2RewardIcon;
    Ref<GameObject> cameraModel2View;
    Ref<GameObject> cameraModel1View;
    Event<> OnCharacterSelectionComplete;

    void InitializeShop();
    void ShowCharacterSelection() { InitializeShop(); }
    void InitializeCharacterSelection();
    void OnModelButtonClicked(int modelIndex);
    bool IsModelUnlocked(int modelIndex);
    void PurchaseModelWithReward(int modelIndex);
    // Stores the unlock in the checkpoint file; false when nothing could be written.
    bool UnlockModel(int modelIndex);
    void UpdateModelButtonsUI();
    void ApplyCharacter(int modelIndex);
    void ApplyCharacterByName(const std::string& modelName);
    void ShowModel1View();
    void ShowModel2View();
    GameObject* GetModel1() const { return model1.Get(); }
    GameObject* GetModel2() const { return model2.Get(); }
    // The model shown on the player: 2 when model 2 is, else 1.
    int ActiveModel() const;

    // ---- run-time state
    bool isPurchasing() const { return purchasing_; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Inspect(PropertyVisitor& v) override;

private:
    Routine PurchaseRoutine(int modelIndex);
    void OnRewardGranted(int modelIndex);
    void OnRewardFailed(int modelIndex);
    void SetPreviewCameras(bool model1View, bool model2View);
    void BindButtons();

    EventToken model1Click_, model2Click_;
    bool purchasing_ = false;
};

}  // namespace sky
