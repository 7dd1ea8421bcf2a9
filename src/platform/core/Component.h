#pragma once
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/ComponentPool.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/TypeName.h"

namespace sky {

class GameObject;
class Transform;
class World;
class Collider;
struct Collision;
class PropertyVisitor;
class Component;
struct ComponentType;

struct InvokeToken {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

enum HookBits : uint32_t {
    kHookUpdate = 1u << 0,
    kHookLateUpdate = 1u << 1,
    kHookFixedUpdate = 1u << 2,
};

// One entry of the world's update lists: null once disabled, until the list is compacted.
struct ListedHook {
    Component* component = nullptr;
    const ComponentType* type = nullptr;
};
using ListedHooks = std::vector<ListedHook>;

// What the world needs of one component class: its name, which hooks it overrides, and
// per hook a runner that calls it on a run of consecutive list entries of the class
// directly (no vtable, the hook inlined), returning where the run ends.
struct ComponentType {
    using Runner = size_t (*)(const ListedHooks& list, size_t from, size_t end);
    std::string_view name;
    uint32_t hookMask = 0;
    Runner runners[3] = {nullptr, nullptr, nullptr};  // update, late update, fixed update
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
    std::string_view TypeName() const { return type_ ? type_->name : std::string_view(); }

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

    // Logs a per-frame hook that threw (what is null for a non-standard exception).
    static void ReportUpdateFailure(const Component& c, const char* what);

private:
    template <class>
    friend struct ComponentTypeOf;
    friend class GameObject;
    friend class World;
    // Kept small: a component whose own fields are few fits one cache line in its pool.
    GameObject* owner_ = nullptr;
    const ComponentType* type_ = nullptr;
    bool enabled_ : 1 = true;
    bool awoken_ : 1 = false;
    bool started_ : 1 = false;
    bool enabledState_ : 1 = false;  // OnEnable ran and OnDisable has not
    bool destroyed_ : 1 = false;     // destruction requested
    bool startQueued_ : 1 = false;
    int listIndex_[3] = {-1, -1, -1};
};

template <class T>
constexpr uint32_t HookMaskOf();

template <class T>
struct ComponentTypeOf {
    template <int kWhich>
    static size_t Run(const ListedHooks& list, size_t i, size_t end) {
        // Indexed afresh each time: a hook may list another component and move the storage.
        for (; i < end; ++i) {
            Component* c = list[i].component;
            if (!c) continue;
            if (list[i].type != &value) break;
            if (!c->started_) continue;
            // Exactly a T (AddComponent<T> made it), so the qualified call is the right one.
            try {
                if constexpr (kWhich == 0) static_cast<T*>(c)->T::Update();
                else if constexpr (kWhich == 1) static_cast<T*>(c)->T::LateUpdate();
                else static_cast<T*>(c)->T::FixedUpdate();
            } catch (const std::exception& e) {
                Component::ReportUpdateFailure(*c, e.what());
            } catch (...) {
                Component::ReportUpdateFailure(*c, nullptr);
            }
        }
        return i;
    }
    static constexpr ComponentType value{TypeName<T>(), HookMaskOf<T>(), {&Run<0>, &Run<1>, &Run<2>}};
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
