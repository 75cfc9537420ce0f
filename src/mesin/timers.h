// One-shot timers and deferred calls that run on the frame loop.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace mesin {

using TimerHandle = uint64_t;  // 0 is never a valid handle

class Timers {
public:
    // The process-wide instance pumped by the frame loop.
    static Timers& main();

    // Runs fn once, on the frame loop, when `seconds` have passed on the Clock.
    // Timers due at the same time run in the order they were started.
    TimerHandle after(double seconds, std::function<void()> fn);
    // Runs fn at the end of the current frame (after the frame's own work).
    // Calls deferred while deferred calls run still run in the same flush.
    TimerHandle defer(std::function<void()> fn);
    // Cancels a timer or deferred call that has not run yet.
    bool cancel(TimerHandle h);
    // Cancels everything that is still waiting.
    void clear();

    // Runs every timer due at now_usec (a timer started while this runs is
    // not run before the next call, even with zero delay).
    void run_due(int64_t now_usec);
    // Runs the deferred calls.
    void flush_deferred();

    size_t pending_timers() const { return _timers.size(); }
    size_t pending_deferred() const { return _deferred.size(); }

private:
    struct Key {
        int64_t due;
        TimerHandle id;
        bool operator<(const Key& o) const { return due != o.due ? due < o.due : id < o.id; }
    };
    std::map<Key, std::function<void()>> _timers;
    std::map<TimerHandle, int64_t> _due_of;  // handle -> due time, for cancel
    std::vector<std::pair<TimerHandle, std::function<void()>>> _deferred;
    std::vector<std::pair<TimerHandle, std::function<void()>>> _running;  // batch being flushed
    TimerHandle _next = 0;
};

}  // namespace mesin
