#pragma once
#include "platform/core/Object.h"

namespace sky {

// Managers reachable through a static Instance(). The first instance registers
// itself in Awake; a later duplicate destroys its own game object.
template <class T>
class SingleInstance {
public:
    static T* Instance() { return instance_.Get(); }

protected:
    // Call at the top of Awake. Returns false for a duplicate, whose object is
    // then being destroyed; the caller should return at once.
    bool RegisterInstance(bool keepAcrossSceneLoads = false);
    // For managers where the last one created takes over (the earlier ones stay, unreachable).
    void TakeOverInstance() { instance_ = Ref<T>(static_cast<T*>(this)); }
    void ReleaseInstance() {
        if (instance_.Get() == static_cast<T*>(this)) instance_.Reset();
    }

private:
    static inline Ref<T> instance_;
};

}  // namespace sky

#include "platform/core/World.h"

namespace sky {
template <class T>
bool SingleInstance<T>::RegisterInstance(bool keepAcrossSceneLoads) {
    T* self = static_cast<T*>(this);
    T* current = instance_.Get();
    if (current && current != self && !current->gameObject().isDestroyed()) {
        self->world().Destroy(&self->gameObject());
        return false;
    }
    instance_ = Ref<T>(self);
    if (keepAcrossSceneLoads) self->world().DontDestroyOnLoad(&self->gameObject());
    return true;
}
}  // namespace sky
