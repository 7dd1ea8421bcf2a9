#pragma once
#include <vector>

#include "platform/core/Object.h"

namespace sky {

class World;

// Components that others look up often keep themselves in a list of their type, so
// finding them costs a walk of that list instead of a search of the whole scene.
// A member joins in its Awake (JoinInstanceList) and leaves by dying.
template <class T>
class InstanceList {
public:
    // The live members of one world, in the order they joined.
    static std::vector<T*> Members(const World& world) {
        std::vector<T*> out;
        for (const Ref<T>& ref : members_)
            if (T* m = ref.Get(); m && &m->world() == &world) out.push_back(m);
        return out;
    }
    // The first live member of one world whose object is active, or null.
    static T* FirstActive(const World& world) {
        for (const Ref<T>& ref : members_)
            if (T* m = ref.Get(); m && &m->world() == &world && m->gameObject().activeInHierarchy()) return m;
        return nullptr;
    }

protected:
    void JoinInstanceList() {
        T* self = static_cast<T*>(this);
        std::erase_if(members_, [](const Ref<T>& r) { return !r.Get(); });
        for (const Ref<T>& ref : members_)
            if (ref.Get() == self) return;
        members_.push_back(Ref<T>(self));
    }

private:
    static inline std::vector<Ref<T>> members_;
};

}  // namespace sky
