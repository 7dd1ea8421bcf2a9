/*
 * Keeps the slot table behind Ref. The constructor reuses a freed slot or appends one; the
 * destructor empties the slot and advances its generation, so refs to the old object stop matching
 * even once the slot is reused.
 */
#include "platform/core/Object.h"

#include <vector>

namespace sky {
namespace {
struct Table {
    std::vector<Object::HandleSlot> slots;
    std::vector<uint32_t> freeList;
};
Table& TheTable() {
    // Never destroyed: objects that die during exit still find their slots.
    static Table& t = *new Table;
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
        // Growing may move the vector's storage, so Resolve's pointer and count are refreshed
        // here.
        handles_ = t.slots.data();
        handleCount_ = static_cast<uint32_t>(t.slots.size());
    }
    t.slots[slot_].ptr = this;
    generation_ = t.slots[slot_].generation;
}

Object::~Object() {
    auto& t = TheTable();
    Object::HandleSlot& s = t.slots[slot_];
    s.ptr = nullptr;
    ++s.generation;
    if (s.generation == 0) s.generation = 1;  // 0 means "empty ref"
    t.freeList.push_back(slot_);
}

}  // namespace sky
