#pragma once
#include <cstdint>
#include <type_traits>

namespace sky {

// Base of everything a Ref can point at (game objects and components). Each live
// object holds one slot of a process-wide table; the slot's generation changes when
// the object dies, so every Ref to it reads empty from then on.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint32_t HandleIndex() const { return slot_; }
    uint32_t HandleGeneration() const { return generation_; }

    // Looks a slot up; null once the object has died. Inline: every Ref::Get comes here.
    static Object* Resolve(uint32_t index, uint32_t generation) {
        if (index >= handleCount_) return nullptr;
        const HandleSlot& s = handles_[index];
        return s.generation == generation ? s.ptr : nullptr;
    }

    struct HandleSlot {
        Object* ptr = nullptr;
        uint32_t generation = 1;
    };

private:
    // The table's storage, republished whenever it grows (constant-initialised, so
    // valid before any static object is made).
    static inline const HandleSlot* handles_ = nullptr;
    static inline uint32_t handleCount_ = 0;

    uint32_t slot_;
    uint32_t generation_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) {  // NOLINT: implicit on purpose, refs are made from raw pointers everywhere.
        if (p) {
            const Object* o = p;
            index_ = o->HandleIndex();
            generation_ = o->HandleGeneration();
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const {
        if (generation_ == 0) return nullptr;
        return static_cast<T*>(Object::Resolve(index_, generation_));
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() { generation_ = 0; }

private:
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace sky
