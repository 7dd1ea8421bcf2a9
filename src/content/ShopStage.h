#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace sky::content {

// Keeps another object (a preview camera in the world) shown exactly while this one
// (the screen that shows its picture) is.
class ShownWith : public Component {
public:
    Ref<GameObject> target;

    void OnEnable() override;
    void OnDisable() override;
};

// Dresses a preview in the player's character: when its object is shown, each child
// of `target` is shown exactly when the child of `source` with the same name is.
class MirrorShownModel : public Component {
public:
    Ref<GameObject> source;  // the player's character models' parent
    Ref<GameObject> target;  // the preview's

    void OnEnable() override;
};

}  // namespace sky::content
