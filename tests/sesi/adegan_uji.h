// The scene root against a login server and a map server played over real
// loopback sockets, with the clock under the test's control.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "mesin/clock.h"
#include "mesin/tcp_stream.h"
#include "mesin/timers.h"
#include "protokol/qvproto.h"
#include "sesi/adegan.h"
#include "sesi/antarmuka_sesi_uji.h"
#include "support/server_uji.h"

using mesin::TcpListener;
using mesin::TcpStream;
using protokol::Asal;
using protokol::Bytes;
using protokol::QvKunci;
using protokol::QvProto;

namespace {

const QvKunci K = QvKunci::bawaan();
const char* SANDI = "Sandi-Rahasia-77";

using uji::ascii;

// Standard output captured for the life of the object (released even when
// an assertion returns early, so the test's own report is not swallowed).
struct TangkapStdout {
    bool aktif = true;
    TangkapStdout() { testing::internal::CaptureStdout(); }
    ~TangkapStdout() {
        if (aktif) testing::internal::GetCapturedStdout();
    }
    std::string ambil() {
        aktif = false;
        return testing::internal::GetCapturedStdout();
    }
};

using uji::Frame;
using Server = uji::ServerUji;

// The scene root with the interface of type A (both of its roles).
template <class A>
class AdeganDengan : public testing::Test {
protected:
    void SetUp() override {
        mesin::Clock::set_manual(true);
        mesin::Timers::main().clear();
        ASSERT_TRUE(login.listener.listen(0));
        ASSERT_TRUE(peta.listener.listen(0));
        server = "127.0.0.1:" + std::to_string(login.listener.port());
        folder = testing::TempDir() + "adegan_tanpa_data";
    }
    void TearDown() override {
        mesin::Timers::main().clear();
        mesin::Clock::set_manual(false);
    }

    // Frames of the scene and both servers until cond holds (five seconds at most).
    bool run_until(const std::function<bool()>& cond) {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!cond()) {
            if (std::chrono::steady_clock::now() > end) return false;
            langkah();
        }
        return true;
    }
    virtual void langkah() {
        a.frame(0.016);
        login.pump();
        peta.pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A few frames in which nothing is expected to happen.
    void diam(int n = 30) {
        for (int i = 0; i < n; ++i) langkah();
    }
    // Moves the controlled clock and runs the timers that became due.
    void maju(double detik) {
        mesin::Clock::advance(detik);
        mesin::Timers::main().run_due(mesin::Clock::usec());
    }
    // The version frame, the greeting, then the login request of the client.
    Frame sapa() {
        std::vector<Frame> got;
        auto ambil = [&](size_t n) {
            return run_until([&] {
                for (Frame& f : login.take()) got.push_back(std::move(f));
                return got.size() >= n;
            });
        };
        EXPECT_TRUE(ambil(1));
        if (got.empty()) return {};
        EXPECT_EQ(got[0].op, 0);
        login.send(QvProto::build_plain(126, {}));
        EXPECT_TRUE(ambil(2));
        return got.size() > 1 ? got[1] : Frame{};
    }

    // Login, redirect to the map server, map info and first position: in the world.
    void masuk_dunia(std::vector<std::string> opsi = {}) {
        std::vector<std::string> args{"--login", "Rahmat", SANDI, folder, server};
        args.insert(args.end(), opsi.begin(), opsi.end());
        a.mulai(args, nullptr);
        ASSERT_EQ(sapa().op, 3);
        alihkan();
        if (HasFatalFailure()) return;
        sambut();
    }
    // The login server's redirect to the map server, until the client is there.
    void alihkan() {
        int mp = peta.listener.port();
        Bytes d{1, 0, 0, 127, (uint8_t)(mp >> 8), (uint8_t)mp, 0, 0, 2, 'K', 'Y', 6};
        Bytes nm = ascii("Rahmat");
        d.insert(d.end(), nm.begin(), nm.end());
        d.insert(d.end(), {1, 2, 3, 4});
        login.send(QvProto::build_plain(3, d));
        ASSERT_TRUE(run_until([&] { return peta.diterima == 1; }));
    }
    // The map server's map info and first position, until the world is entered.
    void sambut() {
        peta.table = QvProto::enc_table(std::string_view("Rahmat"));
        peta.send_enc(21, {0, 9, 0, 17, 0, 19, 0, 0, 1, 'A'});
        peta.send_enc(4, {0, 2, 0, 3});
        ASSERT_TRUE(run_until([&] { return a.di_dunia(); }));
    }
    // The commands the map server received until cond holds on them (or five seconds).
    std::vector<Frame> terima_sampai(const std::function<bool(const std::vector<Frame>&)>& cond) {
        std::vector<Frame> got;
        run_until([&] {
            for (Frame& f : peta.take()) got.push_back(std::move(f));
            return cond(got);
        });
        return got;
    }

    A u;
    sesi::Adegan a{u, u};
    Server login;
    Server peta;
    std::string server;
    std::string folder;
};

using AdeganLoopback = AdeganDengan<uji::AntarmukaSesi>;

using uji::creds;

}  // namespace
