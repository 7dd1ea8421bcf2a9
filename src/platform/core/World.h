#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/FrameTimings.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Time.h"
#include "platform/core/WorldSystem.h"

namespace sky {

class World;
using SceneBuilder = std::function<void(World&)>;
// An object template: builds a subtree under parent (may be null) and returns its root.
using Template = std::function<GameObject*(World&, GameObject* parent)>;

namespace detail {
// A dense number per system type, handed out on first use: the systems are looked up
// many times a frame, and an index costs nothing where hashing the type's name did.
size_t NewSystemSlot();
template <class T>
size_t SystemSlot() {
    static const size_t slot = NewSystemSlot();
    return slot;
}
}  // namespace detail

// One running game: the scene's objects, the frame driver, time, randomness,
// routines, delayed calls and the engine systems.
class World {
public:
    explicit World(uint64_t seed = 12345);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world most recently created and still alive (there is one per process in the app).
    static World* Current();

    Time time;
    Random random;
    // Randomness of what is only seen (particles): seeded with the world, but apart, so
    // how many sparks a frame draws never changes what the game's own draws come out as.
    Random visualRandom;
    // The cost of each pass of the frame, for the inspector and the dump.
    FrameTimings frameTimings;
    // A component hook that runs longer than this many seconds is named in the log;
    // 0 turns the watch off (each hook then costs no clock reads).
    double hookWatchdogSeconds = 0;

    // ---- objects
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    GameObject* Instantiate(const Template& t, const Vec3& position, const Quat& rotation,
                            GameObject* parent = nullptr);
    GameObject* Instantiate(const Template& t, GameObject* parent = nullptr);
    // Deferred to the end of the frame (or after delay scaled seconds); twice is harmless.
    void Destroy(GameObject* obj, double delay = 0);
    void Destroy(Component* c);
    void DontDestroyOnLoad(GameObject* obj);

    // ---- searches (stable hierarchy order: roots in creation order, depth first)
    const std::vector<GameObject*>& roots() const { return roots_; }
    GameObject* Find(std::string_view path, bool includeInactive = false) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    void ForEachObject(const std::function<void(GameObject&)>& fn, bool includeInactive = false) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        ForEachObjectUntil([&](GameObject& g) { return (found = g.GetComponent<T>()) != nullptr; }, includeInactive);
        return found;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        ForEachObject(
            [&](GameObject& g) {
                for (auto* c : g.GetComponents<T>()) out.push_back(c);
            },
            includeInactive);
        return out;
    }
    size_t ObjectCount() const { return objects_.size(); }
    // True while a scene unload (or the world's teardown) destroys the scene's objects:
    // OnDestroy hooks then know the whole scene is going, not just their object.
    bool isUnloadingScene() const { return bulkUnload_; }

    // ---- scenes
    // Unloads every object not kept across loads (OnDestroy runs), then builds the scene.
    void LoadScene(const SceneBuilder& builder, std::string name = "Main");
    // The same at the end of the current frame.
    void RequestSceneLoad(SceneBuilder builder, std::string name = "Main");
    void RequestReloadScene();
    const std::string& sceneName() const { return sceneName_; }
    int64_t sceneLoadCount() const { return sceneLoads_; }
    // Unique to this world within the process: state kept in statics can tell a world
    // that has gone from the current one, even one built at the same address.
    uint64_t serial() const { return serial_; }

    // ---- the frame
    void Step(double unscaledDt);
    void SendApplicationPause(bool paused);
    // Builds inside a scope defer Awake/OnEnable until the outermost scope ends,
    // so a subtree is complete before any of its components wakes.
    class ConstructionScope {
    public:
        explicit ConstructionScope(World& w) : w_(w) { ++w_.constructionDepth_; }
        ~ConstructionScope() { w_.EndConstruction(); }
        ConstructionScope(const ConstructionScope&) = delete;
        ConstructionScope& operator=(const ConstructionScope&) = delete;

    private:
        World& w_;
    };

    // ---- messages from physics
    void SendTriggerEnter(GameObject& target, Collider& other);
    void SendTriggerStay(GameObject& target, Collider& other);
    void SendTriggerExit(GameObject& target, Collider& other);
    void SendCollisionEnter(GameObject& target, const Collision& c);

