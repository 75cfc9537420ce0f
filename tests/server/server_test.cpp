// The local game server against the project's own client over loopback.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "klien_uji.h"
#include "mesin/files.h"
#include "mesin/tcp_stream.h"
#include "protokol/qvproto.h"
#include "server/lib/server.h"

namespace {

using uji::Klien;
using uji::jalankan;

class ServerUji : public testing::Test {
protected:
    void SetUp() override { state = uji::folder_uji("pelwyn_server_state_"); }
    void TearDown() override {
        srv.reset();
        mesin::remove_tree(state);
        mesin::Clock::set_manual(false);
    }
    void mulai(const std::string& skenario = "{}") {
        server::PengaturanServer p;
        p.port = 0;
        p.data = uji::folder_data();
        p.state = state;
        auto sk = server::Skenario::dari_teks(skenario);
        ASSERT_TRUE(sk);
        p.skenario = *sk;
        srv = std::make_unique<server::Server>();
        ASSERT_TRUE(srv->mulai(p));
    }
    std::unique_ptr<Klien> klien() { return std::make_unique<Klien>(srv->port_login()); }

    std::filesystem::path state;
    std::unique_ptr<server::Server> srv;
};

// --- login phase -------------------------------------------------------------

TEST_F(ServerUji, LoginDemoRedirectsToTheTownWithItsToken) {
    mulai();
    auto k = klien();
    ASSERT_TRUE(uji::masuk(*srv, *k));
    EXPECT_TRUE(k->ada_log("Connected to login server"));
    EXPECT_TRUE(k->ada_log(std::string("entering map server 127.0.0.1:") + std::to_string(srv->port_peta(1))));
    EXPECT_EQ(k->peta, 1);
    EXPECT_EQ(k->c.redirect().token.size(), 4u);
    EXPECT_EQ(std::string(k->c.redirect().name.begin(), k->c.redirect().name.end()), "demo");
    // The player's own record stands on the own tile, with bag and numbers sent.
    EXPECT_TRUE(k->id_sendiri());
    EXPECT_FALSE(k->tas.empty());
    ASSERT_TRUE(k->stats);
    EXPECT_EQ(k->stats->gold, 100);
    // The option word says spell animations are on (bit 16).
    EXPECT_EQ(k->stats->setting.value_or(0) >> 16 & 1, 1);
}

TEST_F(ServerUji, RefusalsAndAccountChanges) {
    mulai();
    auto k = klien();
    // Wrong password: refused, no redirect.
    k->c.connect_to_server("demo", "wrong");
    ASSERT_TRUE(jalankan(*srv, {k.get()}, [&] { return k->ada_log("login failed: Incorrect name or password."); }));
    EXPECT_FALSE(k->ada_log("entering map server"));

    // Two-step registration with a look, then the new character logs in.
    protokol::Tampilan t;
    t.wajah = 3;
    t.rambut = 5;
    t.sex = 1;
    k->c.daftar("Ayla", "s3cret!", t);
    ASSERT_TRUE(jalankan(*srv, {k.get()}, [&] { return !k->akun.empty(); }));
    EXPECT_EQ(k->akun.back(), "Character created. Please log in.");
    k->c.daftar("ayla", "other", t);
    ASSERT_TRUE(jalankan(*srv, {k.get()}, [&] { return k->akun.size() == 2; }));
    EXPECT_EQ(k->akun.back(), "That name is already taken.");
    ASSERT_TRUE(uji::masuk(*srv, *k, "Ayla", "s3cret!"));
    const server::DataAkun* a = srv->akun().cari("ayla");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->rupa.wajah, 3);
    EXPECT_EQ(a->rupa.rambut, 5);

    // Password change: the old one stops working.
    auto k2 = klien();
    k2->c.ganti_sandi("Ayla", "s3cret!", "n3w-pass");
    ASSERT_TRUE(jalankan(*srv, {k2.get()}, [&] { return !k2->akun.empty(); }));
    EXPECT_EQ(k2->akun.back(), "Password changed.");
    EXPECT_TRUE(srv->akun().periksa("ayla", "n3w-pass"));
    EXPECT_FALSE(srv->akun().periksa("ayla", "s3cret!"));

    // The accounts file holds salts and hashes only.
    auto teks = mesin::read_text(state / "akun.json");
    ASSERT_TRUE(teks);
    EXPECT_EQ(teks->find("n3w-pass"), std::string::npos);
    EXPECT_EQ(teks->find("s3cret!"), std::string::npos);
    EXPECT_NE(teks->find("\"garam\""), std::string::npos);
}

TEST_F(ServerUji, WrongVersionGetsThePatchReply) {
    mulai();
    mesin::TcpStream s;
    ASSERT_TRUE(s.connect_to("127.0.0.1", srv->port_login()));
    const protokol::Bytes v{2, 237, 197, 0, 0, 9, 0};
    protokol::Bytes got;
    bool tulis = false;
    jalankan(*srv, {}, [&] {
        if (s.poll() == mesin::TcpStream::Status::Connected && !tulis) tulis = s.write(protokol::QvProto::build_plain(0, v));
        s.read_available(got);
        return got.size() >= 5;
    });
    ASSERT_GE(got.size(), 5u);
    EXPECT_EQ(got[3], 0);  // version reply
    EXPECT_EQ(got[4], 2);  // a patch is needed
}

