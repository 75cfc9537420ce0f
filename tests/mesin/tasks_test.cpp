/*
 * Runs work on a pool's threads and checks what gets back to the thread that started it. A task is
 * started with a key, an input, a work function and a receiver; wait_idle lets the work finish,
 * and pump then calls the receivers on the calling thread. Whatever a receiver writes to must
 * therefore live until pump.
 */
#include "mesin/tasks.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using mesin::TaskKey;
using mesin::Tasks;

TEST(Tasks, ResultComesBackOnPumpWithItsKeyAndOwnCopyOfInput) {
    Tasks pool(2);
    std::vector<int> input{1, 2, 3};
    std::thread::id loop = std::this_thread::get_id();
    std::thread::id worker;
    uint64_t got_key = 0;
    int got_sum = -1;
    pool.start<std::vector<int>, int>(
        42, input,
        [&](std::vector<int>& v) {
            worker = std::this_thread::get_id();
            // The sum becomes 1 + 2 + 3 + 100 = 106, while the caller's vector keeps its three
            // elements.
            v.push_back(100);  // changes only the task's copy
            int s = 0;
            for (int x : v) s += x;
            return s;
        },
        [&](uint64_t key, int&& sum) {
            EXPECT_EQ(std::this_thread::get_id(), loop);
            got_key = key;
            got_sum = sum;
        });
    pool.wait_idle();
    EXPECT_EQ(got_sum, -1);  // nothing arrives before the frame loop pumps
    pool.pump();
    EXPECT_EQ(got_key, 42u);
    EXPECT_EQ(got_sum, 106);
    EXPECT_NE(worker, loop);
    EXPECT_EQ(input.size(), 3u);
    EXPECT_EQ(pool.in_flight(), 0u);
}

TEST(Tasks, StaleKeyResultIsDropped) {
    Tasks pool(2);
    TaskKey key;
    std::vector<std::string> delivered;
    auto start = [&](std::string name) {
        pool.start<std::string, std::string>(
            key, name, [](std::string& s) { return s + " built"; },
            [&](uint64_t, std::string&& r) { delivered.push_back(r); });
    };
    key.next();
    start("map 1");
    // Even if the first task has finished by now, its result still waits for pump, where the older
    // key value keeps it from being delivered.
    key.next();  // a newer request: the first result is stale
    start("map 2");
    pool.wait_idle();
    pool.pump();
    EXPECT_EQ(delivered, (std::vector<std::string>{"map 2 built"}));
}

TEST(Tasks, ResultForAReceiverThatIsGoneIsDropped) {
    Tasks pool(1);
    int delivered = 0;
    {
        TaskKey key;
        pool.start<int, int>(key, 5, [](int& v) { return v * 2; }, [&](uint64_t, int&&) { ++delivered; });
        // The work is done while the key still exists; only the delivery comes after the key's
        // scope has ended.
        pool.wait_idle();
    }
    pool.pump();
    EXPECT_EQ(delivered, 0);
}

TEST(Tasks, ManyTasksAllHandedBack) {
    Tasks pool(3);
    int total = 0;
    // The receivers add to total without a lock because they all run inside the one pump call on
    // this thread.
    for (int i = 1; i <= 200; ++i)
        pool.start<int, int>((uint64_t)i, i, [](int& v) { return v; }, [&](uint64_t, int&& v) { total += v; });
    pool.wait_idle();
    pool.pump();
    EXPECT_EQ(total, 200 * 201 / 2);
}
