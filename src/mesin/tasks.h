// Worker tasks with a hand-back to the frame loop.
//
// A task works on its own copy of its input on a worker thread; its result
// comes back to the frame loop (Tasks::pump) together with the key it was
// started for. With a TaskKey the result is dropped when the key has moved
// on since the start (a newer request or a reset made it stale).
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace mesin {

// The receiver's current key. Copies share the same key.
class TaskKey {
public:
    TaskKey() : _k(std::make_shared<std::atomic<uint64_t>>(0)) {}
    // Starts a new generation: results started under older keys become stale.
    uint64_t next() { return ++*_k; }
    uint64_t current() const { return _k->load(); }
    bool is_current(uint64_t key) const { return key == current(); }

private:
    friend class Tasks;
    std::shared_ptr<std::atomic<uint64_t>> _k;
};

class Tasks {
public:
    // workers <= 0: one less than the machine's cores, between 1 and 4.
    explicit Tasks(int workers = 0);
    ~Tasks();
    Tasks(const Tasks&) = delete;
    Tasks& operator=(const Tasks&) = delete;

    // The process-wide pool pumped by the frame loop.
    static Tasks& main();

    // Runs work(input) on a worker; done(key, result) runs on the frame loop.
    template <typename In, typename Out>
    void start(uint64_t key, In input, std::function<Out(In&)> work, std::function<void(uint64_t, Out&&)> done) {
        auto in = std::make_shared<In>(std::move(input));
        auto out = std::make_shared<Out>();
        _push([in, out, work = std::move(work)]() { *out = work(*in); },
              [key, out, done = std::move(done)]() { done(key, std::move(*out)); });
    }

    // As start(), under the receiver's current key: when the result arrives
    // and the key has changed (or the receiver is gone), it is dropped.
    template <typename In, typename Out>
    void start(const TaskKey& gate, In input, std::function<Out(In&)> work,
               std::function<void(uint64_t, Out&&)> done) {
        uint64_t key = gate.current();
        std::weak_ptr<std::atomic<uint64_t>> weak = gate._k;
        start<In, Out>(key, std::move(input), std::move(work),
                       [weak, done = std::move(done)](uint64_t k, Out&& o) {
                           auto g = weak.lock();
                           if (!g || g->load() != k) return;  // stale: dropped
                           done(k, std::move(o));
                       });
    }

    // Thread-safe: runs fn on the frame loop at the next pump (for work
    // that runs on threads of its own, such as network requests).
    void post(std::function<void()> fn);

    // Runs on the frame loop: hands back every finished result, in the
    // order the tasks finished, then the posted calls.
    void pump();
    // Tasks started and not yet handed back.
    size_t in_flight() const { return _in_flight.load(); }
    // Blocks until no task is queued or running (tests, shutdown).
    void wait_idle();

private:
    void _push(std::function<void()> work, std::function<void()> hand_back);
    void _worker();

    std::vector<std::thread> _threads;
    mutable std::mutex _mu;
    std::condition_variable _cv;
    std::condition_variable _idle_cv;
    std::deque<std::pair<std::function<void()>, std::function<void()>>> _queue;
    std::vector<std::function<void()>> _finished;
    std::vector<std::function<void()>> _posted;
    std::atomic<size_t> _in_flight{0};
    int _busy = 0;
    bool _stop = false;
};

}  // namespace mesin
