// Named events: Signal<Args...> with connect, disconnect and synchronous emit
// in connection order.
//
// Re-entrancy rules (a listener may call back into the sender):
//  - a listener connected during an emit is not called by that emit;
//  - a listener disconnected during an emit is not called afterwards by it
//    (nor by any outer emit still running);
//  - a listener may emit the same signal again (nested emits see the same rules);
//  - destroying the signal inside an emit is not allowed.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace mesin {

using ConnectionId = uint64_t;

template <typename... Args>
class Signal {
public:
    using Slot = std::function<void(Args...)>;

    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    ConnectionId connect(Slot fn) {
        ConnectionId id = ++_next_id;
        _slots.push_back(std::make_shared<Entry>(Entry{id, std::move(fn), true}));
        return id;
    }

    bool disconnect(ConnectionId id) {
        for (size_t i = 0; i < _slots.size(); ++i) {
            if (_slots[i]->id == id) {
                _slots[i]->alive = false;
                if (_emitting == 0) {
                    _slots.erase(_slots.begin() + (long)i);
                } else {
                    _dirty = true;
                }
                return true;
            }
        }
        return false;
    }

    void disconnect_all() {
        for (auto& s : _slots) s->alive = false;
        if (_emitting == 0) _slots.clear(); else _dirty = true;
    }

    size_t connection_count() const {
        size_t n = 0;
        for (auto& s : _slots) n += s->alive ? 1 : 0;
        return n;
    }

    void emit(Args... args) {
        // Only the listeners present when the emit starts are called; the
        // entries are shared so a disconnect during the emit is seen at once.
        size_t count = _slots.size();
        if (count == 0) return;
        ++_emitting;
        for (size_t i = 0; i < count && i < _slots.size(); ++i) {
            std::shared_ptr<Entry> e = _slots[i];
            if (e->alive) e->fn(args...);
        }
        --_emitting;
        if (_emitting == 0 && _dirty) {
            _dirty = false;
            std::erase_if(_slots, [](const std::shared_ptr<Entry>& e) { return !e->alive; });
        }
    }

    void operator()(Args... args) { emit(args...); }

private:
    struct Entry {
        ConnectionId id;
        Slot fn;
        bool alive;
    };
    // Entries are only appended or (outside emits) erased, so index i during
    // an emit keeps pointing at the entry it had when the emit started.
    std::vector<std::shared_ptr<Entry>> _slots;
    ConnectionId _next_id = 0;
    int _emitting = 0;
    bool _dirty = false;
};

}  // namespace mesin
