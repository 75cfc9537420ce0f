// The monotonic clock since start. All animation and time-outs use it.
//
// Tests (and the headless frame stepper) can take the clock over with
// set_manual() and move it with advance(); the real clock is the default.
#pragma once

#include <cstdint>

namespace mesin {

class Clock {
public:
    // Milliseconds since the process started (or since the manual clock began at 0).
    static int64_t msec();
    // Microseconds since the process started.
    static int64_t usec();
    // Seconds since start as a real number.
    static double seconds() { return usec() / 1e6; }

    // Controlled clock for tests: time stands still until advance() moves it.
    static void set_manual(bool manual, int64_t start_usec = 0);
    static bool is_manual();
    static void advance_usec(int64_t delta);
    static void advance(double seconds) { advance_usec((int64_t)(seconds * 1e6)); }
};

}  // namespace mesin
