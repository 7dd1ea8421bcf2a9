/*
 * Owns the game objects of one world and drives their life cycle. Step is the frame: clock, queued
 * Starts, fixed steps, Update, routines and delayed calls, tweens, LateUpdate, end-of-frame
 * routines, the destroy queue and last a requested scene load. Hooks may change the scene while it
 * is being walked, so many changes are first recorded as flags, blanked list entries or queue
 * items and applied at set points. Code that runs hooks over stored objects keeps them as Ref and
 * checks them again before use.
 */
#include "platform/core/World.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <string>

#include "platform/core/Log.h"

namespace sky {

// Hands out a new number per call, counted across the whole process; the atomic keeps numbers
// distinct between threads.
size_t detail::NewSystemSlot() {
    static std::atomic<size_t> next{0};
    return next++;
}
namespace {
World* g_current = nullptr;
}

World* World::Current() { return g_current; }

namespace {
uint64_t nextWorldSerial = 1;
}  // namespace

World::World(uint64_t seed) : random(seed), visualRandom(seed ^ 0x9E3779B97F4A7C15ull), routines_(*this) {
    serial_ = nextWorldSerial++;
    // Worlds nest: the newest becomes current, and its destructor puts the previous one back.
    previousCurrent_ = g_current;
    g_current = this;
}

World::~World() {
    routines_.StopAll();
    // Tear the scene down with its hooks, so OnDisable/OnDestroy see a live world.
    for (auto& r : roots_) r->dontDestroyOnLoad_ = false;
    // With the flags cleared above, persistent objects go too. Systems are cleared afterwards, so
    // they still exist while OnDisable and OnDestroy run.
    UnloadScene();
    while (!roots_.empty()) DestroyNow(roots_.back());
    systems_.clear();
    if (g_current == this) g_current = previousCurrent_;
}

// Runs one hook and logs whatever it throws, so a failing component doesn't stop the caller's
// loop. The component is read again after the hook for the message, so it must still be allocated
// then. Timing is taken only when the watchdog threshold is above zero.
template <class F>
void World::SafeCall(Component* c, const char* hook, F&& f) {
    try {
        if (hookWatchdogSeconds > 0) {
            const auto start = FrameTimings::Clock::now();
            f();
            ReportSlowHook(c, hook, FrameTimings::Clock::now() - start);
        } else {
            f();
        }
    } catch (const std::exception& e) {
        Log::Error(std::string(c->TypeName()) + ": исключение в " + hook + ": " + e.what());
    } catch (...) {
        Log::Error(std::string(c->TypeName()) + ": исключение в " + hook);
    }
}

void World::ReportSlowHook(const Component* c, const char* hook, FrameTimings::Clock::duration took) const {
    const double seconds = std::chrono::duration<double>(took).count();
    if (seconds <= hookWatchdogSeconds) return;
    // The component may have destroyed its own object in the hook; it is still allocated
    // until the end of the frame.
    Log::Warning("World: " + std::string(c->TypeName()) + " на " + c->gameObject().Path() + ": " + hook + " занял " +
                 std::to_string(seconds * 1000) + " мс (порог " + std::to_string(hookWatchdogSeconds * 1000) +
                 " мс)");
}

// ---------------------------------------------------------------- objects

GameObject* World::CreateObject(std::string name, GameObject* parent) {
    auto obj = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = obj.get();
    // The size before the push is the new object's index; ReleaseObject depends on this map to
    // find it without a search.
    objectIndex_[raw] = objects_.size();
    objects_.push_back(std::move(obj));
    if (parent) {
        raw->parent_ = parent;
        parent->children_.push_back(raw);
        // Under an inactive parent the object starts inactive, so components attached to it are
        // not woken.
        raw->activeInHierarchy_ = parent->activeInHierarchy_;
    } else {
        roots_.push_back(raw);
    }
    return raw;
}

GameObject* World::Instantiate(const Template& t, const Vec3& position, const Quat& rotation, GameObject* parent) {
    if (!t) {
        Log::Error("World: пустой шаблон объекта");
        return nullptr;
    }
    GameObject* root;
    {
        // The pose is set inside the scope, so components woken when construction ends see the
        // final position in Awake.
        ConstructionScope scope(*this);
        root = t(*this, parent);
        if (root) root->transform().SetPositionAndRotation(position, rotation);
    }
    return root;
}

GameObject* World::Instantiate(const Template& t, GameObject* parent) {
    if (!t) {
        Log::Error("World: пустой шаблон объекта");
        return nullptr;
    }
    ConstructionScope scope(*this);
    return t(*this, parent);
}

void World::Destroy(GameObject* obj, double delay) {
    if (!obj || obj->destroyRequested_) return;
    if (delay > 0) {
        // The object isn't flagged yet: searches still find it, and it can be destroyed earlier,
        // which leaves this Ref empty. At time 10 a delay of 2 falls due at 12.
        delayedDestroys_.push_back({Ref<GameObject>(obj), {}, time.time + delay});
        return;
    }
    // The flag hides the object from searches at once and blocks a second request; hooks and
    // freeing wait for ProcessDestroyQueue.
    obj->destroyRequested_ = true;
    destroyQueue_.push_back({Ref<GameObject>(obj), {}, 0});
}

void World::Destroy(Component* c) {
    if (!c || c->destroyed_) return;
    // Flagged now, removed later: dispatch skips the component from here on, while its memory
    // stays valid for code still running in it.
    c->destroyed_ = true;
    GameObject::NoteStructureChange();
    destroyQueue_.push_back({{}, Ref<Component>(c), 0});
}

void World::DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    // The flag goes on the root because UnloadScene looks at roots only.
    obj->root()->dontDestroyOnLoad_ = true;
}

