#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace sky {

struct EventToken {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

// A multicast callback. Invoke walks a snapshot, so a handler may unsubscribe
// itself or others; a handler removed during the walk is not called afterwards.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    EventToken Subscribe(Handler h) {
        EventToken t{++nextId_};
        handlers_.push_back({t.id, std::make_shared<Slot>(Slot{std::move(h), true})});
        return t;
    }
    EventToken operator+=(Handler h) { return Subscribe(std::move(h)); }

    bool Unsubscribe(EventToken& t) {
        for (auto it = handlers_.begin(); it != handlers_.end(); ++it) {
            if (it->id == t.id) {
                // Marked, not destroyed: a handler that unsubscribes itself is still running,
                // and its captures (often the very token) must live until it returns. A
                // snapshot in flight holds the slot and sees it as gone.
                it->slot->alive = false;
                handlers_.erase(it);
                t.id = 0;
                return true;
            }
        }
        return false;
    }

    void Invoke(Args... args) const {
        auto snapshot = handlers_;
        for (auto& e : snapshot) {
            if (e.slot->alive && e.slot->fn) e.slot->fn(args...);
        }
    }
    void operator()(Args... args) const { Invoke(args...); }

    void Clear() {
        for (auto& e : handlers_) e.slot->alive = false;
        handlers_.clear();
    }
    size_t Count() const { return handlers_.size(); }

private:
    struct Slot {
        Handler fn;
        bool alive;
    };
    struct Entry {
        uint64_t id;
        std::shared_ptr<Slot> slot;
    };
    std::vector<Entry> handlers_;
    uint64_t nextId_ = 0;
};

}  // namespace sky
