#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace sky::content {

// One outfit item drawn on the blocky character. The item objects live under the
// outfit root (one per category, shown while worn), not under the model, so both
// character models wear the same outfit: every frame the piece takes the pose of its
// bone ("Head", "Body", "ArmL", ...) on whichever model under `characters` is shown.
class OutfitPiece : public Component {
public:
    std::string bone;
    Ref<GameObject> characters;  // the parent of the character models

    void OnEnable() override;
    void LateUpdate() override;

private:
    void Follow();
    Transform* Bone();

    Ref<GameObject> model_;  // the model the cached bone belongs to
    Ref<Transform> bone_;
};

}  // namespace sky::content
