/*
 * Drives real loopback connections through calls that return at once, so progress comes only from
 * calling poll, accept and read_available again and again. The until helper does this repetition
 * with a time limit, and Pair supplies a connected client and server to most tests. The rest cover
 * refusal, bad arguments, closing and the listener alone.
 */
#include "mesin/tcp_stream.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using mesin::TcpListener;
using mesin::TcpStream;
using Status = mesin::TcpStream::Status;

namespace {

// Polls until the condition holds or five seconds have passed (real time).
bool until(const std::function<bool()>& cond) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < end) {
        if (cond()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // One last check after the deadline, so a condition that came true during the final sleep
    // still counts.
    return cond();
}

std::vector<uint8_t> bytes(std::string_view s) { return {s.begin(), s.end()}; }

struct Pair {
    TcpListener listener;
    TcpStream client;
    std::unique_ptr<TcpStream> server;

    // ASSERT macros need a function that returns void, so open must keep that return type.
    void open(std::string_view host = "127.0.0.1") {
        // Port 0 lets the system pick a free port; port() then gives the number the client needs.
        ASSERT_TRUE(listener.listen(0));
        ASSERT_GT(listener.port(), 0);
        ASSERT_TRUE(client.connect_to(host, listener.port()));
        ASSERT_TRUE(until([&] {
            // Either end may be ready first, so each pass tries both and keeps the server stream
            // once it is accepted.
            if (!server) server = listener.accept();
            return client.poll() == Status::Connected && server;
        }));
    }
};

}  // namespace

TEST(TcpStream, BytesTravelBothWays) {
    Pair p;
    p.open();
    EXPECT_TRUE(p.client.write(bytes("hello")));
    std::vector<uint8_t> got;
    ASSERT_TRUE(until([&] {
        p.server->poll();
        p.server->read_available(got);
        // TCP may split the bytes over several reads, so the loop goes by the total gathered so
        // far.
        return got.size() >= 5;
    }));
    EXPECT_EQ(got, bytes("hello"));
    EXPECT_TRUE(p.server->write(bytes("world!")));
    got.clear();
    ASSERT_TRUE(until([&] {
        p.client.poll();
        p.client.read_available(got);
        return got.size() >= 6;
    }));
    EXPECT_EQ(got, bytes("world!"));
}

TEST(TcpStream, ANameIsResolvedWithoutBlocking) {
    Pair p;
    p.open("localhost");
    EXPECT_TRUE(p.client.write(bytes("x")));
}

TEST(TcpStream, LargeWritesAreKeptUntilThePeerReads) {
    Pair p;
    p.open();
    std::vector<uint8_t> big(3 << 20);
    // The i / 251 term shifts the pattern, which would otherwise repeat every 256 bytes: index 0
    // gives 0 and index 256 gives 1. Lost or swapped blocks then show up in the comparison.
    for (size_t i = 0; i < big.size(); ++i) big[i] = (uint8_t)(i * 7 + i / 251);
    EXPECT_TRUE(p.client.write(big));  // more than the socket takes at once
    std::vector<uint8_t> got;
    ASSERT_TRUE(until([&] {
        // The sender must be polled as well, since the bytes the socket did not take at first
        // still have to go out.
        p.client.poll();
        p.server->poll();
        p.server->read_available(got);
        return got.size() >= big.size();
    }));
    EXPECT_EQ(got, big);
}

TEST(TcpStream, PeerCloseIsReportedAfterTheLastBytesAreRead) {
    Pair p;
    p.open();
    p.server->write(bytes("bye"));
    p.server.reset();
    std::vector<uint8_t> got;
    std::vector<Status> seen;
    ASSERT_TRUE(until([&] {
        Status st = p.client.poll();
        // Only changes of status are recorded, so the list does not depend on how many polls were
        // needed.
        if (seen.empty() || seen.back() != st) seen.push_back(st);
        p.client.read_available(got);
        return st != Status::Connected;
    }));
    EXPECT_EQ(got, bytes("bye"));
    EXPECT_EQ(seen, (std::vector<Status>{Status::Connected, Status::None}));
    EXPECT_FALSE(p.client.write(bytes("late")));
}

TEST(TcpStream, RefusedConnectionNeverConnects) {
    int port = 0;
    {
        // The listener gives up its port at the end of this block, which leaves a port number
        // where nobody listens.
        TcpListener l;
        ASSERT_TRUE(l.listen(0));
        port = l.port();
    }
    TcpStream s;
    // A refusal may be known at once or only on a later poll, so both outcomes are accepted, each
    // with its own status.
    if (s.connect_to("127.0.0.1", port)) {
        ASSERT_TRUE(until([&] { return s.poll() != Status::Connecting; }));
        EXPECT_EQ(s.status(), Status::Error);
    } else {
        EXPECT_EQ(s.status(), Status::None);
    }
}

TEST(TcpStream, WhatCannotStart) {
    struct Case {
        const char* host;
        int port;
    } cases[] = {{"", 2000}, {"127.0.0.1", 0}, {"127.0.0.1", 65536}, {"127.0.0.1", -1}};
    for (const Case& c : cases) {
        TcpStream s;
        EXPECT_FALSE(s.connect_to(c.host, c.port)) << c.host << ":" << c.port;
        EXPECT_EQ(s.status(), Status::None);
        EXPECT_FALSE(s.write(bytes("x")));
        std::vector<uint8_t> out;
        EXPECT_EQ(s.read_available(out), 0u);
    }
}

TEST(TcpStream, CloseEndsTheConnectionForThePeer) {
    Pair p;
    p.open();
    p.client.close();
    EXPECT_EQ(p.client.status(), Status::None);
    ASSERT_TRUE(until([&] { return p.server->poll() != Status::Connected; }));
    EXPECT_EQ(p.server->status(), Status::None);
}

TEST(TcpListener, AcceptsWithoutBlocking) {
    TcpListener l;
    EXPECT_EQ(l.accept(), nullptr);  // not listening
    ASSERT_TRUE(l.listen(0));
    EXPECT_EQ(l.accept(), nullptr);  // nobody waiting
    EXPECT_TRUE(l.listening());
    TcpListener taken;
    EXPECT_FALSE(taken.listen(l.port()));
}
