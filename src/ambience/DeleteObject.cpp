/*
 * Waits for a boss's death event, then may switch a light on and destroys its own object after the
 * delay, unless a preserved light is set. Start subscribes and OnDestroy unsubscribes with the
 * stored token.
 */
#include "ambience/DeleteObject.h"

#include "bots/BotHealth.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Light.h"

namespace sky {

void DeleteObject::Start() {
    BotHealth* health = targetBotHealth.Get();
    if (!health) {
        Log::Error("DeleteObject: Не указана ссылка на BotHealth в " + gameObject().name);
    } else {
        // The handler holds a Ref rather than this, so an event that comes after the component is
        // gone does nothing.
        Ref<DeleteObject> self(this);
        deathToken_ = health->OnBotDeath.Subscribe([self] {
            if (DeleteObject* d = self.Get()) d->OnBotDied();
        });
        // Remembers the bot actually subscribed to, in case targetBotHealth is changed later.
        subscribed_ = health;
    }
    if (enableLight && !directionalLight) directionalLight = GetComponent<Light>();
}

void DeleteObject::OnDestroy() {
    if (BotHealth* health = subscribed_.Get()) health->OnBotDeath.Unsubscribe(deathToken_);
    subscribed_ = nullptr;
}

void DeleteObject::OnBotDied() {
    if (enableLight) {
        if (Light* light = directionalLight.Get()) {
            GameObject& lightObject = light->gameObject();
            lightObject.SetActive(true);
            light->SetEnabled(true);
            // A light on this very object is not detached, as that would carry the whole object
            // along.
            if (preserveLight && &lightObject != &gameObject()) {
                lightObject.SetParent(nullptr);
                world().DontDestroyOnLoad(&lightObject);
            }
        } else if (!(directionalLight = GetComponent<Light>())) {
            Log::Warning("DeleteObject: на " + gameObject().name + " нет источника света");
        }
    }
    if (preserveLight && directionalLight) return;
    world().Destroy(&gameObject(), deleteDelay > 0 ? deleteDelay : 0);
}

}  // namespace sky
