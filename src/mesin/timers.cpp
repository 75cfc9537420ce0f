/*
 * Runs callbacks later on the frame loop, either at a due time or at the end of a frame. A timer
 * is stored under its due time and handle, and a second map leads from the handle back to that
 * key, so both maps must change together. Callbacks are taken out of storage before they are
 * called, which lets them start, defer or cancel others.
 */
#include "mesin/timers.h"

#include <algorithm>

#include "mesin/clock.h"
#include "mesin/log.h"

namespace mesin {

Timers& Timers::main() {
    static Timers t;
    return t;
}

TimerHandle Timers::after(double seconds, std::function<void()> fn) {
    TimerHandle id = ++_next;
    // A negative delay counts as 0; 0.25 seconds at clock 1000000 is due at 1250000.
    int64_t due = Clock::usec() + (int64_t)(std::max(0.0, seconds) * 1e6);
    _timers.emplace(Key{due, id}, std::move(fn));
    _due_of.emplace(id, due);
    return id;
}

TimerHandle Timers::defer(std::function<void()> fn) {
    TimerHandle id = ++_next;
    _deferred.emplace_back(id, std::move(fn));
    return id;
}

bool Timers::cancel(TimerHandle h) {
    auto it = _due_of.find(h);
    if (it != _due_of.end()) {
        _timers.erase(Key{it->second, h});
        _due_of.erase(it);
        return true;
    }
    for (auto* list : {&_deferred, &_running}) {
        for (auto& d : *list) {
            if (d.first == h && d.second) {
                // The slot is emptied, not erased, so the index loop in flush_deferred stays in
                // step; pending_deferred still counts it.
                d.second = nullptr;
                return true;
            }
        }
    }
    return false;
}

void Timers::clear() {
    _timers.clear();
    _due_of.clear();
    for (auto& d : _deferred) d.second = nullptr;
    for (auto& d : _running) d.second = nullptr;
}

void Timers::run_due(int64_t now_usec) {
    // Only timers that existed when this call began may run now.
    TimerHandle last = _next;
    while (!_timers.empty()) {
        auto it = _timers.begin();
        if (it->first.due > now_usec) break;
        // Skip (for now) timers started during this call.
        auto pick = it;
        while (pick != _timers.end() && pick->first.due <= now_usec && pick->first.id > last) ++pick;
        if (pick == _timers.end() || pick->first.due > now_usec) break;
        std::function<void()> fn = std::move(pick->second);
        _due_of.erase(pick->first.id);
        _timers.erase(pick);
        if (fn) fn();
    }
}

void Timers::flush_deferred() {
    int rounds = 0;
    while (!_deferred.empty()) {
        // Each round runs one batch, and calls deferred meanwhile form the next. Without the limit
        // a call that defers itself would hold the frame forever.
        if (++rounds > 1000) {
            log_line("[mesin] deferred calls keep deferring themselves; the rest waits for the next frame");
            return;
        }
        _running.clear();
        _running.swap(_deferred);
        for (size_t i = 0; i < _running.size(); ++i) {
            if (_running[i].second) {
                auto fn = std::move(_running[i].second);
                _running[i].second = nullptr;
                fn();
            }
        }
        _running.clear();
    }
}

}  // namespace mesin
