/*
 * Checks how a signal behaves when its list of listeners changes, above all while an emit is still
 * running. The listeners capture local counters and vectors by reference, and each test compares
 * those records once emit has returned. Delivery happens inside the emit call itself, so nothing
 * here has to wait.
 */
#include "mesin/signal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using mesin::ConnectionId;
using mesin::Signal;

TEST(Signal, CallsListenersInConnectionOrderWithArguments) {
    Signal<int, const std::string&> s;
    std::vector<std::string> got;
    auto tag = [](const char* who, int n, const std::string& t) {
        std::string out = who;
        out += std::to_string(n);
        out += t;
        return out;
    };
    s.connect([&](int n, const std::string& t) { got.push_back(tag("a", n, t)); });
    s.connect([&](int n, const std::string& t) { got.push_back(tag("b", n, t)); });
    s.emit(7, "x");
    EXPECT_EQ(got, (std::vector<std::string>{"a7x", "b7x"}));
}

TEST(Signal, DisconnectStopsDelivery) {
    Signal<> s;
    int a = 0, b = 0;
    ConnectionId ia = s.connect([&] { ++a; });
    s.connect([&] { ++b; });
    EXPECT_TRUE(s.disconnect(ia));
    EXPECT_FALSE(s.disconnect(ia));
    s.emit();
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(s.connection_count(), 1u);
}

TEST(Signal, ListenerConnectedDuringEmitWaitsForTheNextEmit) {
    Signal<> s;
    int late = 0;
    // The outer listener runs on both emits, so two inner listeners exist at the end. The one
    // added by the second emit has not run yet, which makes late 1 and not 2.
    s.connect([&] { s.connect([&] { ++late; }); });
    s.emit();
    EXPECT_EQ(late, 0);
    s.emit();  // the first listener adds another one again
    EXPECT_EQ(late, 1);
}

TEST(Signal, ListenerDisconnectedDuringEmitIsNotCalled) {
    Signal<> s;
    std::vector<int> order;
    // Declared ahead of the listener that captures it by reference: the id is known only after the
    // later connect, and is read when emit runs.
    ConnectionId second = 0;
    s.connect([&] {
        order.push_back(1);
        s.disconnect(second);
    });
    second = s.connect([&] { order.push_back(2); });
    s.connect([&] { order.push_back(3); });
    s.emit();
    EXPECT_EQ(order, (std::vector<int>{1, 3}));
    order.clear();
    s.emit();
    EXPECT_EQ(order, (std::vector<int>{1, 3}));
}

TEST(Signal, ListenerMayDisconnectItselfAndOthersMayEmitAgain) {
    Signal<int> s;
    std::vector<int> seen;
    ConnectionId self = 0;
    self = s.connect([&](int depth) {
        seen.push_back(depth);
        if (depth < 2) s.emit(depth + 1);  // nested emit
        // Depth 0 gets here after its nested emits have returned, with seen at 0, 1, 2, 102, 101.
        // Removing itself must not cost the second listener its own depth 0 call, which adds 100.
        if (depth == 0) s.disconnect(self);
    });
    ConnectionId other = s.connect([&](int depth) { seen.push_back(100 + depth); });
    s.emit(0);
    // depth 0 -> nested 1 -> nested 2, each nested emit also reaches the second listener.
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 102, 101, 100}));
    seen.clear();
    s.emit(5);
    EXPECT_EQ(seen, (std::vector<int>{105}));
    // Disconnecting everything inside a nested emit ends the outer one too.
    s.connect([&](int) { s.disconnect_all(); });
    s.connect([&](int d) { seen.push_back(d); });
    seen.clear();
    s.emit(9);
    EXPECT_EQ(seen, (std::vector<int>{109}));
    EXPECT_EQ(s.connection_count(), 0u);
    (void)other;
}
