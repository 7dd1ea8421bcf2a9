#include "platform/core/Object.h"

#include <vector>

namespace sky {
namespace {
struct Slot {
    Object* ptr = nullptr;
    uint32_t generation = 1;
};
struct Table {
    std::vector<Slot> slots;
    std::vector<uint32_t> freeList;
};
Table& TheTable() {
    static Table t;
    return t;
}
}  // namespace

Object::Object() {
    auto& t = TheTable();
    if (!t.freeList.empty()) {
        slot_ = t.freeList.back();
        t.freeList.pop_back();
    } else {
        slot_ = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back({});
    }
    t.slots[slot_].ptr = this;
    generation_ = t.slots[slot_].generation;
}

Object::~Object() {
    auto& t = TheTable();
    Slot& s = t.slots[slot_];
    s.ptr = nullptr;
    ++s.generation;
    if (s.generation == 0) s.generation = 1;  // 0 means "empty ref"
    t.freeList.push_back(slot_);
}

Object* Object::Resolve(uint32_t index, uint32_t generation) {
    auto& t = TheTable();
    if (index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[index];
    return s.generation == generation ? s.ptr : nullptr;
}

}  // namespace sky
