#pragma once
#include "platform/core/Compat.h"  // <coroutine>, or its web stand-in
#include <cstdint>
#include <functional>
#include <utility>

namespace sky {

class RoutineScheduler;
struct RoutineState;

struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

// A timed routine: a C++20 coroutine driven by the world between frames.
// Write routines as member functions or free functions taking values; never
// start a temporary capturing lambda as a routine (its captures die first).
class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    Handle Release() { return std::exchange(handle_, {}); }
    bool valid() const { return static_cast<bool>(handle_); }

    // co_await SomeRoutine(): runs it as a child of the same owner and waits for it.
    struct ChildAwaiter;
    ChildAwaiter operator co_await() &&;

private:
    Handle handle_;
};

struct Routine::ChildAwaiter {
    Routine child;
    bool await_ready() const noexcept { return !child.valid(); }
    bool await_suspend(Handle h);
    void await_resume() const noexcept {}
};
inline Routine::ChildAwaiter Routine::operator co_await() && { return ChildAwaiter{std::move(*this)}; }

enum class WaitKind { None, NextFrame, EndOfFrame, ScaledSeconds, RealSeconds, Until, ForRoutine, FixedStep };

struct WaitRequest {
    WaitKind kind = WaitKind::None;
    double seconds = 0;
    std::function<bool()> predicate;
    RoutineHandle target;
};

namespace detail {
void SetWait(Routine::Handle h, WaitRequest request);
}

struct BasicAwaiter {
    WaitRequest request;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { detail::SetWait(h, std::move(request)); }
    void await_resume() const noexcept {}
};

// Scaled seconds: frozen while the time scale is 0. Resumes on the first frame at or past the target.
inline BasicAwaiter WaitSeconds(double s) { return {{WaitKind::ScaledSeconds, s, {}, {}}}; }
inline BasicAwaiter WaitRealSeconds(double s) { return {{WaitKind::RealSeconds, s, {}, {}}}; }
inline BasicAwaiter NextFrame() { return {{WaitKind::NextFrame, 0, {}, {}}}; }
inline BasicAwaiter EndOfFrame() { return {{WaitKind::EndOfFrame, 0, {}, {}}}; }
inline BasicAwaiter WaitFixedStep() { return {{WaitKind::FixedStep, 0, {}, {}}}; }
inline BasicAwaiter WaitUntil(std::function<bool()> pred) { return {{WaitKind::Until, 0, std::move(pred), {}}}; }
inline BasicAwaiter WaitWhile(std::function<bool()> pred) {
    return WaitUntil([p = std::move(pred)] { return !p(); });
}
inline BasicAwaiter WaitFor(RoutineHandle h) { return {{WaitKind::ForRoutine, 0, {}, h}}; }

}  // namespace sky
