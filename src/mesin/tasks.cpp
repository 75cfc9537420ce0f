/*
 * Runs queued jobs on worker threads and keeps each job's hand-back until pump() calls it on the
 * pumping thread. One mutex guards the queue, the finished and posted lists, the busy count and
 * the stop flag; jobs and callbacks run with it released. Posted calls skip the workers and go
 * straight to pump().
 */
#include "mesin/tasks.h"

#include <algorithm>

namespace mesin {

Tasks::Tasks(int workers) {
    if (workers <= 0) {
        int hw = (int)std::thread::hardware_concurrency();
        // hardware_concurrency() may report 0, which gives -1 and is clamped to 1; 8 cores give 7,
        // clamped to 4.
        workers = std::clamp(hw - 1, 1, 4);
    }
    for (int i = 0; i < workers; ++i) _threads.emplace_back([this] { _worker(); });
}

Tasks::~Tasks() {
    {
        std::lock_guard<std::mutex> lock(_mu);
        _stop = true;
        _queue.clear();
    }
    _cv.notify_all();
    for (auto& t : _threads) t.join();
}

Tasks& Tasks::main() {
    static Tasks t;
    return t;
}

void Tasks::_push(std::function<void()> work, std::function<void()> hand_back) {
    ++_in_flight;
    {
        std::lock_guard<std::mutex> lock(_mu);
        _queue.emplace_back(std::move(work), std::move(hand_back));
    }
    _cv.notify_one();
}

void Tasks::_worker() {
    for (;;) {
        std::pair<std::function<void()>, std::function<void()>> job;
        {
            std::unique_lock<std::mutex> lock(_mu);
            _cv.wait(lock, [this] { return _stop || !_queue.empty(); });
            if (_stop) return;
            job = std::move(_queue.front());
            _queue.pop_front();
            // Counted under the same lock as the pop, so wait_idle() cannot see an empty queue
            // while this job is uncounted.
            ++_busy;
        }
        job.first();
        {
            std::lock_guard<std::mutex> lock(_mu);
            _finished.push_back(std::move(job.second));
            --_busy;
        }
        _idle_cv.notify_all();
    }
}

void Tasks::post(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(_mu);
    _posted.push_back(std::move(fn));
}

void Tasks::pump() {
    std::vector<std::function<void()>> done, posted;
    {
        std::lock_guard<std::mutex> lock(_mu);
        if (_finished.empty() && _posted.empty()) return;
        done.swap(_finished);
        posted.swap(_posted);
    }
    // Runs unlocked on swapped-out lists, so a callback may start or post more work without
    // deadlock.
    for (auto& fn : done) {
        --_in_flight;
        fn();
    }
    for (auto& fn : posted) fn();
}

void Tasks::wait_idle() {
    std::unique_lock<std::mutex> lock(_mu);
    _idle_cv.wait(lock, [this] { return _queue.empty() && _busy == 0; });
}

}  // namespace mesin
