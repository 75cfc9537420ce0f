// The local server's trade as two of the project's own clients play it: the
// client sends its gold offer again before every acceptance.
#include <algorithm>
#include <cstdint>
#include <memory>

#include "klien_uji.h"
#include "mesin/files.h"
#include "server/lib/server.h"
#include "server/lib/skenario.h"

namespace {

using uji::Klien;
using uji::jalankan;

// Plays a trade between two logged-in clients against a server that runs inside the test, then
// compares the gold the server holds with what the offers add up to. SetUp logs both clients in
// and leaves a trade open between them, so a test begins with its offers. Progress is followed
// through the text lines gathered in a client's tukar list: a test sends something, then runs
// server and clients with jalankan until the expected line is there.
class TukarServer : public testing::Test {
protected:
    void SetUp() override {
        state = uji::folder_uji("pelwyn_tukar_state_");
        server::PengaturanServer p;
        // Port 0 lets the system pick a free port, so the clients have to ask the server for
        // port_login().
        p.port = 0;
        p.data = uji::folder_data();
        p.state = state;
        auto sk = server::Skenario::dari_teks("{}");
        ASSERT_TRUE(sk);
        p.skenario = *sk;
        srv = std::make_unique<server::Server>();
        ASSERT_TRUE(srv->mulai(p));
        ASSERT_TRUE(srv->akun().buat("Bodo", "bo-pass", {}));
        a = std::make_unique<Klien>(srv->port_login());
        b = std::make_unique<Klien>(srv->port_login());
        ASSERT_TRUE(uji::masuk(*srv, *a));
        ASSERT_TRUE(uji::masuk(*srv, *b, "Bodo", "bo-pass"));
        // k is captured by value because the handler outlives the loop variable; a reference would
        // dangle.
        for (Klien* k : {a.get(), b.get()})
            k->c.tukar_emas.connect([k](int sisi, int64_t n) {
                k->tukar.push_back("emas " + std::to_string(sisi) + " " + std::to_string(n));
            });
        ida = *a->id_sendiri();
        idb = *b->id_sendiri();
        ASSERT_TRUE(jalankan(*srv, {a.get(), b.get()}, [&] { return a->entitas.count(idb) && b->entitas.count(ida); }));
        a->c.send_tukar_mulai(idb);
        ASSERT_TRUE(jalankan(*srv, {a.get(), b.get()}, [&] { return !a->tukar.empty() && !b->tukar.empty(); }));
    }
    void TearDown() override {
        // The clients go before the server they talk to, and the state folder goes once the server
        // is gone.
        a.reset();
        b.reset();
        srv.reset();
        mesin::remove_tree(state);
    }
    // "OK" as the client's trade panel sends it: the gold offer, then the acceptance.
    void ok(Klien& k, uint32_t lawan, uint32_t emas) {
        k.c.send_tukar_emas(lawan, emas);
        k.c.send_tukar_setuju(lawan);
    }
    // Matches a whole line anywhere in the list. The tests do not clear the list, so waiting again
    // for a line already seen would succeed at once.
    bool ada(const Klien& k, const std::string& baris) {
        return std::count(k.tukar.begin(), k.tukar.end(), baris) > 0;
    }
    server::Pemain& pemain(uint32_t id) { return *srv->dunia().cari_pemain(id); }

    std::filesystem::path state;
    std::unique_ptr<server::Server> srv;
    std::unique_ptr<Klien> a, b;
    uint32_t ida = 0, idb = 0;
};

TEST_F(TukarServer, BothSidesPressingOkWithTheirUnchangedGoldCompleteTheTrade) {
    ASSERT_EQ(a->tas[3].nama, "Short Sword");
    a->c.send_tukar_barang(idb, 3);
    ok(*a, idb, 10);
    ASSERT_TRUE(jalankan(*srv, {a.get(), b.get()}, [&] { return ada(*b, "pesan 5 1 demo accepts the trade."); }));
    // B's own offer of 0 gold is no change: A's acceptance stands.
    ok(*b, ida, 0);
    ASSERT_TRUE(jalankan(*srv, {a.get(), b.get()}, [&] { return ada(*a, "pesan 5 0 Trade complete."); }));
    // Both purses start at 100, so A's offer of 10 gives 90 and 110.
    EXPECT_EQ(pemain(ida).gold, 90u);
    EXPECT_EQ(pemain(idb).gold, 110u);
}

TEST_F(TukarServer, AChangedOfferStillTakesBackBothAcceptances) {
    ok(*a, idb, 10);
    ASSERT_TRUE(jalankan(*srv, {a.get(), b.get()}, [&] { return ada(*b, "pesan 5 1 demo accepts the trade."); }));
    b->c.send_tukar_emas(ida, 5);  // B changes its offer: A must accept again
    ASSERT_TRUE(jalankan(*srv, {a.get(), b.get()}, [&] { return ada(*a, "emas 1 5"); }));
    b->c.send_tukar_setuju(ida);
    ASSERT_TRUE(jalankan(*srv, {a.get(), b.get()}, [&] { return ada(*a, "pesan 5 1 Bodo accepts the trade."); }));
    // Had A's first acceptance survived B's new offer, B's acceptance would have been the second
    // one and closed the trade.
    EXPECT_FALSE(ada(*a, "pesan 5 0 Trade complete."));
    ok(*a, idb, 10);
    ASSERT_TRUE(jalankan(*srv, {a.get(), b.get()}, [&] { return ada(*a, "pesan 5 0 Trade complete."); }));
    // Both offers move: 100 - 10 + 5 = 95 and 100 - 5 + 10 = 105.
    EXPECT_EQ(pemain(ida).gold, 95u);
    EXPECT_EQ(pemain(idb).gold, 105u);
}

TEST_F(TukarServer, GoldThatWouldOverflowTheReceiverCancelsTheTradeAndKeepsBothPurses) {
    pemain(ida).gold = 4'000'000'000u;
    pemain(idb).gold = 500'000'000u;
    // B can afford this, but 4,000,000,000 + 400,000,000 exceeds the 32-bit limit of
    // 4,294,967,295.
    ok(*b, ida, 400'000'000u);
    ASSERT_TRUE(jalankan(*srv, {a.get(), b.get()}, [&] { return ada(*a, "pesan 5 1 Bodo accepts the trade."); }));
    ok(*a, idb, 0);
    ASSERT_TRUE(jalankan(*srv, {a.get(), b.get()}, [&] {
        return std::any_of(a->tukar.begin(), a->tukar.end(), [](const std::string& s) { return s.rfind("pesan 4 0", 0) == 0; });
    }));
    EXPECT_FALSE(ada(*a, "pesan 5 0 Trade complete."));
    // A wrapped 32-bit sum would have left A with 105,032,704.
    EXPECT_EQ(pemain(ida).gold, 4'000'000'000u);
    EXPECT_EQ(pemain(idb).gold, 500'000'000u);
}

}  // namespace