// Removes in constant time by moving the last object into the gap. Releasing index 1 of 5 moves
// the object from index 4 to 1 and corrects its map entry.
void World::ReleaseObject(GameObject* obj) {
    auto it = objectIndex_.find(obj);
    if (it == objectIndex_.end()) return;
    size_t i = it->second;
    objectIndex_.erase(it);
    std::unique_ptr<GameObject> owned = std::move(objects_[i]);
    if (i + 1 != objects_.size()) {
        objects_[i] = std::move(objects_.back());
        objectIndex_[objects_[i].get()] = i;
    }
    objects_.pop_back();
    // Freed last, once objects_ and objectIndex_ agree again, so code run by the destructor finds
    // them consistent.
    owned.reset();
}

void World::OnReparented(GameObject* obj, GameObject* oldParent) {
    // An object without an old parent was in roots_. The cost is linear in the number of roots.
    if (!oldParent) roots_.erase(std::remove(roots_.begin(), roots_.end(), obj), roots_.end());
    if (!obj->parent_) {
        roots_.push_back(obj);
    } else {
        obj->dontDestroyOnLoad_ = false;
    }
}

// ---------------------------------------------------------------- searches

bool World::ForEachObjectUntil(const std::function<bool(GameObject&)>& fn, bool includeInactive) const {
    // Walks a copy, since the visitor may add, remove or reparent roots.
    auto roots = roots_;
    for (GameObject* r : roots)
        if (r->FindFirst([&](GameObject& g) { return !g.destroyRequested_ && fn(g); }, includeInactive)) return true;
    return false;
}

void World::ForEachObject(const std::function<void(GameObject&)>& fn, bool includeInactive) const {
    ForEachObjectUntil(
        [&](GameObject& g) {
            fn(g);
            return false;
        },
        includeInactive);
}

GameObject* World::Find(std::string_view path, bool includeInactive) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    auto slash = path.find('/');
    // "/A/B/C" gives first "A" and rest "B/C"; without a slash the whole path is the first name
    // and rest is empty.
    std::string_view first = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (GameObject* r : roots_) {
        if (r->name != first || r->destroyRequested_) continue;
        // Several roots may share a name, so when the rest isn't found under one the loop tries
        // the next.
        GameObject* g = rest.empty() ? r : r->Find(rest);
        if (g && (includeInactive || g->activeInHierarchy())) return g;
    }
    return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    // The assignment yields a non-null pointer, which counts as true and ends the search at the
    // first match.
    ForEachObjectUntil([&](GameObject& g) { return g.tag == tag && (found = &g); }, false);
    return found;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    ForEachObject(
        [&](GameObject& g) {
            if (g.tag == tag) out.push_back(&g);
        },
        false);
    return out;
}

// ---------------------------------------------------------------- life cycle

void World::OnComponentAttached(Component* c) {
    // During construction components queue up, so Awake runs after the whole object has been
    // built.
    if (constructionDepth_ > 0) {
        pendingWake_.push_back(Ref<Component>(c));
        return;
    }
    if (c->owner_->activeInHierarchy()) Wake(c);
}