TEST_F(ServerUji, ForgedMapLoginIsDropped) {
    mulai();
    mesin::TcpStream s;
    ASSERT_TRUE(s.connect_to("127.0.0.1", srv->port_peta(1)));
    // key "k", name "demo", a token nobody issued
    const protokol::Bytes d{0, 1, 'k', 4, 'd', 'e', 'm', 'o', 1, 2, 3, 4, 0};
    bool tulis = false;
    testing::internal::CaptureStdout();
    jalankan(*srv, {}, [&] {
        auto st = s.poll();
        if (st == mesin::TcpStream::Status::Connected && !tulis) tulis = s.write(protokol::QvProto::build_plain(16, d));
        return tulis && st != mesin::TcpStream::Status::Connected;
    });
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("token tidak sah untuk demo"), std::string::npos) << out;
    EXPECT_TRUE(srv->dunia().pemain().empty());
}

// --- hostile bytes -------------------------------------------------------------

TEST_F(ServerUji, AnyBytesDropTheClientWithALineAndTheServerGoesOn) {
    mulai();
    const std::vector<std::pair<int, protokol::Bytes>> kasus = {
        {0, {1, 2, 3, 4, 5}},                       // no marker
        {0, {170, 0, 0}},                           // length 0
        {0, {170, 0, 3, 3, 1, 2}},                  // login before the version frame
        {1, {170, 0, 2, 5, 0}},                     // a command before the map login
        {1, {170, 0, 3, 16, 0, 200}},               // map login cut short
        {0, protokol::Bytes(300000, 170)},           // a flood past the buffer cap
    };
    for (const auto& [port_k, bytes] : kasus) {
        mesin::TcpStream s;
        ASSERT_TRUE(s.connect_to("127.0.0.1", port_k == 0 ? srv->port_login() : srv->port_peta(1)));
        testing::internal::CaptureStdout();
        size_t awal = srv->jumlah_sambungan();
        bool tulis = false;
        jalankan(*srv, {}, [&] {
            auto st = s.poll();
            if (st == mesin::TcpStream::Status::Connected && !tulis) tulis = s.write(bytes);
            return tulis && srv->jumlah_sambungan() <= awal && st != mesin::TcpStream::Status::Connected;
        });
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find("diputus: "), std::string::npos) << "case of " << bytes.size() << " bytes: " << out;
    }
    auto k = klien();
    EXPECT_TRUE(uji::masuk(*srv, *k));
}

// --- the world ---------------------------------------------------------------

// The whole way a player goes: town, walk, pick up, chat, spell, the gate to
// the field, a creature fought until it dies, the cave on the second map server.
TEST_F(ServerUji, APlayersWayThroughTownFieldAndCave) {
    mulai();
    auto k = klien();
    testing::internal::CaptureStdout();
    ASSERT_TRUE(uji::masuk(*srv, *k));
    ASSERT_EQ(k->peta, 1);
    // Map cells come through chunk requests (no pack on this client).
    ASSERT_TRUE(jalankan(*srv, {k.get()}, [&] { return k->sel.size() >= 5; }));

    // Walk to the apple near the start and pick it up.
    ASSERT_TRUE(uji::jalan_ke(*srv, *k, 62, 47));
    k->c.send_pungut(false);
    ASSERT_TRUE(jalankan(*srv, {k.get()}, [&] { return k->ada_chat("You pick up 2 Apple."); }));
    bool apel = false;
    for (const auto& [slot, b] : k->tas) apel |= b.nama == "Apple" && b.jumlah == 7;
    EXPECT_TRUE(apel);

    // Speech comes back to the speaker's screen too.
    k->c.send_say("hello town");
    ASSERT_TRUE(jalankan(*srv, {k.get()}, [&] { return !k->ucapan.empty(); }));
    EXPECT_EQ(k->ucapan.back().second, "demo: hello town");

    // A spell cast at once (Heal, slot 2) starts its cool-down; a second cast is refused as text.
    k->c.send_sihir(2);
    ASSERT_TRUE(jalankan(*srv, {k.get()}, [&] { return !k->aether.empty(); }));
    EXPECT_EQ(k->aether.back(), std::make_pair(2, (int64_t)4));
    k->c.send_sihir(2);
    ASSERT_TRUE(jalankan(*srv, {k.get()}, [&] { return k->ada_chat("You must wait 4 seconds."); }));

    // Through the east gate to the field (same map server).
    ASSERT_TRUE(uji::jalan_ke(*srv, *k, 119, 45));
    ASSERT_TRUE(jalankan(*srv, {k.get()}, [&] { return k->peta == 2 && k->id_sendiri(); }));
    EXPECT_FALSE(k->ada_log("moving to map server"));

    // The nearest creature: walk up to it, face it and hit it until it dies.
    uint32_t sasaran = 0;
    for (int coba = 0; coba < 40 && !sasaran; ++coba) {
        int terbaik = 1 << 30;
        for (auto& [id, e] : srv->dunia().entitas()) {
            if (!e.ada || e.jenis != server::JenisEntitas::MAKHLUK || e.peta != 2) continue;
            int jarak = std::abs(e.x - k->x) + std::abs(e.y - k->y);
            if (jarak < terbaik) terbaik = jarak, sasaran = id;
        }
    }
    ASSERT_NE(sasaran, 0u);
    bool mati = false;
    for (int i = 0; i < 3000 && !mati; ++i) {
        server::Entitas* m = srv->dunia().cari_entitas(sasaran);
        if (!m || !m->ada) {
            mati = true;
            break;
        }
        const int dx = m->x - k->x, dy = m->y - k->y;
        if (std::abs(dx) + std::abs(dy) == 1) {
            const int arah = dx == 1 ? 1 : dx == -1 ? 3 : dy == 1 ? 2 : 0;
            k->c.send_hadap(arah);
            k->c.send_attack();
            jalankan(*srv, {k.get()}, [] { return false; }, 0.02);
            continue;
        }
        // Stand next to it.
        auto a = uji::arah_menuju(*srv, *k, m->x, m->y);
        if (a) uji::langkah(*srv, *k, *a);
        else jalankan(*srv, {k.get()}, [] { return false; }, 0.05);
    }
    ASSERT_TRUE(mati);
    ASSERT_TRUE(jalankan(*srv, {k.get()}, [&] {
        return std::find(k->hilang.begin(), k->hilang.end(), sasaran) != k->hilang.end();
    }));
    bool luka = false;
    for (auto& [id, p, l] : k->nyawa) luka |= id == sasaran && l > 0;
    EXPECT_TRUE(luka);
    EXPECT_TRUE(k->ada_chat("dies."));
    EXPECT_TRUE(k->ada_chat(" experience"));

    // The cave lies on the second map server: the warp there moves the client over.
    ASSERT_TRUE(uji::jalan_ke(*srv, *k, 240, 59, 4000));
    ASSERT_TRUE(jalankan(*srv, {k.get()}, [&] { return k->peta == 3 && k->id_sendiri(); }));
    EXPECT_TRUE(k->ada_log(std::string("moving to map server 127.0.0.1:") + std::to_string(srv->port_peta(2))));
    const server::Pemain* p = srv->dunia().cari_pemain(1);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->server, 2);
    std::string out = testing::internal::GetCapturedStdout();
    // What the client sent is in the server's log, and its password is not.
    EXPECT_NE(out.find("login nama=demo"), std::string::npos);
    EXPECT_NE(out.find("demo: jalan arah="), std::string::npos);
    EXPECT_NE(out.find("demo: serang"), std::string::npos);
    EXPECT_NE(out.find("demo: ucap jenis=0 teks=\"hello town\""), std::string::npos);
    EXPECT_EQ(out.find("sandi=demo"), std::string::npos);
}