    // ---- routines and delayed calls
    RoutineScheduler& routines() { return routines_; }
    RoutineHandle StartRoutine(Routine r, Component* owner = nullptr) { return routines_.Start(std::move(r), owner); }
    InvokeToken Invoke(std::function<void()> fn, double delay, Component* owner = nullptr, double repeatRate = -1,
                       bool unscaled = false);
    void CancelInvoke(InvokeToken& token);
    void CancelInvokesOf(const Component* owner);
    bool IsInvoking(InvokeToken token) const;

    // ---- engine systems
    template <class T, class... Args>
    T& AddSystem(Args&&... args) {
        auto s = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *s;
        s->world = this;
        const size_t slot = detail::SystemSlot<T>();
        if (slot >= systemsBySlot_.size()) systemsBySlot_.resize(slot + 1, nullptr);
        systemsBySlot_[slot] = s.get();
        systems_.push_back(std::move(s));
        return ref;
    }
    template <class T>
    T* GetSystem() const {
        const size_t slot = detail::SystemSlot<T>();
        return slot < systemsBySlot_.size() ? static_cast<T*>(systemsBySlot_[slot]) : nullptr;
    }

    // Internal, used by GameObject and Component.
    void OnComponentAttached(Component* c);
    void OnActiveChanged(const std::vector<GameObject*>& changed);
    void SetComponentEnabled(Component* c, bool enabled);
    void OnReparented(GameObject* obj, GameObject* oldParent);
    void ReleaseObject(GameObject* obj);
    // Watched transforms that changed since the last take (see Transform::AddWatcher).
    void NoteMovedTransform(Transform& t) { movedTransforms_.push_back(Ref<Transform>(&t)); }
    // Fills out with the live ones and starts a fresh list.
    void TakeMovedTransforms(std::vector<Transform*>& out);
    int64_t updateListSize() const { return static_cast<int64_t>(lists_[0].size()); }

private:
    void EndConstruction();
    void Wake(Component* c);
    void DoEnable(Component* c);
    void DoDisable(Component* c);
    void RunStarts();
    void RunList(int which);
    void RunListWatched(int which, size_t count);
    void CompactLists();
    void RunInvokes();
    void ProcessDestroyQueue();
    void DestroyNow(GameObject* obj);
    void DestroyComponentNow(Component* c);
    void UnloadScene();
    bool ForEachObjectUntil(const std::function<bool(GameObject&)>& fn, bool includeInactive) const;
    template <class F>
    void SafeCall(Component* c, const char* hook, F&& f);
    void ReportSlowHook(const Component* c, const char* hook, FrameTimings::Clock::duration took) const;
    void Dispatch(GameObject& target, const std::function<void(Component&)>& fn);

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::unordered_map<const GameObject*, size_t> objectIndex_;
    std::vector<GameObject*> roots_;
    int constructionDepth_ = 0;
    bool bulkUnload_ = false;
    std::vector<Ref<Component>> pendingWake_;
    std::vector<Ref<Component>> startQueue_;
    ListedHooks lists_[3];
    std::vector<Ref<Transform>> movedTransforms_;  // update, late update, fixed update
    bool listsDirty_ = false;

    struct PendingDestroy {
        Ref<GameObject> obj;
        Ref<Component> comp;
        double at = 0;
    };
    std::vector<PendingDestroy> destroyQueue_;
    std::vector<PendingDestroy> delayedDestroys_;

    struct DelayedCall {
        uint64_t id;
        Ref<Component> owner;
        bool hasOwner;
        double fireAt;
        double repeat;
        bool unscaled;
        std::function<void()> fn;
    };
    std::vector<DelayedCall> invokes_;
    uint64_t nextInvokeId_ = 0;

    RoutineScheduler routines_;
    std::vector<std::unique_ptr<WorldSystem>> systems_;
    std::vector<WorldSystem*> systemsBySlot_;  // by detail::SystemSlot

    std::string sceneName_;
    SceneBuilder lastBuilder_;
    SceneBuilder pendingBuilder_;
    std::string pendingName_;
    bool sceneLoadPending_ = false;
    int64_t sceneLoads_ = 0;
    uint64_t serial_ = 0;
    double fixedAccumulator_ = 0;
    World* previousCurrent_ = nullptr;
};

}  // namespace sky