void World::EndConstruction() {
    // Scopes nest, and only the outermost one wakes the queue.
    if (--constructionDepth_ > 0) return;
    // Moved out first, because an Awake may construct more objects and fill pendingWake_ again.
    auto pending = std::move(pendingWake_);
    pendingWake_.clear();
    for (auto& r : pending) {
        Component* c = r.Get();
        // Tested again per component, since an earlier Awake may have destroyed or deactivated it.
        // A component queued twice does no harm: Wake skips what is already done.
        if (c && !c->destroyed_ && c->owner_->activeInHierarchy()) Wake(c);
    }
}

// Can be called repeatedly: awoken_ limits Awake to one run and enabledState_ stops a second
// OnEnable. Awake runs for a disabled component too.
void World::Wake(Component* c) {
    if (!c->awoken_) {
        c->awoken_ = true;
        SafeCall(c, "Awake", [&] { c->Awake(); });
    }
    // Checked after Awake, which may itself have disabled, destroyed, deactivated or already
    // enabled the component.
    if (c->enabled_ && !c->destroyed_ && !c->enabledState_ && c->owner_->activeInHierarchy()) DoEnable(c);
}

void World::DoEnable(Component* c) {
    // Set before OnEnable, so a nested enable from the hook does nothing and a nested disable is
    // properly undone.
    c->enabledState_ = true;
    for (int i = 0; i < 3; ++i) {
        // Bits and lists share their index: 0 Update, 1 LateUpdate, 2 FixedUpdate. A mask of 5
        // enters lists 0 and 2.
        if (c->type_ && (c->type_->hookMask & (1u << i))) {
            c->listIndex_[i] = static_cast<int>(lists_[i].size());
            lists_[i].push_back({c, c->type_});
        }
    }
    // startQueued_ prevents a second entry when the component is switched off and on before its
    // Start.
    if (!c->started_ && !c->startQueued_) {
        c->startQueued_ = true;
        startQueue_.push_back(Ref<Component>(c));
    }
    SafeCall(c, "OnEnable", [&] { c->OnEnable(); });
}

void World::DoDisable(Component* c) {
    c->enabledState_ = false;
    for (int i = 0; i < 3; ++i) {
        if (c->listIndex_[i] >= 0) {
            // Blanked rather than erased, because a hook may get here while RunList walks this
            // list; CompactLists closes the gaps later.
            lists_[i][c->listIndex_[i]] = {};
            c->listIndex_[i] = -1;
            listsDirty_ = true;
        }
    }
    SafeCall(c, "OnDisable", [&] { c->OnDisable(); });
}

void World::SetComponentEnabled(Component* c, bool enabled) {
    // On an inactive object no hook runs now; Wake reads enabled_ when the object becomes active.
    if (!c->owner_->activeInHierarchy()) return;
    if (enabled) {
        if (constructionDepth_ > 0) return;  // woken when construction ends
        Wake(c);
    } else if (c->enabledState_) {
        DoDisable(c);
    }
}

void World::OnActiveChanged(const std::vector<GameObject*>& changed) {
    // Kept as Refs, since hooks run below may destroy objects further down the list.
    std::vector<Ref<GameObject>> objs(changed.begin(), changed.end());
    for (auto& r : objs) {
        GameObject* g = r.Get();
        if (!g || g->destroyRequested_) continue;
        // Goes by the current state, not by the change that led here, as an earlier hook may have
        // switched the object back.
        if (g->activeInHierarchy()) {
            if (constructionDepth_ > 0) {
                for (auto& c : g->components_) pendingWake_.push_back(Ref<Component>(c.get()));
                continue;
            }
            // Indexed, with the size read each round, because Awake or OnEnable may add components
            // to this object.
            for (size_t i = 0; i < g->components_.size(); ++i) {
                Component* c = g->components_[i].get();
                if (!c->destroyed_ && g->activeInHierarchy()) Wake(c);
            }
        } else {
            for (size_t i = 0; i < g->components_.size(); ++i) {
                Component* c = g->components_[i].get();
                if (c->enabledState_) DoDisable(c);
                // Deactivating an object ends its routines; disabling a component does not.
                routines_.StopOwnedBy(c);
            }
        }
    }
}

