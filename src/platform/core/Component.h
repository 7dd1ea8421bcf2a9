#pragma once
#include <cstdint>
#include <functional>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/ComponentPool.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace sky {

class GameObject;
class Transform;
class World;
class Collider;
struct Collision;
class PropertyVisitor;

struct InvokeToken {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

enum HookBits : uint32_t {
    kHookUpdate = 1u << 0,
    kHookLateUpdate = 1u << 1,
    kHookFixedUpdate = 1u << 2,
};

// A behaviour attached to one game object. Configurable fields are public and
// defaulted in the class. Hooks are optional; only overridden per-frame hooks cost
// anything per frame (the world lists a component only for what it overrides).
class Component : public Object {
public:
    ~Component() override;
    // Pooled by size, see ComponentPool; the deleting destructor passes the real type's size.
    static void* operator new(std::size_t size) { return ComponentPool::Allocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept { ComponentPool::Release(block, size); }

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    World& world() const;
    std::string_view TypeName() const { return typeName_; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;
    bool isAwake() const { return awoken_; }
    bool isStarted() const { return started_; }

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineHandle handle) const;
    // Scaled-time delayed call, cancelled with the component's object.
    InvokeToken Invoke(std::function<void()> fn, double delay);
    InvokeToken InvokeRepeating(std::function<void()> fn, double delay, double rate);
    void CancelInvoke(InvokeToken& token);
    void CancelAllInvokes();
    bool IsInvoking(InvokeToken token) const;

    // Hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnApplicationPause(bool) {}
    // Public values for the developer inspector and automation.
    virtual void Inspect(PropertyVisitor&) {}

private:
    friend class GameObject;
    friend class World;
    GameObject* owner_ = nullptr;
    std::string_view typeName_;
    uint32_t hookMask_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledState_ = false;  // OnEnable ran and OnDisable has not
    bool destroyed_ = false;     // destruction requested
    bool startQueued_ = false;
    int listIndex_[3] = {-1, -1, -1};
};

template <class T>
constexpr uint32_t HookMaskOf() {
    uint32_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) m |= kHookLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) m |= kHookFixedUpdate;
    return m;
}

}  // namespace sky