TEST_F(ServerUji, StepsIntoWallsAndPeopleAreCorrected) {
    mulai();
    auto k = klien();
    ASSERT_TRUE(uji::masuk(*srv, *k));
    server::PetaServer* m = srv->dunia().peta(1);
    // Walk up column 60 to the well (an object that blocks).
    ASSERT_TRUE(uji::jalan_ke(*srv, *k, 60, 42));
    ASSERT_TRUE(m->tembok(60, 41));
    const int pos = k->posisi;
    EXPECT_FALSE(uji::langkah(*srv, *k, 0));
    EXPECT_EQ(k->posisi, pos + 1);  // a position message put the client back
    EXPECT_EQ(std::make_pair(k->x, k->y), std::make_pair(60, 42));
    // A step claimed from a tile the player is not on is corrected too.
    k->c.send_walk(2, 10, 10);
    ASSERT_TRUE(jalankan(*srv, {k.get()}, [&] { return k->posisi == pos + 2; }));
    EXPECT_EQ(std::make_pair(k->x, k->y), std::make_pair(60, 42));
}

TEST_F(ServerUji, ValidationAnswersOnlyTheChunkThatDiffers) {
    // The server's town has one cell changed against the client's pack.
    mulai(R"({"ubah_sel": [{"peta": 1, "x": 40, "y": 25, "sel": [7, 1, 0]}]})");
    auto k = klien();
    k->pakai_paket = true;
    ASSERT_TRUE(uji::masuk(*srv, *k));
    ASSERT_TRUE(jalankan(*srv, {k.get()}, [&] { return k->sel.size() == 1; }));
    jalankan(*srv, {k.get()}, [] { return false; }, 0.3);
    ASSERT_EQ(k->sel.size(), 1u);
    EXPECT_EQ(k->sel[0], std::make_tuple(34, 19, 17, 19));  // the chunk holding (40, 25)

    // A walk box whose checksum differs from the server's cells is answered with them;
    // one that matches, or that the client could not fill (checksum 0), is not.
    auto arah = uji::arah_menuju(*srv, *k, k->x, k->y + 2);
    ASSERT_TRUE(arah);
    const server::PetaServer* m = srv->dunia().peta(1);
    std::vector<int32_t> benar;
    for (int y = 10; y < 12; ++y)
        for (int x = 10; x < 13; ++x)
            for (int i = 0; i < 3; ++i) benar.push_back(m->sel[(size_t)y * m->w + x][(size_t)i]);
    const int kotak_benar[5] = {10, 10, 3, 2, protokol::QvClient::crc_peta(benar)};
    const int kotak_salah[5] = {39, 24, 3, 2, kotak_benar[4] ^ 0x5A5A};
    const int kotak_nol[5] = {50, 24, 3, 2, 0};
    k->c.send_walk(*arah, k->x, k->y, 80, kotak_benar);
    k->c.send_walk((*arah + 2) % 4, k->x + uji::DX[*arah], k->y + uji::DY[*arah], 80, kotak_nol);
    k->c.send_walk(*arah, k->x, k->y, 80, kotak_salah);
    ASSERT_TRUE(jalankan(*srv, {k.get()}, [&] { return k->sel.size() == 2; }));
    jalankan(*srv, {k.get()}, [] { return false; }, 0.2);
    ASSERT_EQ(k->sel.size(), 2u);
    EXPECT_EQ(k->sel[1], std::make_tuple(39, 24, 3, 2));
}

