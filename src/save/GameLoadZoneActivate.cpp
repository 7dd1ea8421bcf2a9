/*
 * Activates the assigned scene object when a collider tagged playerTag enters the trigger; a
 * missing target is only logged, and nothing here switches the object off again.
 */
#include "save/GameLoadZoneActivate.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"

namespace sky {

void GameLoadZoneActivate::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag(playerTag)) return;
    GameObject* target = objectToActivate.Get();
    if (!target) {
        Log::Warning("Не указан объект для активации в GameLoadZoneActivate!");
        return;
    }
    target->SetActive(true);
    Log::Info("Объект активирован: " + target->name);
}

}  // namespace sky