void World::RunStarts() {
    if (startQueue_.empty()) return;
    // Takes the queue whole, so components enabled by a Start get theirs in the next frame.
    auto queue = std::move(startQueue_);
    startQueue_.clear();
    for (auto& r : queue) {
        Component* c = r.Get();
        if (!c) continue;
        // Cleared even if the component is then skipped, so DoEnable can queue it again when it is
        // re-enabled.
        c->startQueued_ = false;
        if (c->started_ || c->destroyed_ || !c->enabledState_) continue;
        c->started_ = true;
        SafeCall(c, "Start", [&] { c->Start(); });
    }
}

void World::RunList(int which) {
    // Hot loop: each run of consecutive entries of one class goes to that class's runner,
    // which calls the hook directly. A hook that throws costs only its component's frame.
    const auto& list = lists_[which];
    const size_t n = list.size();  // components listed during the loop wait for their Start
    if (hookWatchdogSeconds > 0) {
        RunListWatched(which, n);
        return;
    }
    size_t i = 0;
    while (i < n) {
        const ListedHook& entry = list[i];
        if (!entry.component) {
            ++i;
            continue;
        }
        // The runner returns the index to continue from. The entry isn't used after the call,
        // because a hook can grow the list and move its entries.
        i = entry.type->runners[which](list, i, n);
    }
}

// The watchdog's variant: one timed virtual call per component, so a slow hook is named.
void World::RunListWatched(int which, size_t n) {
    const auto& list = lists_[which];
    const char* hook = which == 0 ? "Update" : which == 1 ? "LateUpdate" : "FixedUpdate";
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i].component;
        // A component enabled after RunStarts is listed already but gets no updates until its
        // Start has run.
        if (!c || !c->started_) continue;
        try {
            const auto start = FrameTimings::Clock::now();
            if (which == 0) c->Update();
            else if (which == 1) c->LateUpdate();
            else c->FixedUpdate();
            ReportSlowHook(c, hook, FrameTimings::Clock::now() - start);
        } catch (const std::exception& e) {
            Log::Error(std::string(c->TypeName()) + ": исключение в обновлении: " + e.what());
        } catch (...) {
            Log::Error(std::string(c->TypeName()) + ": исключение в обновлении");
        }
    }
}

void World::TakeMovedTransforms(std::vector<Transform*>& out) {
    out.clear();
    for (const Ref<Transform>& r : movedTransforms_) {
        if (Transform* t = r.Get()) {
            // Cleared on taking, so the transform's next change lists it again. Transforms that
            // died meanwhile are dropped.
            t->movedListed_ = false;
            out.push_back(t);
        }
    }
    movedTransforms_.clear();
}

// Closes the gaps left by DoDisable, keeping the order. Must not run during a walk over the lists,
// as indices shift: A, blank, B becomes A, B, and B's listIndex_ goes from 2 to 1.
void World::CompactLists() {
    if (!listsDirty_) return;
    listsDirty_ = false;
    for (int k = 0; k < 3; ++k) {
        auto& list = lists_[k];
        size_t w = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            if (!list[i].component) continue;
            list[i].component->listIndex_[k] = static_cast<int>(w);
            list[w++] = list[i];
        }
        list.resize(w);
    }
}

void World::Dispatch(GameObject& target, const std::function<void(Component&)>& fn) {
    // Inactive objects and those awaiting destruction receive no events.
    if (!target.activeInHierarchy() || target.destroyRequested_) return;
    for (size_t i = 0; i < target.components_.size(); ++i) {
        Component* c = target.components_[i].get();
        if (c->enabledState_ && !c->destroyed_) fn(*c);
        // The hook may have deactivated the object; its remaining components then miss this event.
        if (!target.activeInHierarchy()) break;
    }
}

void World::SendTriggerEnter(GameObject& t, Collider& o) {
    Dispatch(t, [&](Component& c) { SafeCall(&c, "OnTriggerEnter", [&] { c.OnTriggerEnter(o); }); });
}
void World::SendTriggerStay(GameObject& t, Collider& o) {
    Dispatch(t, [&](Component& c) { SafeCall(&c, "OnTriggerStay", [&] { c.OnTriggerStay(o); }); });
}
void World::SendTriggerExit(GameObject& t, Collider& o) {
    Dispatch(t, [&](Component& c) { SafeCall(&c, "OnTriggerExit", [&] { c.OnTriggerExit(o); }); });
}
void World::SendCollisionEnter(GameObject& t, const Collision& col) {
    Dispatch(t, [&](Component& c) { SafeCall(&c, "OnCollisionEnter", [&] { c.OnCollisionEnter(col); }); });
}

