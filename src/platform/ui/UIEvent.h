#pragma once
#include "platform/core/Event.h"

namespace sky {

// A UI callback list: listeners added with a token, removed by it or all at once.
// Invocation walks a snapshot, so listeners added during an invocation first run
// on the next one, and listeners removed during it are not called any more.
template <class... Args>
class UIEvent : public Event<Args...> {
public:
    using Handler = typename Event<Args...>::Handler;
    EventToken AddListener(Handler h) { return this->Subscribe(std::move(h)); }
    bool RemoveListener(EventToken& token) { return this->Unsubscribe(token); }
    void RemoveAllListeners() { this->Clear(); }
    size_t ListenerCount() const { return this->Count(); }
};

}  // namespace sky