TEST_F(ServerUji, TwoPlayersSeeEachOtherWalkAndTrade) {
    mulai();
    ASSERT_TRUE(srv->akun().buat("Bodo", "bo-pass", {}));
    auto a = klien(), b = klien();
    ASSERT_TRUE(uji::masuk(*srv, *a));
    ASSERT_TRUE(uji::masuk(*srv, *b, "Bodo", "bo-pass"));
    const uint32_t ida = *a->id_sendiri(), idb = *b->id_sendiri();
    ASSERT_TRUE(jalankan(*srv, {a.get(), b.get()}, [&] { return a->entitas.count(idb) && b->entitas.count(ida); }));
    EXPECT_EQ(b->entitas[ida].name, "demo");

    // A walks; B sees the step.
    auto arah = uji::arah_menuju(*srv, *a, a->x, a->y + 3);
    ASSERT_TRUE(arah);
    ASSERT_TRUE(uji::langkah(*srv, *a, *arah, {b.get()}));
    ASSERT_TRUE(jalankan(*srv, {a.get(), b.get()}, [&] { return b->entitas[ida].x == a->x && b->entitas[ida].y == a->y; }));

    // A offers its sword (bag slot 3) and 10 gold; both accept.
    a->c.send_tukar_mulai(idb);
    ASSERT_TRUE(jalankan(*srv, {a.get(), b.get()}, [&] { return !a->tukar.empty() && !b->tukar.empty(); }));
    EXPECT_EQ(a->tukar[0], "mulai Bodo");
    EXPECT_EQ(b->tukar[0], "mulai demo");
    ASSERT_EQ(a->tas[3].nama, "Short Sword");
    a->c.send_tukar_barang(idb, 3);
    a->c.send_tukar_emas(idb, 10);
    ASSERT_TRUE(jalankan(*srv, {a.get(), b.get()}, [&] { return b->tukar.size() >= 2; }));
    EXPECT_EQ(b->tukar[1], "barang 1 Short Sword");
    a->c.send_tukar_setuju(idb);
    b->c.send_tukar_setuju(ida);
    ASSERT_TRUE(jalankan(*srv, {a.get(), b.get()}, [&] {
        return std::count(b->tukar.begin(), b->tukar.end(), "pesan 5 0 Trade complete.") == 1;
    }));
    bool pedang = false;
    for (const auto& [slot, x] : b->tas) pedang |= x.nama == "Short Sword";
    EXPECT_TRUE(pedang);
    EXPECT_FALSE(a->tas.count(3));
    EXPECT_EQ(srv->dunia().cari_pemain(idb)->gold, 110u);
    EXPECT_EQ(srv->dunia().cari_pemain(ida)->gold, 90u);

    // With exchange switched off, B takes no trades.
    b->c.send_pengaturan(8);
    ASSERT_TRUE(jalankan(*srv, {a.get(), b.get()}, [&] { return b->ada_chat("Exchange: off"); }));
    a->c.send_tukar_mulai(idb);
    ASSERT_TRUE(jalankan(*srv, {a.get(), b.get()}, [&] { return a->ada_chat("Bodo does not trade now."); }));
}

TEST_F(ServerUji, ScenarioSendsFramesAndClosesAtItsStage) {
    // A chat frame at entry and a flood of notices.
    mulai(R"({"kirim": [{"tahap": "masuk", "op": 10, "hex": "0300036869210a"}],
              "banjir": {"tahap": "masuk", "op": 10, "hex": "0300026f6b", "jumlah": 200}})");
    auto k = klien();
    ASSERT_TRUE(uji::masuk(*srv, *k));
    ASSERT_TRUE(jalankan(*srv, {k.get()}, [&] { return k->chat.size() >= 201; }));
    EXPECT_TRUE(k->ada_chat("hi!"));

    srv.reset();
    mulai(R"({"tutup": "login"})");
    auto k2 = klien();
    k2->c.connect_to_server("demo", "demo");
    ASSERT_TRUE(jalankan(*srv, {k2.get()}, [&] { return k2->putus > 0; }));
    EXPECT_FALSE(k2->ada_log("entering map server"));
}

TEST_F(ServerUji, SilentChunksAreRetriedByTheClient) {
    mulai(R"({"diam_chunk": true})");
    mesin::Clock::set_manual(true);
    auto k = klien();
    testing::internal::CaptureStdout();
    ASSERT_TRUE(uji::masuk(*srv, *k));
    jalankan(*srv, {k.get()}, [] { return false; }, 0.2);
    mesin::Clock::advance(3.0);
    jalankan(*srv, {k.get()}, [] { return false; }, 0.2);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("[map] potongan 0,0 tidak dijawab, diminta ulang (1)"), std::string::npos) << out;
    EXPECT_TRUE(k->sel.empty());
}

TEST_F(ServerUji, KeepAliveIsAnsweredAndChecked) {
    mulai(R"({"keep_alive_detik": 1})");
    mesin::Clock::set_manual(true);
    auto k = klien();
    testing::internal::CaptureStdout();
    ASSERT_TRUE(uji::masuk(*srv, *k));
    mesin::Clock::advance(1.5);
    jalankan(*srv, {k.get()}, [] { return false; }, 0.3);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("keep_alive: dijawab"), std::string::npos) << out;
    EXPECT_EQ(k->putus, 0);
}

