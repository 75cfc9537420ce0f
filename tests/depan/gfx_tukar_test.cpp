// The bag and the trade played against the local game server in this
// process: the real client (interface, scene, world, window) driven by
// injected clicks, and a second player from the server tests' scripted
// client. With PELWYN_GAMBAR set to a folder the bag, the item panel and
// the trade mid-trade are saved there (PELWYN_GAMBAR_UKURAN=WxH sets the
// window size, PELWYN_GAMBAR_MODE=hp the phone mode).
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "data/lib/tulis.h"
#include "gui/line_edit.h"
#include "gui/widgets.h"
#include "mesin/canvas.h"
#include "mesin/files.h"
#include "mesin/test_driver.h"
#include "support/klien_rakit.h"
#include "server/klien_uji.h"
#include "server/lib/server.h"
#include "sesi/adegan.h"
#include "ui/antarmuka_ui.h"
#include "ui/info_barang.h"
#include "ui/kotak_chat.h"
#include "ui/tas.h"
#include "ui/tukar.h"

namespace fs = std::filesystem;
using mesin::Vec2;

namespace {

// The per-user folder is the one this test program sets up for all its
// files (gfx_depan_test.cpp): one folder per process, found once.

// The sample data (small), written once: the server reads its maps, the client its pictures.
struct DataContoh {
    fs::path d = fs::temp_directory_path() / ("tukar_data_" + std::to_string(getpid()));
    DataContoh() {
        std::string galat;
        data::OpsiTulis o;
        o.kecil = true;
        o.detik_musik = 1.0;
        if (!data::tulis_data(d, o, galat)) ADD_FAILURE() << galat;
    }
    ~DataContoh() { fs::remove_all(d); }
};
fs::path data_contoh() {
    static DataContoh c;
    return c.d;
}

class TukarLokal : public testing::Test {
protected:
    void SetUp() override {
        kerja = fs::path(testing::TempDir()) /
                (std::string("tukar_") + testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                 std::to_string(getpid()));
        fs::remove_all(kerja);
        fs::create_directories(kerja / "state");
        const char* mode = std::getenv("PELWYN_GAMBAR_MODE");
        fs::create_directories(mesin::user_data_dir());
        std::ofstream(mesin::user_data_dir() / "pengaturan.cfg")
            << "[tampilan]\nmode = \"" << (mode && std::string(mode) == "hp" ? "hp" : "tablet") << "\"\n";

        server::PengaturanServer p;
        p.port = 0;
        p.data = data_contoh();
        p.state = kerja / "state";
        srv = std::make_unique<server::Server>();
        ASSERT_TRUE(srv->mulai(p));
        ASSERT_TRUE(srv->akun().buat("Bodo", "bo-pass", {}));

        ASSERT_TRUE(uji::rakit_klien(d, u, a, uji::ukuran_gambar()));
        a->mulai({"--login", "demo", "demo", data_contoh().string(), "127.0.0.1:" + std::to_string(srv->port_login())},
                 &d->app());
        ASSERT_TRUE(tunggu([&] { return u->di_dunia() && u->isi_tas().count(3) > 0; }));
    }
    void TearDown() override {
        if (u) u->lepas();
        b.reset();
        a.reset();
        u.reset();
        d.reset();
        srv.reset();
        if (!HasFailure()) fs::remove_all(kerja);
    }
    void langkah() {
        d->step();
        if (b) b->c.poll();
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
        diam(1);
        ASSERT_TRUE(c && c->is_visible_in_tree());
        d->click(c->global_rect().center());
        diam(3);
    }
    void gambar(const std::string& nama) {
        const char* dir = std::getenv("PELWYN_GAMBAR");
        if (!dir || !*dir) return;
        diam(2);
        const std::string path = (fs::path(dir) / (nama + ".png")).string();
        d->app().after_next_draw([this, path](mesin::Canvas&) { d->app().save_screenshot(path); });
        diam(2);
    }
    server::Pemain& pemain(const std::string& nama) {
        server::Pemain* p = nullptr;
        for (uint32_t id : {ida(), idb()})
            if (server::Pemain* x = srv->dunia().cari_pemain(id); x && x->nama == nama) p = x;
        return *p;
    }
    uint32_t ida() { return a->world().me_id > 0 ? (uint32_t)a->world().me_id : 0; }
    uint32_t idb() { return b ? b->id_sendiri().value_or(0) : 0; }
    bool ada_tukar(const std::string& baris) { return std::count(b->tukar.begin(), b->tukar.end(), baris) > 0; }

