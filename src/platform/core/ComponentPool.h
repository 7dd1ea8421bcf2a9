#pragma once
#include <cstddef>

namespace sky {

// Storage of every component: slabs per size class, so components of one type sit next
// to each other instead of between their objects, transforms and vectors, and walking an
// update list stays in cache. Freed blocks are reused by the next component of the size.
// Sanitizer builds allocate each component on its own, so a use after free is still caught.
class ComponentPool {
public:
    static void* Allocate(std::size_t size);
    static void Release(void* block, std::size_t size) noexcept;
};

}  // namespace sky
