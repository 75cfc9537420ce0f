// The dialog, shop and crafting panels played against the local game server
// run in this process: the player taps the trader on the map, answers his
// menu, buys and sells in the shop, and crafts from the starting bag, all
// through the app's event path; both sides' gold and bag are checked.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "data/lib/tulis.h"
#include "gui/containers.h"
#include "gui/widgets.h"
#include "kontrol/kotak_seret.h"
#include "mesin/test_driver.h"
#include "support/klien_rakit.h"
#include "server/lib/server.h"
#include "sesi/adegan.h"
#include "support/folder_pengguna.h"
#include "ui/antarmuka_ui.h"
#include "ui/dialog.h"
#include "ui/racik.h"

namespace fs = std::filesystem;
using mesin::Vec2;

namespace {

[[maybe_unused]] uji::FolderPengguna* const folder_pengguna = uji::pasang_folder_pengguna("bermain_pengguna_");

constexpr int BRAM_X = 66, BRAM_Y = 48;  // the trader in the town
constexpr int RED_POTION = 10, HEALING_HERB = 23, SLIME_JELLY = 25;

// The sample data, written once: the server reads its maps, the client its pictures.
fs::path data_contoh() {
    static const fs::path d = [] {
        fs::path p = fs::temp_directory_path() / ("bermain_data_" + std::to_string(getpid()));
        data::OpsiTulis o;
        o.kecil = true;
        o.detik_musik = 1.0;
        std::string galat;
        if (!data::tulis_data(p, o, galat)) ADD_FAILURE() << galat;
        return p;
    }();
    return d;
}

class TokoRacik : public testing::Test {
protected:
    void SetUp() override {
        kerja = fs::path(testing::TempDir()) / ("bermain_" + std::to_string(getpid()));
        fs::remove_all(kerja);
        fs::create_directories(kerja / "state");
        server::PengaturanServer p;
        p.port = 0;
        p.data = data_contoh();
        p.state = kerja / "state";
        p.skenario.mulai = server::MulaiSkenario{1, BRAM_X, BRAM_Y + 1, 0};
        p.skenario.makhluk_diam = true;
        p.skenario.tanpa_makhluk = {1};
        srv = std::make_unique<server::Server>();
        ASSERT_TRUE(srv->mulai(p));

        ASSERT_TRUE(uji::rakit_klien(d, u, a, mesin::TestDriver::default_config(), false));
        a->mulai({"--login", "demo", "demo", data_contoh().string(), "127.0.0.1:" + std::to_string(srv->port_login())},
                 &d->app());
        ASSERT_TRUE(tunggu([&] { return a->di_dunia() && u->stats().gold && tas(RED_POTION) > 0; }));
    }
    void TearDown() override {
        if (u) u->lepas();
        a.reset();
        u.reset();
        d.reset();
        srv.reset();
        fs::remove_all(kerja);
    }
    void langkah() {
        d->step();
        srv->poll(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    bool tunggu(const std::function<bool()>& syarat, double detik = 15) {
        const auto batas = std::chrono::steady_clock::now() + std::chrono::milliseconds((int)(detik * 1000));
        while (!syarat()) {
            if (std::chrono::steady_clock::now() > batas) return false;
            langkah();
        }
        return true;
    }
    void diam(int n) {
        for (int i = 0; i < n; ++i) langkah();
    }
    void klik(gui::Control* c) {
        ASSERT_NE(c, nullptr);
        diam(1);  // laid out before its place is read
        ASSERT_TRUE(c->is_visible_in_tree()) << c->name;
        d->click(c->global_rect().center());
        diam(3);
    }
    // A tap on the middle of a map tile.
    void ketuk_petak(int x, int y) {
        const dunia::Dunia& w = a->world();
        const float z = w.zoom > 0 ? w.zoom : 1.0f;
        const Vec2 petak{x * 48.0f + 24, y * 48.0f + 24};
        d->click((petak - w.pusat_layar()) * z + w.ukuran_layar / 2.0f);
        diam(3);
    }
    ui::PanelDialog& dialog() { return u->panel_dialog(); }
    // The row of the dialog panel with this text.
    gui::Button* baris(const std::string& teks) {
        gui::Control* isi = dialog().daftar()->content();
        for (size_t i = 0; isi && i < isi->child_count(); ++i)
            if (auto* b = dynamic_cast<gui::Button*>(isi->child(i)); b && b->text() == teks) return b;
        return nullptr;
    }
    // Talks to the trader and picks a row of his menu (a tap highlights, the second answers).
    void ke_bram(const std::string& pilihan) {
        ketuk_petak(BRAM_X, BRAM_Y);
        ASSERT_TRUE(tunggu([&] { return dialog().terbuka() && baris(pilihan); })) << "no menu from the trader";
        klik(baris(pilihan));
        klik(baris(pilihan));
        ASSERT_TRUE(tunggu([&] { return dialog().terbuka() && dialog().bentuk() != ui::BentukTampil::MENU; }));
    }
    // Amount of an item in the client's bag (by icon: the local server's icon is the item number).
    int64_t tas(int nomor) const {
        int64_t n = 0;
        for (const auto& [slot, b] : u->isi_tas())
            if (b.icon == nomor) n += b.jumlah;
        return n;
    }
    server::Pemain& pemain() { return *srv->dunia().cari_pemain_nama("demo"); }
    int64_t tas_server(int nomor) {
        int64_t n = 0;
        for (const server::IsiTas& t : pemain().tas)
            if (t.nomor == nomor) n += t.jumlah;
        return n;
    }
    int64_t emas() const { return u->stats().gold.value_or(-1); }

    fs::path kerja;
    std::unique_ptr<server::Server> srv;
    std::unique_ptr<mesin::TestDriver> d;
    std::unique_ptr<ui::AntarmukaUi> u;
    std::unique_ptr<sesi::Adegan> a;
};

TEST_F(TokoRacik, BuysARedPotionFromTheTraderAndSellsItBack) {
    const int64_t emas_awal = emas(), ramuan_awal = tas(RED_POTION);
    ke_bram("Buy");
    if (HasFatalFailure()) return;
    ASSERT_EQ(dialog().bentuk(), ui::BentukTampil::BELI);
    klik(baris("Red Potion"));
    ASSERT_TRUE(tunggu([&] { return tas(RED_POTION) == ramuan_awal + 1 && emas() == emas_awal - 10; }))
        << "gold " << emas() << ", potions " << tas(RED_POTION);
    EXPECT_EQ(pemain().gold, (uint32_t)(emas_awal - 10));
    EXPECT_EQ(tas_server(RED_POTION), ramuan_awal + 1);

    ke_bram("Sell");
    if (HasFatalFailure()) return;
    ASSERT_EQ(dialog().bentuk(), ui::BentukTampil::JUAL);
    klik(baris("Red Potion"));
    ASSERT_TRUE(tunggu([&] { return tas(RED_POTION) == ramuan_awal && emas() == emas_awal - 10 + 5; }))
        << "gold " << emas() << ", potions " << tas(RED_POTION);
    EXPECT_EQ(pemain().gold, (uint32_t)(emas_awal - 5));
    EXPECT_EQ(tas_server(RED_POTION), ramuan_awal);
}

TEST_F(TokoRacik, CraftsARedPotionFromTheStartingHerbAndJelly) {
    const int64_t ramuan_awal = tas(RED_POTION), herba = tas(HEALING_HERB), jeli = tas(SLIME_JELLY);
    ASSERT_GT(herba, 0);
    ASSERT_GT(jeli, 0);
    u->buka_panel(dunia::JenisPanel::RACIK);
    diam(3);
    ui::PanelRacik& r = u->panel_racik();
    ASSERT_TRUE(r.terbuka());
    for (kontrol::KotakSeret* k : r.kotak_tas())
        if (k->tooltip_text == "Healing Herb" || k->tooltip_text == "Slime Jelly") klik(k);
    ASSERT_EQ(r.bahan().size(), 2u);
    klik(r.tombol_ok());
    EXPECT_FALSE(r.terbuka());
    ASSERT_TRUE(tunggu([&] { return tas(RED_POTION) == ramuan_awal + 1; })) << "potions " << tas(RED_POTION);
    EXPECT_EQ(tas(HEALING_HERB), herba - 1);
    EXPECT_EQ(tas(SLIME_JELLY), jeli - 1);
    EXPECT_EQ(tas_server(RED_POTION), ramuan_awal + 1);
    EXPECT_EQ(tas_server(HEALING_HERB), herba - 1);
}

}  // namespace
