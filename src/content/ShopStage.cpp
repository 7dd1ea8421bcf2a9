/*
 * Two small components that act when their object is enabled: one switches a target along with
 * itself, the other copies which like-named child is shown.
 */
#include "content/ShopStage.h"

#include "platform/core/World.h"

namespace sky::content {

void ShownWith::OnEnable() {
    if (GameObject* g = target.Get()) g->SetActive(true);
}

void ShownWith::OnDisable() {
    // During a scene unload the target is left alone, as it may be going away too.
    if (world().isUnloadingScene()) return;
    if (GameObject* g = target.Get(); g && !g->isDestroyed()) g->SetActive(false);
}

void MirrorShownModel::OnEnable() {
    GameObject* from = source.Get();
    GameObject* to = target.Get();
    if (!from || !to) return;
    // Children without a namesake in the source keep their state.
    for (GameObject* model : to->children())
        if (GameObject* original = from->FindChild(model->name)) model->SetActive(original->activeSelf());
}

}  // namespace sky::content