// More connections than the table holds, none of which ever says a word,
// some of them to a map server: a normal login still gets its greeting and
// enters. Past the login limit the silent ones are closed; past the
// keep-alive limit so is a player who stopped answering, while one who
// answers stays.
TEST_F(ServerUji, SilentConnectionsNeverKeepALoginOut) {
    mulai(R"({"batas_login_detik": 3, "keep_alive_detik": 1})");
    ASSERT_TRUE(srv->akun().buat("Bodo", "bo-pass", {}));
    mesin::Clock::set_manual(true);
    std::vector<std::unique_ptr<mesin::TcpStream>> diam;
    for (int i = 0; i < 350; ++i) {
        diam.push_back(std::make_unique<mesin::TcpStream>());
        ASSERT_TRUE(diam.back()->connect_to("127.0.0.1", i % 5 == 4 ? srv->port_peta(1) : srv->port_login()));
        srv->poll(0);
    }
    // Every one is taken in while the clock stands still.
    auto menyambung = [&] {
        size_t n = 0;
        for (auto& s : diam) n += s->poll() == mesin::TcpStream::Status::Connecting;
        return n;
    };
    for (int i = 0; i < 5000 && menyambung() > 0; ++i) {
        srv->poll(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(menyambung(), 0u);
    srv->poll(0);
    EXPECT_EQ(srv->jumlah_sambungan(), server::Server::MAKS_SAMBUNGAN);

    auto k = klien();
    auto k2 = klien();
    testing::internal::CaptureStdout();
    const bool masuk = uji::masuk(*srv, *k) && uji::masuk(*srv, *k2, "Bodo", "bo-pass");
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(k->ada_log("Connected to login server"));
    ASSERT_TRUE(masuk);
    EXPECT_NE(out.find("diputus: tempat diberikan ke sambungan baru"), std::string::npos);
    EXPECT_EQ(out.find("yang baru ditolak"), std::string::npos);

    // k2 falls silent; k goes on answering keep-alives.
    const int64_t t0 = mesin::Clock::msec();
    testing::internal::CaptureStdout();
    jalankan(*srv, {k.get()}, [&] { return mesin::Clock::msec() - t0 > 45000; }, 60);
    out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("diputus: belum masuk setelah 3 detik"), std::string::npos);
    EXPECT_NE(out.find("diputus: keep-alive tidak dijawab"), std::string::npos);
    EXPECT_NE(out.find("keep_alive: dijawab"), std::string::npos);
    EXPECT_EQ(srv->jumlah_sambungan(), 1u) << "only the player who answers";
    EXPECT_EQ(k->putus, 0);
    ASSERT_EQ(srv->dunia().pemain().size(), 1u);
    EXPECT_EQ(srv->dunia().pemain().begin()->second.nama, "demo");
}

// After a refused login the client keeps its connection while the player
// types again; were it cut, the client would take it for a lost connection.
TEST_F(ServerUji, AnAnsweredLoginConnectionOutlivesTheLoginLimit) {
    mulai(R"({"batas_login_detik": 1})");
    mesin::Clock::set_manual(true);
    auto k = klien();
    k->c.connect_to_server("demo", "wrong");
    ASSERT_TRUE(jalankan(*srv, {k.get()}, [&] { return k->ada_log("login failed"); }));
    const int64_t t0 = mesin::Clock::msec();
    jalankan(*srv, {k.get()}, [&] { return mesin::Clock::msec() - t0 > 5000; });
    EXPECT_EQ(k->putus, 0);
    EXPECT_EQ(srv->jumlah_sambungan(), 1u);
}

TEST_F(ServerUji, ACreatureFightsBackUntilThePlayerDiesAndWakesInTown) {
    mulai(R"({"makhluk_diam": true})");
    mesin::Clock::set_manual(true);
    auto k = klien();
    ASSERT_TRUE(uji::masuk(*srv, *k));
    server::Pemain* p = srv->dunia().cari_pemain(1);
    // Put a golem next to the player and hit it once.
    server::Entitas* golem = nullptr;
    for (auto& [id, e] : srv->dunia().entitas())
        if (e.jenis == server::JenisEntitas::MAKHLUK && e.nama == "Stone Golem") golem = &e;
    ASSERT_TRUE(golem);
    golem->peta = 1;
    golem->x = p->x;
    golem->y = p->y + 1;
    k->c.send_hadap(2);
    k->c.send_attack();
    ASSERT_TRUE(jalankan(*srv, {k.get()}, [&] { return k->ada_chat("You have died."); }, 120));
    ASSERT_TRUE(jalankan(*srv, {k.get()}, [&] { return k->ada_chat("You wake up in town."); }, 10));
    EXPECT_EQ(p->hp, p->hp_maks());
    EXPECT_EQ(k->peta, 1);
}

TEST_F(ServerUji, SpellKindsTargetAnswerAndRefusal) {
    mulai(R"({"makhluk_diam": true})");
    auto k = klien();
    ASSERT_TRUE(uji::masuk(*srv, *k));
    // Kind 2 without a creature: refused as text.
    k->c.send_sihir(1, 12345);
    ASSERT_TRUE(jalankan(*srv, {k.get()}, [&] { return k->ada_chat("needs a creature"); }));
    // Kind 2 on a creature in reach.
    server::Pemain* p = srv->dunia().cari_pemain(1);
    server::Entitas* m = nullptr;
    for (auto& [id, e] : srv->dunia().entitas())
        if (e.jenis == server::JenisEntitas::MAKHLUK && e.nama == "Stone Golem") m = &e;
    ASSERT_TRUE(m);
    m->peta = 1;
    m->x = p->x + 2;
    m->y = p->y;
    k->c.send_sihir(1, m->id);
    ASSERT_TRUE(jalankan(*srv, {k.get()}, [&] { return !k->nyawa.empty(); }));
    EXPECT_EQ(std::get<0>(k->nyawa.back()), m->id);
    // Kind 1 with its typed answer: Recall to the cave moves to the second map server.
    k->c.send_sihir(4, 0, "cave");
    ASSERT_TRUE(jalankan(*srv, {k.get()}, [&] { return k->peta == 3 && k->id_sendiri(); }));
    EXPECT_TRUE(k->ada_log("moving to map server"));
}

TEST_F(ServerUji, ShopAndDialogs) {
    mulai(R"({"makhluk_diam": true})");
    auto k = klien();
    ASSERT_TRUE(uji::masuk(*srv, *k));
    const uint32_t bram = data::NPC_AWAL + 3 - 2;
    ASSERT_TRUE(uji::jalan_ke(*srv, *k, 64, 48));
    k->c.send_klik(bram);
    ASSERT_TRUE(jalankan(*srv, {k.get()}, [&] { return !k->dialog.empty(); }));
    EXPECT_EQ(k->dialog.back().bentuk, protokol::BentukDialog::MENU);
    ASSERT_EQ(k->dialog.back().menu.size(), 3u);
    k->c.send_menu(bram, 1);
    ASSERT_TRUE(jalankan(*srv, {k.get()}, [&] { return k->dialog.size() == 2; }));
    EXPECT_EQ(k->dialog.back().bentuk, protokol::BentukDialog::BELI);
    ASSERT_FALSE(k->dialog.back().barang.empty());
    k->c.send_beli(bram, "Red Potion");
    ASSERT_TRUE(jalankan(*srv, {k.get()}, [&] { return k->ada_chat("You buy the Red Potion for 10 gold."); }));
    EXPECT_EQ(srv->dunia().cari_pemain(1)->gold, 90u);
    // Sell: the list names bag slots, which come back one less.
    k->c.send_klik(bram);
    jalankan(*srv, {k.get()}, [&] { return k->dialog.size() == 3; });
    k->c.send_menu(bram, 2);
    ASSERT_TRUE(jalankan(*srv, {k.get()}, [&] { return k->dialog.size() == 4; }));
    ASSERT_EQ(k->dialog.back().bentuk, protokol::BentukDialog::JUAL);
    ASSERT_FALSE(k->dialog.back().slot.empty());
    EXPECT_EQ(k->dialog.back().slot[0], 0);  // bag slot 1
    k->c.send_jual(bram, 2);                 // bag slot 3: the sword
    ASSERT_TRUE(jalankan(*srv, {k.get()}, [&] { return k->ada_chat("You sell the Short Sword"); }));
}

TEST_F(ServerUji, ProfilesStatusGroupsAndThePlayerList) {
    mulai(R"({"makhluk_diam": true})");
    ASSERT_TRUE(srv->akun().buat("Bodo", "bo-pass", {}));
    auto a = klien(), b = klien();
    ASSERT_TRUE(uji::masuk(*srv, *a));
    ASSERT_TRUE(uji::masuk(*srv, *b, "Bodo", "bo-pass"));
    const uint32_t idb = *b->id_sendiri();
    std::vector<protokol::InfoPemain> profil;
    std::vector<protokol::StatusPenuh> status;
    std::vector<std::string> kelas;
    std::vector<std::vector<protokol::AnggotaGrup>> grup;
    std::vector<std::vector<protokol::EntriPemain>> daftar;
    a->c.info_pemain.connect([&](const protokol::InfoPemain& x) { profil.push_back(x); });
    a->c.status_penuh.connect([&](const protokol::StatusPenuh& x) { status.push_back(x); });
    a->c.kelas.connect([&](const std::string& x) { kelas.push_back(x); });
    b->c.grup_daftar.connect([&](const std::vector<protokol::AnggotaGrup>& x) { grup.push_back(x); });
    a->c.daftar_pemain.connect([&](const std::vector<protokol::EntriPemain>& x) { daftar.push_back(x); });

    // The other player's profile, found by the client's search for the clicked id.
    a->c.send_klik(idb);
    ASSERT_TRUE(jalankan(*srv, {a.get(), b.get()}, [&] { return !profil.empty(); }));
    EXPECT_EQ(profil[0].nama, "Bodo");
    EXPECT_EQ(profil[0].id, idb);
    EXPECT_TRUE(profil[0].boleh_tukar);
    EXPECT_EQ(profil[0].perlengkapan, "Level 1");
    // One's own full status.
    a->c.send_klik(0xFFFFFFFFu);
    ASSERT_TRUE(jalankan(*srv, {a.get(), b.get()}, [&] { return !status.empty(); }));
    EXPECT_EQ(kelas.back(), "Fighter");
    EXPECT_EQ(status[0].boleh_tukar, true);

    // A group of two, and its chat reaches the other member.
    a->c.send_grup_undang("Bodo");
    ASSERT_TRUE(jalankan(*srv, {a.get(), b.get()}, [&] { return !grup.empty(); }));
    ASSERT_EQ(grup.back().size(), 2u);
    ASSERT_TRUE(a->c.send_bisik("!!", "meet at the well"));
    ASSERT_TRUE(jalankan(*srv, {a.get(), b.get()}, [&] { return b->ada_chat("[!demo] meet at the well"); }));
    // A whisper to someone offline is refused as text.
    a->c.send_bisik("Nobody", "hi");
    ASSERT_TRUE(jalankan(*srv, {a.get(), b.get()}, [&] { return a->ada_chat("Nobody is not online."); }));

    a->c.send_daftar_pemain();
    ASSERT_TRUE(jalankan(*srv, {a.get(), b.get()}, [&] { return !daftar.empty(); }));
    EXPECT_EQ(daftar[0].size(), 2u);
}

TEST_F(ServerUji, BoardsAndMail) {
    mulai(R"({"makhluk_diam": true})");
    ASSERT_TRUE(srv->akun().buat("Bodo", "bo-pass", {}));
    auto a = klien();
    ASSERT_TRUE(uji::masuk(*srv, *a));
    std::vector<protokol::InfoPapan> papan;
    a->c.papan.connect([&](const protokol::InfoPapan& x) { papan.push_back(x); });
    a->c.send_papan_daftar();
    ASSERT_TRUE(jalankan(*srv, {a.get()}, [&] { return !papan.empty(); }));
    EXPECT_EQ(papan[0].bentuk, "daftar_papan");
    ASSERT_EQ(papan[0].daftar.size(), 3u);  // Town News, Market and the read-only Notices
    EXPECT_EQ(papan[0].daftar[0].judul, "Town News");

    ASSERT_TRUE(a->c.send_papan_tulis(1, "Lost cat", "Grey, answers to Mog."));
    ASSERT_TRUE(a->c.send_papan_tulis(0, "Bodo: hello", "See you at the gate."));
    ASSERT_TRUE(jalankan(*srv, {a.get()}, [&] { return a->ada_chat("Your letter is sent."); }));
    a->c.send_papan_isi(1);
    ASSERT_TRUE(jalankan(*srv, {a.get()}, [&] { return papan.size() == 2; }));
    ASSERT_EQ(papan[1].daftar.size(), 1u);
    a->c.send_papan_baca(1, papan[1].daftar[0].id);
    ASSERT_TRUE(jalankan(*srv, {a.get()}, [&] { return papan.size() == 3; }));
    EXPECT_EQ(papan[2].isi.value_or(""), "Grey, answers to Mog.");

    // The letter waits in Bodo's mail box, after a restart too.
    srv.reset();
    mulai();
    auto b = klien();
    ASSERT_TRUE(uji::masuk(*srv, *b, "Bodo", "bo-pass"));
    std::vector<protokol::InfoPapan> surat;
    b->c.papan.connect([&](const protokol::InfoPapan& x) { surat.push_back(x); });
    b->c.send_papan_isi(0);
    ASSERT_TRUE(jalankan(*srv, {b.get()}, [&] { return !surat.empty(); }));
    EXPECT_EQ(surat[0].surat, true);
    ASSERT_EQ(surat[0].daftar.size(), 1u);
    EXPECT_EQ(surat[0].daftar[0].judul, "hello");
    EXPECT_EQ(surat[0].daftar[0].penulis, "demo");
}

TEST_F(ServerUji, BagUseDropAndPickUp) {
    mulai(R"({"makhluk_diam": true})");
    auto k = klien();
    ASSERT_TRUE(uji::masuk(*srv, *k));
    ASSERT_EQ(k->tas[2].nama, "Apple");
    ASSERT_EQ(k->tas[2].jumlah, 5);
    k->c.send_makan(2);
    ASSERT_TRUE(jalankan(*srv, {k.get()}, [&] { return k->tas[2].jumlah == 4; }));
    EXPECT_TRUE(k->ada_chat("You eat the Apple."));
    // Potions cannot be eaten.
    k->c.send_makan(1);
    ASSERT_TRUE(jalankan(*srv, {k.get()}, [&] { return k->ada_chat("You cannot eat the Red Potion."); }));
    // Drop the whole stack: it lies on the own tile for everyone to see, and comes back.
    k->c.send_buang_barang(2, 1);
    ASSERT_TRUE(jalankan(*srv, {k.get()}, [&] { return !k->tas.count(2); }));
    bool di_tanah = false;
    for (auto& [id, e] : k->entitas) di_tanah |= e.kind == "item" && e.look == 12 && e.x == k->x && e.y == k->y;
    EXPECT_TRUE(di_tanah);
    k->c.send_pungut_jenis(0);
    ASSERT_TRUE(jalankan(*srv, {k.get()}, [&] { return k->ada_chat("You pick up 4 Apple."); }));
    // Wearing the sword empties its slot and shows on the own record.
    k->c.send_pakai_barang(3);
    ASSERT_TRUE(jalankan(*srv, {k.get()}, [&] { return !k->tas.count(3); }));
    EXPECT_EQ(srv->dunia().cari_pemain(1)->pakai[1], 1);
    // Swapping slots moves both.
    k->c.send_pindah_barang(1, 10);
    ASSERT_TRUE(jalankan(*srv, {k.get()}, [&] { return k->tas.count(10) && !k->tas.count(1); }));
}

// A stream whose keep-alive answers are spoiled on the way out.
class StreamRusak : public mesin::TcpStream {
public:
    bool write(std::span<const uint8_t> b) override {
        protokol::Bytes c(b.begin(), b.end());
        if (c.size() > 8 && c[0] == 170 && c[3] == 117) c[6] ^= 0x55;
        return mesin::TcpStream::write(c);
    }
};

TEST_F(ServerUji, AWrongKeepAliveAnswerDropsTheClient) {
    mulai(R"({"keep_alive_detik": 1})");
    mesin::Clock::set_manual(true);
    auto k = klien();
    k->c.set_stream_factory([] { return std::make_unique<StreamRusak>(); });
    testing::internal::CaptureStdout();
    ASSERT_TRUE(uji::masuk(*srv, *k));
    mesin::Clock::advance(1.5);
    ASSERT_TRUE(jalankan(*srv, {k.get()}, [&] { return k->putus > 0; }, 2));
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("diputus: jawaban keep-alive salah"), std::string::npos) << out;
    EXPECT_TRUE(srv->dunia().pemain().empty());
}

