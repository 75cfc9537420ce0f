// The hotbar played against the local game server in this process: a
// logged-in character taps its hotbar cells (injected clicks through the
// app's event path) and types the answer of a spell's question on the chat
// line; the server's cool-down shows on the cell and ends.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "data/lib/dunia.h"
#include "data/lib/tulis.h"
#include "gui/widgets.h"
#include "mesin/canvas.h"
#include "mesin/input.h"
#include "mesin/test_driver.h"
#include "support/klien_rakit.h"
#include "server/lib/server.h"
#include "sesi/adegan.h"
#include "ui/antarmuka_ui.h"
#include "ui/hotbar.h"
#include "ui/kotak_chat.h"
#include "ui/sihir_kotak.h"

namespace fs = std::filesystem;

namespace {

// The per-user folder is the one tests/depan/gfx_depan_test.cpp sets for this binary.

class SihirServer : public testing::Test {
protected:
    void SetUp() override {
        kerja = fs::path(testing::TempDir()) / ("sihir_server_" + std::to_string(getpid()));
        fs::remove_all(kerja);
        std::string galat;
        data::OpsiTulis o;
        o.kecil = true;
        o.detik_musik = 1.0;
        ASSERT_TRUE(data::tulis_data(kerja / "data", o, galat)) << galat;
        fs::create_directories(kerja / "state");
        server::PengaturanServer p;
        p.port = 0;
        p.data = kerja / "data";
        p.state = kerja / "state";
        srv = std::make_unique<server::Server>();
        ASSERT_TRUE(srv->mulai(p));

        ASSERT_TRUE(uji::rakit_klien(d, u, a, mesin::TestDriver::default_config()));
        a->mulai({"--login", "demo", "demo", (kerja / "data").string(), "127.0.0.1:" + std::to_string(srv->port_login())},
                 &d->app());
        ASSERT_TRUE(tunggu([&] { return a->di_dunia() && u->isi_sihir().size() >= 4; }));
        diam(5);
    }
    void TearDown() override {
        if (u) u->lepas();
        a.reset();
        u.reset();
        d.reset();
        srv.reset();
        if (!HasFailure()) fs::remove_all(kerja);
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
    void ketuk_sel(int i) {
        d->click(u->hotbar().kotak(i)->global_rect().center());
        diam(3);
    }

    fs::path kerja;
    std::unique_ptr<server::Server> srv;
    std::unique_ptr<mesin::TestDriver> d;
    std::unique_ptr<ui::AntarmukaUi> u;
    std::unique_ptr<sesi::Adegan> a;
};

}  // namespace

TEST_F(SihirServer, RecallFromTheHotbarWithTheAnswerTypedOnTheChatLineGoesToTheCave) {
    const int sel = [&] {
        for (int i = 0; i < ui::Hotbar::SEL; ++i)
            if (u->hotbar().kotak(i)->nama_sihir() == "Recall") return i;
        return -1;
    }();
    ASSERT_GE(sel, 0) << "the first-time fill puts the spell slots on hotbar 1";
    ketuk_sel(sel);
    EXPECT_EQ(u->chat().tombol_mode()->text(), "Spell");
    ASSERT_TRUE(u->fokus_teks()) << "the question takes the chat line";
    d->type_text("cave");
    d->press_key(mesin::key::RETURN);
    ASSERT_TRUE(tunggu([&] { return a->world().map_id == data::PETA_GUA && a->di_dunia(); }))
        << "map " << a->world().map_id;
    ASSERT_TRUE(tunggu([&] { return u->hotbar().kotak(sel)->jeda_tampil(); })) << "Recall's cool-down shows";
}

TEST_F(SihirServer, ACoolDownFromTheServerShowsOnItsCellAndEnds) {
    int sel = -1;
    for (int i = 0; i < ui::Hotbar::SEL; ++i)
        if (u->hotbar().kotak(i)->nama_sihir() == "Heal") sel = i;
    ASSERT_GE(sel, 0);
    ui::KotakSihir* k = u->hotbar().kotak(sel);
    ketuk_sel(sel);
    ASSERT_TRUE(tunggu([&] { return k->jeda_tampil(); }));
    EXPECT_EQ(k->label_jeda()->text(), "4s");
    EXPECT_GT(u->sisa_aether(k->nomor), 0);
    // The client's clock is the test driver's (1/60 s a frame): on a loaded
    // machine the 4 s take longer than 4 s of real time.
    ASSERT_TRUE(tunggu([&] { return !k->jeda_tampil(); }, 120));
    EXPECT_EQ(u->sisa_aether(k->nomor), 0);
    EXPECT_FALSE(u->buku_sihir().ada_aether());
}
