// The local server's side of the character panel: the full status with the
// worn items at their slots, the legend marks and a class of the class
// table; unequipping by the client's part numbers; the helm switch
// (option 14) in the option word.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "klien_uji.h"
#include "mesin/files.h"
#include "server/lib/server.h"

namespace {

using uji::jalankan;

class ServerKarakter : public testing::Test {
protected:
    void SetUp() override {
        state = uji::folder_uji("pelwyn_server_karakter_");
        server::PengaturanServer p;
        p.port = 0;
        p.data = uji::folder_data();
        p.state = state;
        auto sk = server::Skenario::dari_teks("{}");
        ASSERT_TRUE(sk);
        p.skenario = *sk;
        srv = std::make_unique<server::Server>();
        ASSERT_TRUE(srv->mulai(p));
        k = std::make_unique<uji::Klien>(srv->port_login());
        k->c.status_penuh.connect([this](const protokol::StatusPenuh& s) { status.push_back(s); });
        k->c.stats.connect([this](const protokol::Stats& s) {
            if (s.setting) setting = s.setting;
        });
        ASSERT_TRUE(uji::masuk(*srv, *k));
    }
    void TearDown() override {
        k.reset();
        srv.reset();
        mesin::remove_tree(state);
    }
    // Asks for the full status and waits for it.
    const protokol::StatusPenuh& minta_status() {
        const size_t n = status.size();
        k->c.send_minta_status();
        EXPECT_TRUE(jalankan(*srv, {k.get()}, [&] { return status.size() > n; }));
        if (status.empty()) status.emplace_back();
        return status.back();
    }

    std::filesystem::path state;
    std::unique_ptr<server::Server> srv;
    std::unique_ptr<uji::Klien> k;
    std::vector<protokol::StatusPenuh> status;
    std::optional<int64_t> setting;
};

TEST_F(ServerKarakter, TheFullStatusHasWornItemsAtTheirSlotsLegendMarksAndAKnownClass) {
    ASSERT_TRUE(k->tas.count(3) && k->tas[3].nama == "Short Sword");
    k->c.send_pakai_barang(3);
    ASSERT_TRUE(jalankan(*srv, {k.get()}, [&] { return !k->tas.count(3); }));
    const protokol::StatusPenuh& s = minta_status();
    ASSERT_EQ(s.pakai.size(), 14u);
    EXPECT_EQ(s.pakai[0].nama, "Short Sword");
    for (size_t i = 1; i < 14; ++i) EXPECT_EQ(s.pakai[i].nama, "") << i;
    ASSERT_EQ(s.legenda.size(), 2u);
    EXPECT_EQ(s.legenda[0].teks, "Arrived in Pelwyn");
    EXPECT_EQ(s.legenda[1].teks, "Reached level 1");
    EXPECT_EQ(s.kelas, "Fighter");  // in the board's class table

    // The weapon's part number of the client's unequip puts it back in the bag.
    k->c.send_lepas(1);
    ASSERT_TRUE(jalankan(*srv, {k.get()}, [&] {
        for (const auto& [slot, b] : k->tas)
            if (b.nama == "Short Sword") return true;
        return false;
    }));
    EXPECT_EQ(minta_status().pakai[0].nama, "");
}

TEST_F(ServerKarakter, Option14TogglesTheHelmFlagOfTheOptionWord) {
    ASSERT_TRUE(jalankan(*srv, {k.get()}, [&] { return setting.has_value(); }));
    EXPECT_NE(*setting & 8192, 0);
    EXPECT_NE(*setting & 2, 0);  // group invitations accepted
    k->c.send_pengaturan(14);
    ASSERT_TRUE(jalankan(*srv, {k.get()}, [&] { return (*setting & 8192) == 0; }));
    k->c.send_pengaturan(14);
    ASSERT_TRUE(jalankan(*srv, {k.get()}, [&] { return (*setting & 8192) != 0; }));
}

}  // namespace