    fs::path kerja;
    std::unique_ptr<server::Server> srv;
    std::unique_ptr<mesin::TestDriver> d;
    std::unique_ptr<ui::AntarmukaUi> u;
    std::unique_ptr<sesi::Adegan> a;
    std::unique_ptr<uji::Klien> b;
};

TEST_F(TukarLokal, ADraggedItemMovesBetweenTwoBagSlotsOnTheServer) {
    u->buka_panel(dunia::JenisPanel::TAS);
    diam(3);
    gambar("tas");
    ui::KisiTas& kisi = u->panel_tas().kisi();
    ASSERT_FALSE(u->isi_tas().count(20));
    const std::string nama = u->isi_tas().at(3).nama;
    const Vec2 dari = kisi.kotak(3)->global_rect().center(), ke = kisi.kotak(20)->global_rect().center();
    d->mouse_down(dari);
    for (int i = 1; i <= 8; ++i) d->mouse_move(dari + (ke - dari) * ((float)i / 8));
    d->step(2);
    d->mouse_up(ke);
    ASSERT_TRUE(tunggu([&] { return u->isi_tas().count(20) > 0 && !u->isi_tas().count(3); }));
    EXPECT_EQ(u->isi_tas().at(20).nama, nama);
    diam(3);
    EXPECT_TRUE(kisi.kotak(20)->ada_isi);
    EXPECT_FALSE(kisi.kotak(3)->ada_isi);
    klik(kisi.kotak(20));
    ASSERT_TRUE(u->info_barang().terbuka());
    gambar("info_barang");
}

TEST_F(TukarLokal, AnItemAndGoldDroppedThroughThePromptsLieOnTheGroundAndComeBack) {
    ASSERT_EQ(u->isi_tas().at(1).nama, "Red Potion");
    const int64_t ramuan = u->isi_tas().at(1).jumlah;
    ASSERT_GT(ramuan, 1);
    const uint32_t emas = pemain("demo").gold;
    u->buka_panel(dunia::JenisPanel::TAS);
    diam(3);
    klik(u->panel_tas().kisi().kotak(1));
    klik(u->info_barang().tombol("Drop"));
    ASSERT_TRUE(u->chat().ada_tanya());
    d->type_text("1");
    d->press_key(mesin::key::RETURN);
    ASSERT_TRUE(tunggu([&] { return u->isi_tas().count(1) && u->isi_tas().at(1).jumlah == ramuan - 1; }));

    u->tanya_drop_gold();
    d->type_text("-5");  // refused: not read as 5
    d->press_key(mesin::key::RETURN);
    diam(10);
    EXPECT_EQ(pemain("demo").gold, emas);
    u->tanya_drop_gold();
    d->type_text("5");
    d->press_key(mesin::key::RETURN);
    ASSERT_TRUE(tunggu([&] { return pemain("demo").gold == emas - 5 && u->gold() == (int64_t)emas - 5; }));

    // Both lie on the player's tile: picking up brings them back.
    u->pungut.emit();
    ASSERT_TRUE(tunggu([&] { return u->isi_tas().at(1).jumlah == ramuan; }));
    u->pungut.emit();
    ASSERT_TRUE(tunggu([&] { return pemain("demo").gold == emas; }));
}

TEST_F(TukarLokal, TwoPlayersTradeASwordAndTenGoldAndBothSidesEndRight) {
    b = std::make_unique<uji::Klien>(srv->port_login());
    ASSERT_TRUE(uji::masuk(*srv, *b, "Bodo", "bo-pass"));
    ASSERT_TRUE(tunggu([&] { return ida() != 0 && b->entitas.count(ida()) > 0; }));
    ASSERT_EQ(u->isi_tas().at(3).nama, "Short Sword");
    const uint32_t gold_a = pemain("demo").gold, gold_b = pemain("Bodo").gold;

    // Bodo starts: the own column is the right one.
    b->c.send_tukar_mulai(ida());
    ASSERT_TRUE(tunggu([&] { return u->panel_tukar().terbuka(); }));
    ui::PanelTukar& t = u->panel_tukar();
    EXPECT_EQ(t.kolom_kita(), 1);
    EXPECT_EQ(t.nama_kolom(0)->text(), "Bodo");

    // The sword through the add list.
    klik(t.tombol_tambah());
    ASSERT_TRUE(t.tambah_terbuka());
    klik(t.daftar_tambah()->find_child("baris_3"));
    gambar("tukar_tambah");
    EXPECT_EQ(t.pilihan_tambah(), 3);
    klik(t.tombol_tambah_pilih());
    ASSERT_TRUE(tunggu([&] { return t.baris_kolom(1)->child_count() == 1 && ada_tukar("barang 1 Short Sword"); }));

    // Ten gold typed into the own field, then OK (the offer, then the acceptance).
    klik(t.emas_kolom(1));
    t.emas_kolom(1)->set_text("");
    d->type_text("10");
    diam(2);
    gambar("tukar");
    klik(t.tombol_ok());
    ASSERT_TRUE(tunggu([&] { return ada_tukar("pesan 5 1 demo accepts the trade."); }));
    // Bodo answers the same way: his unchanged offer of 0, then his acceptance.
    b->c.send_tukar_emas(ida(), 0);
    b->c.send_tukar_setuju(ida());
    ASSERT_TRUE(tunggu([&] { return ada_tukar("pesan 5 0 Trade complete."); }));
    ASSERT_TRUE(tunggu([&] { return !t.terbuka(); }));

    EXPECT_EQ(pemain("demo").gold, gold_a - 10);
    EXPECT_EQ(pemain("Bodo").gold, gold_b + 10);
    bool pedang_b = false;
    for (const auto& x : pemain("Bodo").tas) pedang_b |= x.nomor >= 0 && srv->dunia().barang(x.nomor) &&
                                                       srv->dunia().barang(x.nomor)->nama == "Short Sword";
    EXPECT_TRUE(pedang_b);
    ASSERT_TRUE(tunggu([&] { return !u->isi_tas().count(3) && u->gold() == (int64_t)gold_a - 10; }));
}

}  // namespace
