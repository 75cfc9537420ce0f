// The client against a login server and a map server played over real
// loopback sockets.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "mesin/log.h"
#include "mesin/tcp_stream.h"
#include "support/server_uji.h"
#include "protokol/net.h"

using mesin::TcpListener;
using mesin::TcpStream;
using protokol::Asal;
using protokol::Bytes;
using protokol::Phase;
using protokol::QvClient;
using protokol::QvKunci;
using protokol::QvProto;

namespace {

const QvKunci K = QvKunci::bawaan();

using uji::ascii;

using uji::Frame;
using Server = uji::ServerUji;

class Loopback : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(login.listener.listen(0));
        ASSERT_TRUE(peta.listener.listen(0));
        c.host = "127.0.0.1";
        c.port = login.listener.port();
        c.log_line.connect([this](const std::string& s) { logs.push_back(s); });
        c.akun_pesan.connect([this](const std::string& s) { pesan.push_back(s); });
        c.terputus.connect([this] { ++putus; });
    }

    // Runs the client's frame step and the server until `n` frames have
    // arrived at the server (or five seconds have passed), then a few more
    // steps to catch any extra frame.
    std::vector<Frame> expect_frames(Server& s, size_t n) {
        std::vector<Frame> got;
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (got.size() < n && std::chrono::steady_clock::now() < end) {
            c.poll();
            s.pump();
            for (Frame& f : s.take()) got.push_back(std::move(f));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        for (int i = 0; i < 20; ++i) {
            c.poll();
            s.pump();
            for (Frame& f : s.take()) got.push_back(std::move(f));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return got;
    }
    void run_until(const std::function<bool()>& cond) {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!cond() && std::chrono::steady_clock::now() < end) {
            c.poll();
            login.pump();
            peta.pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    void result(int code, std::string_view msg) {
        Bytes d{(uint8_t)code, (uint8_t)msg.size()};
        Bytes m = ascii(msg);
        d.insert(d.end(), m.begin(), m.end());
        login.send_enc(2, d, {});
    }
    // Version frame first; after the greeting exactly one request.
    Frame greet_and_get_request() {
        auto v = expect_frames(login, 1);
        EXPECT_EQ(v.size(), 1u);
        if (v.empty()) return {};
        EXPECT_EQ(v[0].op, 0);
        EXPECT_EQ(v[0].data, (Bytes{2, 237, 197, 0, 0, 1, 0}));
        login.send(QvProto::build_plain(126, {}));
        auto r = expect_frames(login, 1);
        EXPECT_EQ(r.size(), 1u);
        return r.empty() ? Frame{} : r[0];
    }

    QvClient c{K};
    Server login;
    Server peta;
    std::vector<std::string> logs;
    std::vector<std::string> pesan;
    int putus = 0;
};

using uji::creds;

}  // namespace

TEST_F(Loopback, AccountRequestsThenLoginRedirectAndMapServer) {
    // Registration in two steps.
    protokol::Tampilan look;
    look.wajah = 1;
    look.totem = 4;
    c.daftar("Rahmat", "rahasia", look);
    Frame r = greet_and_get_request();
    EXPECT_EQ(r.op, 2);
    EXPECT_EQ(r.data, creds("Rahmat", "rahasia"));
    result(0, "");
    auto look_frame = expect_frames(login, 1);
    ASSERT_EQ(look_frame.size(), 1u);
    EXPECT_EQ(look_frame[0].op, 4);
    EXPECT_EQ(look_frame[0].data, (Bytes{0, 201, 0, 0, 0, 0, 0, 4, 0}));
    result(0, "");
    run_until([&] { return !pesan.empty(); });
    EXPECT_EQ(pesan, std::vector<std::string>{"Character created. Please log in."});
    EXPECT_EQ(c.mode(), "login");

    // Password change: a new connection; the mode returns to login.
    login.drop();
    pesan.clear();
    c.ganti_sandi("Rahmat", "rahasia", "baru123");
    r = greet_and_get_request();
    EXPECT_EQ(r.op, 38);
    Bytes expect = creds("Rahmat", "rahasia");
    expect.push_back(7);
    Bytes nb = ascii("baru123");
    expect.insert(expect.end(), nb.begin(), nb.end());
    EXPECT_EQ(r.data, expect);
    result(0, "");
    run_until([&] { return !pesan.empty(); });
    EXPECT_EQ(pesan, std::vector<std::string>{"Password changed."});
    EXPECT_EQ(c.mode(), "login");

    // Login and redirect to the map server.
    login.drop();
    c.connect_to_server("Rahmat", "baru123");
    r = greet_and_get_request();
    EXPECT_EQ(r.op, 3);
    EXPECT_EQ(r.data, creds("Rahmat", "baru123"));
    int mp = peta.listener.port();
    Bytes d{1, 0, 0, 127, (uint8_t)(mp >> 8), (uint8_t)mp, 0, 0, 2, 'K', 'Y', 6};
    Bytes nm = ascii("Rahmat");
    d.insert(d.end(), nm.begin(), nm.end());
    d.insert(d.end(), {1, 2, 3, 4});
    login.send(QvProto::build_plain(3, d));
    run_until([&] { return c.phase() == Phase::MAP; });
    EXPECT_EQ(logs.back(), mesin::strf("entering map server 127.0.0.1:%d", mp));
    // Commands sent before the map stream connects go out after the map login, in order.
    EXPECT_FALSE(c.tersambung());
    c.send_say("halo");
    c.send_attack();
    peta.table = QvProto::enc_table(std::string_view("Rahmat"));
    auto v = expect_frames(peta, 3);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0].op, 16);
    EXPECT_EQ(v[0].data, (Bytes{0, 2, 'K', 'Y', 6, 'R', 'a', 'h', 'm', 'a', 't', 1, 2, 3, 4, 0}));
    EXPECT_EQ(v[1].op, 14);
    EXPECT_EQ(v[1].data, (Bytes{0, 4, 'h', 'a', 'l', 'o', 0}));
    EXPECT_EQ(v[2].op, 19);

    // Entering the world: map info, then the first position.
    int entered = 0;
    c.entered_world.connect([&] { ++entered; });
    peta.send_enc(21, {0, 9, 0, 17, 0, 19, 0, 0, 1, 'A'}, peta.table);
    peta.send_enc(4, {0, 2, 0, 3}, peta.table);
    v = expect_frames(peta, 2);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(v[0].op, 79);
    EXPECT_EQ(v[1].op, 5);
    EXPECT_EQ(v[1].data, (Bytes{0, 0, 0, 0, 17, 19, 0, 0, 0}));

    // The map server goes away: the established stream is lost.
    EXPECT_EQ(putus, 0);
    peta.drop();
    run_until([&] { return putus > 0; });
    EXPECT_EQ(putus, 1);
    EXPECT_EQ(c.phase(), Phase::IDLE);
}

TEST_F(Loopback, AStreamThatNeverConnectedRaisesNoTerputus) {
    login.listener.close();  // nobody listens on that port any more
    c.connect_to_server("Rahmat", "rahasia");
    run_until([&] { return !logs.empty(); });
    ASSERT_EQ(logs.size(), 1u);
    // Refused at once or after trying: either way a failure line, never terputus.
    EXPECT_TRUE(logs[0] == "failed to connect to the server" ||
                logs[0] == mesin::strf("failed to connect to 127.0.0.1:%d", c.port))
        << logs[0];
    for (int i = 0; i < 20; ++i) c.poll();
    EXPECT_EQ(putus, 0);
}