void World::SendApplicationPause(bool paused) {
    ForEachObject([&](GameObject& g) {
        Dispatch(g, [&](Component& c) { SafeCall(&c, "OnApplicationPause", [&] { c.OnApplicationPause(paused); }); });
    });
    for (auto& s : systems_) s->OnPause(paused);
}

// ---------------------------------------------------------------- destruction

void World::DestroyComponentNow(Component* c) {
    // Disabling also blanks the list entries, so no raw pointer to the component stays in lists_.
    if (c->enabledState_) DoDisable(c);
    // A component that never had Awake gets no OnDestroy either.
    if (c->awoken_) SafeCall(c, "OnDestroy", [&] { c->OnDestroy(); });
    c->awoken_ = false;
    // Done after the hooks, so routines and delayed calls started in them are ended as well.
    routines_.StopOwnedBy(c);
    CancelInvokesOf(c);
    GameObject* g = c->owner_;
    auto it = std::find_if(g->components_.begin(), g->components_.end(),
                           [&](const std::unique_ptr<Component>& p) { return p.get() == c; });
    if (it != g->components_.end()) {
        // Takes ownership before erasing, so the destructor runs when the component has already
        // left the list.
        std::unique_ptr<Component> owned = std::move(*it);
        g->components_.erase(it);
    }
}

// Destroys a subtree in phases: flag and collect, disable everything, run OnDestroy, cancel
// routines and calls, unlink, free. The callback returns false so that the search visits the whole
// subtree, inactive objects included.
void World::DestroyNow(GameObject* obj) {
    Ref<GameObject> ref(obj);
    obj->destroyRequested_ = true;
    std::vector<Ref<GameObject>> subtree;
    obj->FindFirst(
        [&](GameObject& g) {
            g.destroyRequested_ = true;
            subtree.push_back(Ref<GameObject>(&g));
            return false;
        },
        true);
    // OnDisable runs across the subtree before the first OnDestroy, so these hooks still find the
    // neighbouring components undestroyed.
    for (auto& r : subtree)
        if (GameObject* g = r.Get())
            for (size_t i = 0; i < g->components_.size(); ++i)
                if (g->components_[i]->enabledState_) DoDisable(g->components_[i].get());
    for (auto& r : subtree) {
        GameObject* g = r.Get();
        if (!g) continue;
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            c->destroyed_ = true;
            GameObject::NoteStructureChange();
            if (c->awoken_) {
                // Cleared before the hook, so a nested destruction from inside it doesn't call
                // OnDestroy twice.
                c->awoken_ = false;
                SafeCall(c, "OnDestroy", [&] { c->OnDestroy(); });
            }
        }
    }
    for (auto& r : subtree) {
        GameObject* g = r.Get();
        if (!g) continue;
        for (auto& c : g->components_) {
            routines_.StopOwnedBy(c.get());
            CancelInvokesOf(c.get());
        }
    }
    // A hook may have led to the object being freed already; obj must not be touched then.
    if (!ref) return;
    // Detach the root of the subtree, then free children before parents.
    if (GameObject* p = obj->parent_) {
        p->children_.erase(std::remove(p->children_.begin(), p->children_.end(), obj), p->children_.end());
        obj->parent_ = nullptr;
    } else if (!bulkUnload_) {
        // Skipped during a bulk unload, where UnloadScene rebuilds roots_ itself.
        roots_.erase(std::remove(roots_.begin(), roots_.end(), obj), roots_.end());
    }
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        GameObject* g = it->Get();
        if (!g) continue;
        // Children that were moved out of the subtree during OnDestroy survive.
        ReleaseObject(g);
    }
}

