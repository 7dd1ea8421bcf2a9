/*
 * Keeps the object tree: parent and child links, the active state derived down them, and lookups
 * by name or path. A change first updates the object's own links or flags and then tells the
 * World, which gets the list of objects whose active state flipped. Components are owned through
 * unique_ptr, while children are plain pointers that the destructor does not delete.
 */
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/World.h"

namespace sky {

GameObject::GameObject(World& world, std::string n) : name(std::move(n)), world_(&world), transform_(*this) {}

GameObject::~GameObject() {
    // Components die before the object so their Refs empty in a sensible order.
    while (!components_.empty()) components_.pop_back();
}

void GameObject::Attach(std::unique_ptr<Component> c, const ComponentType* type) {
    // Set before the world hears of the component, since its transform(), world() and TypeName()
    // read them.
    c->owner_ = this;
    c->type_ = type;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    NoteStructureChange();
    world_->OnComponentAttached(raw);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    std::vector<GameObject*> changed;
    // A root counts as having an active parent. The world is told once, after the whole subtree
    // has its final flags.
    RecomputeActive(parent_ ? parent_->activeInHierarchy_ : true, changed);
    if (!changed.empty()) world_->OnActiveChanged(changed);
}

void GameObject::RecomputeActive(bool parentActive, std::vector<GameObject*>& changed) {
    bool now = parentActive && activeSelf_;
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        changed.push_back(this);
    }
    // A child switched off by itself stays inactive when its parent turns on, so it is not listed.
    for (GameObject* c : children_) c->RecomputeActive(now, changed);
}

GameObject* GameObject::root() {
    GameObject* g = this;
    while (g->parent_) g = g->parent_;
    return g;
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // The walk starts at newParent itself, so parenting an object to itself is refused too.
    for (GameObject* p = newParent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // Read before the links change, because they are written back under the new parent below.
    Vec3 pos = transform_.position();
    Quat rot = transform_.rotation();
    Vec3 scale = transform_.lossyScale();
    GameObject* old = parent_;
    if (old) old->children_.erase(std::remove(old->children_.begin(), old->children_.end(), this), old->children_.end());
    parent_ = newParent;
    if (newParent) newParent->children_.push_back(this);
    NoteStructureChange();
    if (transform_.watchedBelow_ && newParent) newParent->transform_.MarkWatchedBelow();
    world_->OnReparented(this, old);
    if (worldPositionStays) {
        Vec3 ps = newParent ? newParent->transform_.lossyScale() : Vec3(1);
        // Divides out the parent's scale: 2 under a parent of 4 stores 0.5. An axis where the
        // parent is 0 keeps the old scale instead of dividing by zero.
        transform_.localScale_ = Vec3(ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                                      ps.z != 0 ? scale.z / ps.z : scale.z);
        transform_.SetPositionAndRotation(pos, rot);
    } else {
        transform_.Touch();
    }
    std::vector<GameObject*> changed;
    // Moving under an inactive parent, or out of one, can flip this subtree.
    RecomputeActive(parent_ ? parent_->activeInHierarchy_ : true, changed);
    if (!changed.empty()) world_->OnActiveChanged(changed);
}

int GameObject::SiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : world_->roots();
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

GameObject* GameObject::FindChild(std::string_view childName) const {
    for (GameObject* c : children_)
        if (c->name == childName && !c->destroyRequested_) return c;
    return nullptr;
}

GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty() && cur) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        // Empty parts are skipped, so "/a//b" finds the same as "a/b", and an empty path returns
        // this object.
        cur = part.empty() ? cur : cur->FindChild(part);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(cur);
}

GameObject* GameObject::FindDeep(std::string_view childName) const {
    for (GameObject* c : children_) {
        if (c->name == childName && !c->destroyRequested_) return c;
        // Depth first: a match deep under the first child wins over the second child itself.
        if (GameObject* g = c->FindDeep(childName)) return g;
    }
    return nullptr;
}

std::string GameObject::Path() const {
    std::string p = name;
    for (GameObject* g = parent_; g; g = g->parent_) p = g->name + "/" + p;
    return p;
}

// Visits this object as well; the wrapper returns false so that the search does not stop early.
void GameObject::ForEachDescendant(const std::function<void(GameObject&)>& fn, bool includeInactive) {
    FindFirst(
        [&](GameObject& g) {
            fn(g);
            return false;
        },
        includeInactive);
}

bool GameObject::FindFirst(const std::function<bool(GameObject&)>& pred, bool includeInactive) {
    // An inactive object ends its branch, since everything below it is inactive as well.
    if (!includeInactive && !activeInHierarchy_) return false;
    if (pred(*this)) return true;
    // Copy: the callback may add or remove children.
    auto kids = children_;
    for (GameObject* c : kids)
        if (c->FindFirst(pred, includeInactive)) return true;
    return false;
}

}  // namespace sky
