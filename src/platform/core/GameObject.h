/*
 * Holds one node of the scene tree: a named object with a transform, a link to its parent, links
 * to its children and the components it owns. Component lookups test the owned list by real type,
 * and the wider searches repeat that test object by object, downward through FindFirst or
 * ForEachDescendant and upward along the parent pointers. AddComponent builds a component and
 * passes ownership to the private Attach. Two static counters let callers keep a looked-up result
 * and recheck it by comparing a number.
 */
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/CountedValue.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeName.h"

namespace sky {

class World;

class GameObject : public Object {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    // Counted, so physics need not read every collider's layer every step to notice one change.
    CountedValue<int, struct LayerTag> layer = 0;
    // Reached through the type alone, so the count covers the layers of all objects together;
    // LayerTag keeps that type apart from other counted ints.
    static uint64_t LayerChanges() { return decltype(layer)::changes(); }
    // Grows whenever any object anywhere changes parent or gains or loses a component, so
    // whatever was looked up along a chain of parents stays valid while it stands still.
    static uint64_t StructureChanges() { return structureChanges_; }
    static void NoteStructureChange() { ++structureChanges_; }

    World& world() const { return *world_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    bool CompareTag(std::string_view t) const { return tag == t; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool isDestroyed() const { return destroyRequested_; }
    bool dontDestroyOnLoad() const { return dontDestroyOnLoad_; }

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    GameObject* root();
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    int SiblingIndex() const;
    GameObject* FindChild(std::string_view childName) const;     // direct child
    GameObject* Find(std::string_view path) const;              // "A/B/C" below this object
    GameObject* FindDeep(std::string_view childName) const;     // any descendant, depth first
    std::string Path() const;                                   // "Root/Child/..."
    // Self first, then descendants depth first; inactive ones included unless asked otherwise.
    void ForEachDescendant(const std::function<void(GameObject&)>& fn, bool includeInactive = true);

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        // Ownership moves into Attach, so the raw pointer has to be taken first; c is empty after
        // the move. The type pointer records T as named by the caller.
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c), &ComponentTypeOf<T>::value);
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        // T may be a base class or an interface, since the cast checks the real type. The first
        // match in list order wins, and a destroyed component still in the list is passed over.
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) {
        T* found = nullptr;
        // The predicate leaves its hit in found and returns true to end the search. Without a hit
        // the last value stored was null, so null is returned.
        FindFirst([&](GameObject& g) { return (found = g.GetComponent<T>()) != nullptr; }, includeInactive);
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) {
        std::vector<T*> out;
        ForEachDescendant(
            [&](GameObject& g) {
                for (auto* t : g.GetComponents<T>()) out.push_back(t);
            },
            includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() {
        // Starts at this object, so a component here wins over one on a parent. Active state plays
        // no part.
        for (GameObject* g = this; g; g = g->parent_)
            if (auto* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class World;
    friend class Component;
    void Attach(std::unique_ptr<Component> c, const ComponentType* type);
    bool FindFirst(const std::function<bool(GameObject&)>& pred, bool includeInactive);
    void RecomputeActive(bool parentActive, std::vector<GameObject*>& changed);

    World* world_;
    Transform transform_;
    // Null for a root, which is what ends the upward walks.
    GameObject* parent_ = nullptr;
    // Plain links: dropping one from the vector does not delete the child.
    std::vector<GameObject*> children_;
    // Declared after transform_, so it is destroyed earlier and the transform still exists while
    // components die.
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyRequested_ = false;
    bool dontDestroyOnLoad_ = false;
    // Starts at 1, so a cache whose stored count begins at 0 reads as stale on its first check.
    static inline uint64_t structureChanges_ = 1;
};

// Defined down here because the bodies need the complete GameObject.
template <class T> T* Component::GetComponent() const { return owner_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const { return owner_->GetComponentInParent<T>(); }

}  // namespace sky
