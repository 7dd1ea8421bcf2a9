/*
 * Forwards trigger entries and exits to listeners as events, passing on the collider's object only
 * when it is tagged "Player".
 */
#include "progression/TriggerDetector.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace sky {

void TriggerDetector::OnTriggerEnter(Collider& other) {
    if (other.gameObject().CompareTag("Player")) OnPlayerEntered.Invoke(other.gameObject());
}

void TriggerDetector::OnTriggerExit(Collider& other) {
    if (other.gameObject().CompareTag("Player")) OnPlayerExited.Invoke(other.gameObject());
}

}  // namespace sky
