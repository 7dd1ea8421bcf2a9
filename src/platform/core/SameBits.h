#pragma once
#include <cstring>
#include <type_traits>

namespace sky {

// Bit for bit equality of plain values (floats included: -0 and +0 differ, a NaN equals
// itself), for skipping a write that would store exactly what is already there.
template <typename T>
bool SameBits(const T& a, const T& b) {
    static_assert(std::is_trivially_copyable_v<T>);
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace sky
