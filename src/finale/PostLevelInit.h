#pragma once
#include <utility>
#include <vector>

#include "platform/core/Component.h"

namespace sky {

class MeshRenderer;
class PostLevelPowerAdjust;

// Puts the game into finale mode whenever the finale object is enabled: the player
// at the start point, the slider armed, only the chosen HUD children shown, the
// controls off and the camera and input in their special mode. After the finale it
// gives the HUD back as it was before the first finale.
class PostLevelInit : public Component {
public:
    Ref<MeshRenderer> backgroundPlane;  // the finale's backdrop
    Ref<Transform> startPoint;          // where the player is placed, position and rotation
    Ref<MeshRenderer> skyscraperCube;   // its material dresses the backdrop
    Ref<PostLevelPowerAdjust> powerAdjustUI;
    Ref<GameObject> gameCanvas;         // the HUD root; its direct children are filtered
    std::vector<Ref<GameObject>> activeUIElements;  // HUD children that stay visible

    // ---- run-time state
    std::vector<std::pair<Ref<GameObject>, bool>> originalUIStates;  // HUD child, was it active
    bool wasTutorialVisible = false;

    // No tutorial manager, or its chain has been walked to the end.
    static bool IsTutorialCompleted();
    void RestoreUIElements();

    void Awake() override;
    void OnEnable() override;
    void Inspect(PropertyVisitor& v) override;

private:
    bool IsKeptVisible(const GameObject* child) const;
    void PlacePlayer();
};

}  // namespace sky
