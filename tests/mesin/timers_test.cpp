/*
 * Checks timers that run by the clock and calls deferred to a flush. Timer tests move a manual
 * clock and then call run_due with its time, so they never sleep; deferred calls need no clock and
 * run in flush_deferred. Callbacks append to a local record, which shows the order and what was
 * cancelled.
 */
#include "mesin/timers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mesin/clock.h"

using mesin::Clock;
using mesin::Timers;

namespace {
// Clock is shared by the whole program, so the destructor gives real time back however the test
// ends.
struct ManualClock {
    ManualClock() { Clock::set_manual(true, 0); }
    ~ManualClock() { Clock::set_manual(false); }
};
}  // namespace

TEST(Timers, RunInDueOrderThenStartOrder) {
    ManualClock mc;
    Timers t;
    std::string got;
    t.after(0.3, [&] { got += "c"; });
    t.after(0.1, [&] { got += "a"; });
    t.after(0.2, [&] { got += "b1"; });
    t.after(0.2, [&] { got += "b2"; });
    // The clock goes through 0.05, 0.25 and 1.25 seconds: first nothing is due, then a, b1 and b2,
    // then c.
    Clock::advance(0.05);
    t.run_due(Clock::usec());
    EXPECT_EQ(got, "");
    Clock::advance(0.2);
    t.run_due(Clock::usec());
    EXPECT_EQ(got, "ab1b2");
    Clock::advance(1);
    t.run_due(Clock::usec());
    EXPECT_EQ(got, "ab1b2c");
    EXPECT_EQ(t.pending_timers(), 0u);
}

TEST(Timers, CancelByHandleAlsoFromInsideAnotherTimer) {
    ManualClock mc;
    Timers t;
    std::vector<int> ran;
    mesin::TimerHandle second = 0;
    t.after(0.1, [&] {
        ran.push_back(1);
        // Both timers are due in the same run_due call, so the cancel must also reach one whose
        // time has come.
        EXPECT_TRUE(t.cancel(second));
    });
    second = t.after(0.1, [&] { ran.push_back(2); });
    auto third = t.after(0.5, [&] { ran.push_back(3); });
    EXPECT_TRUE(t.cancel(third));
    EXPECT_FALSE(t.cancel(third));
    Clock::advance(1);
    t.run_due(Clock::usec());
    EXPECT_EQ(ran, (std::vector<int>{1}));
    EXPECT_FALSE(t.cancel(second));  // already gone
}

TEST(Timers, ZeroDelayTimerStartedWhileRunningWaitsForTheNextRun) {
    ManualClock mc;
    Timers t;
    int chain = 0;
    std::function<void()> again = [&] {
        ++chain;
        t.after(0, again);
    };
    t.after(0, again);
    t.run_due(Clock::usec());
    EXPECT_EQ(chain, 1);
    t.run_due(Clock::usec());
    EXPECT_EQ(chain, 2);
    // Each run leaves one new timer waiting; clear drops the last.
    t.clear();
}

TEST(Timers, DeferredCallsRunInOrderAndCanBeCancelled) {
    Timers t;
    std::string got;
    t.defer([&] {
        got += "a";
        t.defer([&] { got += "c"; });  // deferred during the flush: same flush
    });
    auto h = t.defer([&] { got += "x"; });
    t.defer([&] { got += "b"; });
    // The call deferred inside "a" goes behind "b", which was already queued, hence "abc".
    EXPECT_TRUE(t.cancel(h));
    t.flush_deferred();
    EXPECT_EQ(got, "abc");
    // Cancelling a deferred call from an earlier one in the same flush.
    mesin::TimerHandle later = 0;
    t.defer([&] { t.cancel(later); });
    later = t.defer([&] { got += "!"; });
    t.flush_deferred();
    EXPECT_EQ(got, "abc");
}
