#pragma once
#include <atomic>
#include <cstdint>

namespace sky {

// A plain value that counts its changes, one count per Tag for the whole process: a system
// that mirrors thousands of such values learns in one comparison that none has changed.
template <class T, class Tag>
class CountedValue {
public:
    CountedValue() = default;
    CountedValue(T v) : value_(v) {}  // NOLINT: implicit on purpose, it stands in for a T.
    CountedValue(const CountedValue& o) : value_(o.value_) {}
    CountedValue& operator=(const CountedValue& o) { return *this = o.value_; }
    CountedValue& operator=(T v) {
        if (!(v == value_)) {
            value_ = v;
            changes_.fetch_add(1, std::memory_order_relaxed);
        }
        return *this;
    }
    operator T() const { return value_; }  // NOLINT
    T get() const { return value_; }

    // Grows whenever any value of this Tag changes.
    static uint64_t changes() { return changes_.load(std::memory_order_relaxed); }

private:
    T value_{};
    static inline std::atomic<uint64_t> changes_{0};
};

}  // namespace sky
