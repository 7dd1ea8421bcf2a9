#pragma once
#include <cstddef>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/WorldSystem.h"

namespace sky {

class World;
class MeshRenderer;
class Light;
class Camera;
class TextLabel3D;
class ParticleSystem;

// The active-and-enabled render components of one world, kept up to date by their
// OnEnable/OnDisable, so the renderer never searches the scene.
class RenderRegistry : public WorldSystem {
public:
    // Null when the world has no render systems installed.
    static RenderRegistry* Of(const World& world);

    template <class T>
    class List {
    public:
        const std::vector<Ref<T>>& items() const { return items_; }
        size_t size() const { return items_.size(); }
        void Add(T* c) {
            if (c->renderSlot_ >= 0) return;
            c->renderSlot_ = static_cast<int>(items_.size());
            items_.push_back(Ref<T>(c));
        }
        void Remove(T* c) {
            int slot = c->renderSlot_;
            if (slot < 0 || slot >= static_cast<int>(items_.size())) return;
            c->renderSlot_ = -1;
            items_[slot] = items_.back();
            items_.pop_back();
            if (slot < static_cast<int>(items_.size()))
                if (T* moved = items_[slot].Get()) moved->renderSlot_ = slot;
        }

    private:
        std::vector<Ref<T>> items_;
    };

    List<MeshRenderer> renderers;
    List<Light> lights;
    List<Camera> cameras;
    List<TextLabel3D> labels;
    List<ParticleSystem> particles;
};

}  // namespace sky