// A stream the test can write raw frames into, on the client's own connection.
class StreamSuntik : public mesin::TcpStream {
public:
    static inline StreamSuntik* terakhir = nullptr;
    StreamSuntik() { terakhir = this; }
    ~StreamSuntik() override {
        if (terakhir == this) terakhir = nullptr;
    }
};

TEST_F(ServerUji, RandomCommandsAfterLoginNeverBreakTheServer) {
    mulai(R"({"makhluk_diam": true})");
    auto k = klien();
    k->c.set_stream_factory([] { return std::make_unique<StreamSuntik>(); });
    ASSERT_TRUE(uji::masuk(*srv, *k));
    const int ops[] = {5, 6, 7, 8, 13, 14, 15, 17, 18, 19, 23, 24, 25, 26, 27, 28, 29, 31, 32, 36, 41, 42,
                       45, 46, 48, 50, 56, 57, 58, 59, 67, 74, 79, 107, 117, 119, 200};
    uint32_t acak = 12345;
    auto berikut = [&] {
        acak = acak * 1103515245u + 12345u;
        return acak >> 8;
    };
    testing::internal::CaptureStdout();
    int seq = 100;
    // Long enough for every command: each reaches its handler with random fields.
    for (int i = 0; i < 1500 && StreamSuntik::terakhir && k->putus == 0; ++i) {
        protokol::Bytes data(15 + berikut() % 30);
        for (uint8_t& b : data) b = (uint8_t)(berikut() % 4 == 0 ? 0 : berikut());
        const int op = ops[berikut() % std::size(ops)];
        StreamSuntik::terakhir->write(protokol::QvProto::build(op, ++seq % 256, data, k->c.table(), k->c.kunci()));
        if (i % 20 == 0) jalankan(*srv, {k.get()}, [] { return false; }, 0.01);
    }
    jalankan(*srv, {k.get()}, [] { return false; }, 0.2);
    EXPECT_EQ(k->putus, 0);
    // Then a command too short for its fields: the client is dropped with the reason.
    ASSERT_TRUE(StreamSuntik::terakhir);
    StreamSuntik::terakhir->write(protokol::QvProto::build(67, ++seq % 256, protokol::Bytes{1, 0}, k->c.table(), k->c.kunci()));
    ASSERT_TRUE(jalankan(*srv, {k.get()}, [&] { return k->putus > 0; }));
    std::string out = testing::internal::GetCapturedStdout();
    size_t perintah = 0;
    for (size_t at = out.find("demo: "); at != std::string::npos; at = out.find("demo: ", at + 1)) ++perintah;
    EXPECT_GT(perintah, 1000u);
    EXPECT_NE(out.find("diputus: perintah klik terlalu pendek (2 byte)"), std::string::npos);
    auto k2 = klien();
    EXPECT_TRUE(uji::masuk(*srv, *k2));
}

