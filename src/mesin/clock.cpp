/*
 * Time is read either from a steady clock, relative to a start point taken during static
 * initialisation, or from a counter that moves only when told to.
 */
#include "mesin/clock.h"

#include <atomic>
#include <chrono>

namespace mesin {

namespace {
const auto g_start = std::chrono::steady_clock::now();
std::atomic<bool> g_manual{false};
std::atomic<int64_t> g_manual_usec{0};
}  // namespace

int64_t Clock::usec() {
    if (g_manual.load(std::memory_order_relaxed)) return g_manual_usec.load(std::memory_order_relaxed);
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - g_start)
        .count();
}

int64_t Clock::msec() { return usec() / 1000; }

void Clock::set_manual(bool manual, int64_t start_usec) {
    g_manual_usec.store(start_usec);
    g_manual.store(manual);
}

bool Clock::is_manual() { return g_manual.load(); }

void Clock::advance_usec(int64_t delta) {
    // Zero and negative steps are dropped, so advancing cannot turn manual time back.
    if (delta > 0) g_manual_usec.fetch_add(delta);
}

}  // namespace mesin
