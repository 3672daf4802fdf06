#pragma once
// Multicast event: handlers run synchronously, in subscription order. Subscribing or
// unsubscribing while the event is being raised is safe, also from the running handler:
// a handler removed during a raise is not called later in that raise, and a handler added
// during a raise is first called by the next raise.
#include <cstdint>
#include <deque>
#include <functional>
#include <utility>

namespace platform {

// Identifies one subscription; 0 is never issued, so a default token is "not subscribed".
using EventToken = std::uint64_t;

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    // Subscriptions belong to one event object: a copy (as when a component is cloned from a
    // template) starts with none, and assigning leaves the target's own subscribers alone.
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }

    EventToken Subscribe(Handler handler) {
        EventToken token = ++_lastToken;
        _slots.push_back({token, std::move(handler)});
        return token;
    }

    // Returns whether the token was subscribed. Unsubscribing twice is harmless.
    bool Unsubscribe(EventToken token) {
        for (auto& slot : _slots) {
            if (slot.token == token && slot.handler) {
                slot.token = 0;
                if (_raising == 0) {
                    Compact();
                } else {
                    _dirty = true;
                }
                return true;
            }
        }
        return false;
    }

    // Unsubscribes the token and clears it.
    void Unsubscribe(EventToken* token) {
        if (*token != 0)
            Unsubscribe(*token);
        *token = 0;
    }

    bool HasSubscribers() const {
        for (const auto& slot : _slots) {
            if (slot.token != 0)
                return true;
        }
        return false;
    }

    std::size_t SubscriberCount() const {
        std::size_t n = 0;
        for (const auto& slot : _slots)
            n += slot.token != 0 ? 1 : 0;
        return n;
    }

    void Clear() {
        for (auto& slot : _slots)
            slot.token = 0;
        if (_raising == 0) {
            _slots.clear();
        } else {
            _dirty = true;
        }
    }

    // Calls every handler subscribed when the raise began. Arguments are passed as lvalues,
    // so handlers taking them by value get copies and by reference see the same object.
    void Invoke(Args... args) {
        const std::size_t count = _slots.size();
        ++_raising;
        struct Guard {
            Event* e;
            ~Guard() {
                if (--e->_raising == 0 && e->_dirty)
                    e->Compact();
            }
        } guard{this};
        for (std::size_t i = 0; i < count; ++i) {
            // A deque keeps elements in place when handlers subscribe, and removed slots are
            // only erased once no raise is running, so the handler stays valid while it runs.
            if (_slots[i].token == 0)
                continue;
            _slots[i].handler(args...);
        }
    }

    void operator()(Args... args) { Invoke(std::forward<Args>(args)...); }

private:
    struct Slot {
        EventToken token;
        Handler handler;
    };

    void Compact() {
        std::erase_if(_slots, [](const Slot& s) { return s.token == 0; });
        _dirty = false;
    }

    std::deque<Slot> _slots;
    EventToken _lastToken = 0;
    int _raising = 0;
    bool _dirty = false;
};

}  // namespace platform