void World::ProcessDestroyQueue() {
    for (size_t i = 0; i < delayedDestroys_.size();) {
        if (time.time + kTimeEpsilon >= delayedDestroys_[i].at) {
            // Due objects join destroyQueue_ and are destroyed in the loop below, in the same
            // frame. The index stays put after an erase, because the next entry slides into its
            // place.
            if (GameObject* g = delayedDestroys_[i].obj.Get()) Destroy(g);
            delayedDestroys_.erase(delayedDestroys_.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    // OnDestroy may destroy more; loop until settled.
    while (!destroyQueue_.empty()) {
        // Hooks push into the emptied member while this batch is walked; the outer loop then takes
        // what they added.
        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& d : queue) {
            // An entry whose target was freed by an earlier one, such as a child after its parent,
            // resolves to null and is skipped.
            if (GameObject* g = d.obj.Get()) DestroyNow(g);
            else if (Component* c = d.comp.Get()) DestroyComponentNow(c);
        }
    }
}

// ---------------------------------------------------------------- delayed calls

InvokeToken World::Invoke(std::function<void()> fn, double delay, Component* owner, double repeatRate, bool unscaled) {
    uint64_t id = ++nextInvokeId_;
    double now = unscaled ? time.unscaledTime : time.time;
    // Stores an absolute time on the chosen clock; a negative delay counts as zero. Calls on the
    // unscaled clock keep going while timeScale is 0.
    invokes_.push_back({id, Ref<Component>(owner), owner != nullptr, now + std::max(0.0, delay), repeatRate, unscaled,
                        std::move(fn)});
    return {id};
}

// Empties the function and leaves the entry for RunInvokes to erase, so cancelling from within a
// delayed call doesn't shift the entries being walked. The token becomes 0, an id that Invoke
// doesn't give out at the start of its count.
void World::CancelInvoke(InvokeToken& token) {
    for (auto& d : invokes_)
        if (d.id == token.id) d.fn = nullptr;
    token.id = 0;
}

void World::CancelInvokesOf(const Component* owner) {
    for (auto& d : invokes_)
        if (d.hasOwner && d.owner.Get() == owner) d.fn = nullptr;
}

bool World::IsInvoking(InvokeToken token) const {
    // A one-shot call no longer counts while it runs, because its function is emptied first; a
    // repeating one still does.
    for (auto& d : invokes_)
        if (d.id == token.id && d.fn) return true;
    return false;
}

void World::RunInvokes() {
    size_t count = invokes_.size();  // calls scheduled now wait for a later frame
    for (size_t i = 0; i < count && i < invokes_.size(); ++i) {
        DelayedCall& d = invokes_[i];
        if (!d.fn) continue;
        // The owner died without the call being cancelled; drop it instead of running it.
        if (d.hasOwner && !d.owner) {
            d.fn = nullptr;
            continue;
        }
        double now = d.unscaled ? time.unscaledTime : time.time;
        if (now + kTimeEpsilon < d.fireAt) continue;
        auto fn = d.fn;  // the call may schedule more and move the vector
        // Advances from the due time, not from now, so lateness doesn't add up. Due at 1.0 with
        // repeat 0.5 and run at 1.8, it is next due at 1.5 and catches up in the following frame,
        // one firing per frame.
        if (invokes_[i].repeat > 0) invokes_[i].fireAt += invokes_[i].repeat;
        else invokes_[i].fn = nullptr;
        try {
            fn();
        } catch (const std::exception& e) {
            Log::Error(std::string("World: исключение в отложенном вызове: ") + e.what());
        }
    }
    invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](const DelayedCall& d) { return !d.fn; }),
                   invokes_.end());
}

// ---------------------------------------------------------------- scenes

void World::UnloadScene() {
    // Systems hear of the unload while the old objects still exist.
    for (auto& s : systems_) s->OnSceneUnloading();
    // Roots are dropped from the list in one pass afterwards, not one by one.
    std::vector<Ref<GameObject>> roots(roots_.begin(), roots_.end());
    // Tells DestroyNow to leave roots_ alone; the list is rebuilt below from survivors that still
    // have no parent.
    bulkUnload_ = true;
    for (auto& r : roots)
        if (GameObject* g = r.Get(); g && !g->dontDestroyOnLoad_ && !g->parent_) DestroyNow(g);
    bulkUnload_ = false;
    roots_.clear();
    for (auto& r : roots)
        if (GameObject* g = r.Get(); g && !g->parent_) roots_.push_back(g);
    // Drops requests whose targets the unload has freed; those for surviving objects stay queued.
    destroyQueue_.erase(std::remove_if(destroyQueue_.begin(), destroyQueue_.end(),
                                       [](const PendingDestroy& d) { return !d.obj && !d.comp; }),
                        destroyQueue_.end());
}