TEST_F(ServerUji, TheGuardAsksForTheWatchword) {
    mulai(R"({"makhluk_diam": true})");
    auto k = klien();
    ASSERT_TRUE(uji::masuk(*srv, *k));
    const uint32_t tomas = data::NPC_AWAL + 4 - 2;
    server::Pemain* p = srv->dunia().cari_pemain(1);
    p->x = 110;  // the guard stands at the east gate
    p->y = 43;
    k->c.send_klik(tomas);
    ASSERT_TRUE(jalankan(*srv, {k.get()}, [&] { return !k->dialog.empty(); }));
    EXPECT_EQ(k->dialog.back().bentuk, protokol::BentukDialog::MASUKAN);
    k->c.send_masukan(tomas, "Pelwyn");
    ASSERT_TRUE(jalankan(*srv, {k.get()}, [&] { return k->dialog.size() == 2; }));
    EXPECT_EQ(k->dialog.back().teks, "Pass, friend.");
}

TEST_F(ServerUji, TheCharacterIsKeptAcrossLoginsAndRestarts) {
    mulai(R"({"makhluk_diam": true})");
    auto k = klien();
    ASSERT_TRUE(uji::masuk(*srv, *k));
    ASSERT_TRUE(uji::jalan_ke(*srv, *k, 62, 47));
    k->c.send_pungut(false);
    ASSERT_TRUE(jalankan(*srv, {k.get()}, [&] { return k->ada_chat("You pick up"); }));
    k->c.putuskan();
    ASSERT_TRUE(jalankan(*srv, {}, [&] { return srv->dunia().pemain().empty(); }));

    srv.reset();
    mulai();
    auto k2 = klien();
    ASSERT_TRUE(uji::masuk(*srv, *k2));
    EXPECT_EQ(std::make_pair(k2->x, k2->y), std::make_pair(62, 47));
    ASSERT_TRUE(k2->tas.count(2));
    EXPECT_EQ(k2->tas[2].jumlah, 7);  // five apples and the two picked up
}

}  // namespace

TEST_F(ServerUji, ScenarioStandsANonPlayerCharacterAwayFromItsPlace) {
    // Number 2 (the healer) usually stands at 57,39 in town; a cell outside
    // the map and an unknown number are refused with a line.
    mulai(R"({"npc": [{"nomor": 2, "x": 70, "y": 40}, {"nomor": 3, "x": 5000, "y": 1}, {"nomor": 999, "x": 1, "y": 1}]})");
    auto k = klien();
    ASSERT_TRUE(uji::masuk(*srv, *k));
    const uint32_t mira = 3221225472u;
    ASSERT_TRUE(jalankan(*srv, {k.get()}, [&] { return k->entitas.count(mira) > 0; }));
    EXPECT_EQ(k->entitas[mira].x, 70);
    EXPECT_EQ(k->entitas[mira].y, 40);
    const auto& bram = srv->dunia().entitas().at(mira + 1);
    EXPECT_EQ(bram.x, 66);
    EXPECT_EQ(bram.y, 48);
}
