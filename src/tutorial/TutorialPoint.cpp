#include "tutorial/TutorialPoint.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "tutorial/TutorialManager.h"

namespace sky {

void TutorialPoint::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    TutorialManager* manager = TutorialManager::Instance();
    if (!manager) {
        Log::Error("TutorialPoint: TutorialManager.Instance не найден.");
        return;
    }
    manager->PlayerReachedPoint(&gameObject());
    if (deactivateOnReach) {
        manager->RemoveTutorialPoint(&gameObject());
        gameObject().SetActive(false);
    }
}

void TutorialPoint::OnDestroy() {
    // The whole scene going (a quit, a reload) is no change to the chain, and nothing to save.
    if (world().isUnloadingScene()) return;
    if (TutorialManager* manager = TutorialManager::Instance()) manager->RemoveTutorialPoint(&gameObject());
}

}  // namespace sky