void World::LoadScene(const SceneBuilder& builder, std::string name) {
    SceneBuilder keep = builder;  // the caller's may live in pendingBuilder_
    // Runs before the name changes, so hooks of the old scene still see its own name.
    UnloadScene();
    sceneName_ = std::move(name);
    lastBuilder_ = keep;
    time.timeSinceLevelLoad = 0;
    ++sceneLoads_;
    {
        // The whole scene is built in one scope: no Awake runs until the builder returns, and
        // systems are told after that. An empty builder adds no objects.
        ConstructionScope scope(*this);
        if (keep) keep(*this);
    }
    for (auto& s : systems_) s->OnSceneLoaded();
}

// Only records the request; Step carries it out at the end of the frame. A second request in the
// same frame replaces the first.
void World::RequestSceneLoad(SceneBuilder builder, std::string name) {
    pendingBuilder_ = std::move(builder);
    pendingName_ = std::move(name);
    sceneLoadPending_ = true;
}

void World::RequestReloadScene() { RequestSceneLoad(lastBuilder_, sceneName_); }

// ---------------------------------------------------------------- the frame

void World::Step(double unscaledDt) {
    if (unscaledDt < 0) unscaledDt = 0;
    time.frameCount++;
    time.unscaledDeltaTime = unscaledDt;
    // A negative timeScale counts as 0, so scaled time can stop but not run backwards.
    time.deltaTime = unscaledDt * std::max(0.0, time.timeScale);
    time.time += time.deltaTime;
    time.unscaledTime += unscaledDt;
    time.realtimeSinceStartup += unscaledDt;
    time.timeSinceLevelLoad += time.deltaTime;

    // The frame before this one closes here, with the drawing the app added after its step.
    frameTimings.EndFrame();
    using Clock = FrameTimings::Clock;
    Clock::time_point mark = Clock::now();
    // Adds the time since the last mark to a pass and moves the mark.
    auto lap = [&](FramePass pass) {
        const Clock::time_point now = Clock::now();
        frameTimings.Add(pass, now - mark);
        mark = now;
    };
    for (auto& s : systems_) {
        s->OnFrameStart();
        lap(s->frameStartPass());
    }
    // Before the fixed steps, so Start precedes the first FixedUpdate as well as the first Update.
    RunStarts();
    lap(FramePass::Update);

    // Scaled time is saved up and spent in fixed portions: 0.05 s at a step of 0.02 gives two
    // steps and leaves 0.01 for the next frame.
    fixedAccumulator_ += time.deltaTime;
    int steps = 0;
    while (time.fixedDeltaTime > 0 && fixedAccumulator_ + kTimeEpsilon >= time.fixedDeltaTime) {
        // With a step of 0.02 and a limit of 8, a frame of 1 s simulates 0.16 s and drops the
        // other 0.84.
        if (steps >= time.maxStepsPerFrame) {
            fixedAccumulator_ = 0;  // too far behind: drop the rest rather than spiral
            break;
        }
        fixedAccumulator_ -= time.fixedDeltaTime;
        time.fixedTime += time.fixedDeltaTime;
        time.inFixedStep = true;
        // Within a step FixedUpdate comes first, then the systems, then routines waiting for the
        // step, which therefore see the systems' results.
        RunList(2);
        lap(FramePass::FixedSteps);
        for (auto& s : systems_) s->OnFixedStep(time.fixedDeltaTime);
        lap(FramePass::Physics);
        routines_.RunFixedStage();
        lap(FramePass::FixedSteps);
        time.inFixedStep = false;
        ++steps;
    }
    // The tolerance in the loop test can let a step start slightly early and leave a tiny negative
    // rest.
    if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;

    RunList(0);
    for (auto& s : systems_) s->OnAfterUpdate();
    lap(FramePass::Update);
    routines_.RunFrameStage();
    RunInvokes();
    lap(FramePass::Routines);
    for (auto& s : systems_) s->OnTweenStage();
    lap(FramePass::Tweens);
    RunList(1);
    lap(FramePass::LateUpdate);
    routines_.RunEndOfFrame();
    lap(FramePass::Routines);
    // Destruction comes after every hook list has been walked, and compaction after destruction,
    // which blanks further entries.
    ProcessDestroyQueue();
    CompactLists();
    if (sceneLoadPending_) {
        // Cleared before loading, so a hook of the new scene can request another load; that one
        // runs at the end of the next frame.
        sceneLoadPending_ = false;
        SceneBuilder b = std::move(pendingBuilder_);
        LoadScene(b, pendingName_);
    }
    for (auto& s : systems_) s->OnFrameEnd();
}

}  // namespace sky
