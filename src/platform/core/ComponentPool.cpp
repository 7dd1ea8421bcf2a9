#include "platform/core/ComponentPool.h"

#include <array>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace sky {
namespace {
constexpr std::size_t kGranule = 16;
constexpr std::size_t kClasses = 32;  // pooled up to 512 bytes; bigger ones go to the heap
constexpr std::size_t kSlabBytes = 64 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

struct SizeClass {
    FreeBlock* free = nullptr;
    char* cursor = nullptr;  // the unused tail of the newest slab
    char* end = nullptr;
};

struct Pools {
    std::mutex mutex;  // components are made on the main thread; the lock is uncontended
    std::array<SizeClass, kClasses> classes;
    std::vector<std::unique_ptr<char[]>> slabs;  // kept for the process: pooled blocks never return
};

Pools& ThePools() {
    static Pools* pools = new Pools;  // never destroyed: statics may free components late
    return *pools;
}

std::size_t ClassOf(std::size_t size) { return (size + kGranule - 1) / kGranule - 1; }

// Under AddressSanitizer every component is its own heap block again, so a component used
// after it was destroyed is still reported; a pool would hand its memory straight on.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif
}  // namespace

void* ComponentPool::Allocate(std::size_t size) {
    const std::size_t k = ClassOf(size);
    if (!kPooled || size == 0 || k >= kClasses) return ::operator new(size);
    Pools& p = ThePools();
    std::lock_guard<std::mutex> lock(p.mutex);
    SizeClass& c = p.classes[k];
    if (c.free) {
        FreeBlock* b = c.free;
        c.free = b->next;
        return b;
    }
    const std::size_t block = (k + 1) * kGranule;
    if (c.cursor == nullptr || c.cursor + block > c.end) {
        p.slabs.push_back(std::unique_ptr<char[]>(new char[kSlabBytes]));
        c.cursor = p.slabs.back().get();
        c.end = c.cursor + kSlabBytes;
    }
    void* out = c.cursor;
    c.cursor += block;
    return out;
}

void ComponentPool::Release(void* block, std::size_t size) noexcept {
    if (!block) return;
    const std::size_t k = ClassOf(size);
    if (!kPooled || size == 0 || k >= kClasses) {
        ::operator delete(block);
        return;
    }
    Pools& p = ThePools();
    std::lock_guard<std::mutex> lock(p.mutex);
    auto* b = static_cast<FreeBlock*>(block);
    b->next = p.classes[k].free;
    p.classes[k].free = b;
}

}  // namespace sky
