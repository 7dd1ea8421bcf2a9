/*
 * Keeps a worn item on its bone by copying the bone's world pose, caching the lookup between
 * frames.
 */
#include "content/OutfitPiece.h"

#include "platform/core/Transform.h"

namespace sky::content {

void OutfitPiece::OnEnable() { Follow(); }
void OutfitPiece::LateUpdate() { Follow(); }

Transform* OutfitPiece::Bone() {
    GameObject* model = model_.Get();
    // The cache holds only while its model is itself active; after a switch of model the search
    // below starts again and takes the first active child with the bone.
    if (model && model->activeSelf() && bone_) return bone_.Get();
    model_.Reset();
    bone_.Reset();
    GameObject* parent = characters.Get();
    if (!parent) return nullptr;
    for (GameObject* child : parent->children()) {
        if (!child->activeSelf()) continue;
        if (GameObject* b = child->FindChild(bone)) {
            model_ = Ref<GameObject>(child);
            bone_ = Ref<Transform>(&b->transform());
            return bone_.Get();
        }
    }
    return nullptr;
}

void OutfitPiece::Follow() {
    Transform* b = Bone();
    if (!b) return;
    transform().SetPositionAndRotation(b->position(), b->rotation());
}

}  // namespace sky::content
