// The social panels in the running interface, through the real event path:
// clicks and typed text reach the panels, and their commands reach the map
// server. With PELWYN_TANGKAPAN set to a folder each panel is also saved
// there as sosial_*.png, at 1280 x 720 and at the phone size in phone mode.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "gui/line_edit.h"
#include "gui/widgets.h"
#include "kontrol/joystick.h"
#include "sesi/antarmuka_loopback.h"
#include "ui/bar_sasaran.h"
#include "ui/emosi.h"
#include "ui/grup.h"
#include "ui/papan.h"
#include "ui/pemain_daftar.h"
#include "ui/pemain_info.h"
#include "ui/popup.h"
#include "ui/teks_layar.h"

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

constexpr int OP_EMOSI = 29, OP_UNDANG = 46, OP_PAPAN = 59, OP_TUKAR = 74;

class SosialLoopback : public AntarmukaLoopback {
protected:
    // The wait runs even with no folder set, so each panel gets its frames in a run without
    // pictures too. An empty variable counts as unset, and a failed save is recorded while the
    // remaining panels still get their turn.
    void simpan(const std::string& nama) {
        diam(4);
        const char* dir = std::getenv("PELWYN_TANGKAPAN");
        if (dir && *dir) {
            EXPECT_TRUE(d.app().save_screenshot((std::filesystem::path(dir) / nama).string()));
        }
    }
    // Clicks the centre of the control's on-screen box through the driver, so the press has to
    // find the control by position. The null check comes first because lookups such as find_child
    // feed it. A failed ASSERT here ends only this helper, not the test that called it.
    void klik(gui::Control* c) {
        ASSERT_TRUE(c && c->is_visible_in_tree());
        d.click(c->global_rect().center());
        diam(3);
    }
    // Every panel with sample records, one picture each.
    void potret_semua(const std::string& akhiran) {
        protokol::InfoPapan papan;
        papan.bentuk = "daftar_kiriman";
        papan.nama = "Town News";
        papan.papan = 1;
        papan.boleh_tulis = true;
        papan.boleh_hapus = true;
        papan.daftar = {{.id = 3, .penulis = "Bodo", .bulan = 3, .tanggal = 7, .judul = "Market day on the square"},
                        {.id = 2, .penulis = "Ayu", .bulan = 2, .tanggal = 28, .judul = "Lost: a grey cat"},
                        {.id = 1, .penulis = "Rahmat", .bulan = 1, .tanggal = 1, .judul = "Welcome to Pelwyn"}};
        u.isi_papan(papan);
        simpan("sosial_papan" + akhiran);
        protokol::InfoPapan baca;
        baca.bentuk = "kiriman";
        baca.nama = "Town News";
        baca.id = 3;
        baca.judul = "Market day on the square";
        baca.penulis = "Bodo";
        baca.bulan = 3;
        baca.tanggal = 7;
        // Mixes tags with literal square brackets, so the picture shows what the panel makes of
        // both.
        baca.isi = "Traders come at dawn.<br>Bring [your] own basket, and <b>no</b> haggling after noon.";
        u.isi_papan(baca);
        simpan("sosial_kiriman" + akhiran);
        // Closed before the next panel is opened, so that each picture shows its own panel and not
        // the one before.
        u.tutup_semua();

        // The bars get clearly different fills: 300 of 340 and 40 of 160 (a quarter) for the first
        // member, 52 of 200 and a full 100 of 100 for the second.
        u.set_grup({{.id = 1, .nama = "Rahmat [Lv 12]", .ketua = true, .hp_maks = 340, .hp = 300, .mp_maks = 160, .mp = 40},
                    {.id = 2, .nama = "Bodo", .hp_maks = 200, .hp = 52, .mp_maks = 100, .mp = 100}});
        u.buka_grup();
        simpan("sosial_grup" + akhiran);
        u.tutup_semua();

        std::vector<protokol::EntriPemain> daftar;
        const char* nama[] = {"Rahmat", "Bodo", "ayu", "Citra", "Dewi", "Eko", "Fajar", "Gita", "Hadi", "Intan", "Joko"};
        // Spreads the looks over the rows: path runs 0 to 5 and starts again, mark takes eleven
        // different values (0, 7, 14, 5, ...), every third row from the first is a hunter, and
        // only row 4, Dewi, has the other colour. The bound has to match the number of names
        // above.
        for (int i = 0; i < 11; ++i)
            daftar.push_back({.path = i % 6, .mark = (i * 7) % 16, .hunter = i % 3 == 0, .warna = i == 4 ? 63 : 143,
                              .nama = nama[i]});
        u.set_daftar_pemain(daftar);
        u.buka_daftar_pemain();
        simpan("sosial_pemain" + akhiran);
        u.tutup_semua();

        // The worn items skip slot 2, so the picture also shows a slot with no entry.
        u.buka_info_pemain({.gelar = "Wanderer", .klan = "Lantern", .gelar_klan = "Keeper", .kelas = "Rogue",
                            .nama = "Bodo", .perlengkapan = "", .id = 77, .boleh_grup = true, .boleh_tukar = true,
                            .legenda = {{.teks = "Slew the marsh wyrm"}},
                            .slot = {{.slot = 0, .nama = "Short sword"}, {.slot = 1, .nama = "Leather vest"},
                                     {.slot = 3, .nama = "Cap"}}},
                           {});
        simpan("sosial_info" + akhiran);
        u.tutup_semua();

        u.buka_popup("<b>Notice</b><br>The bridge is closed [until dawn].<br><br>Ask the ferryman.", 0, 12);
        simpan("sosial_popup" + akhiran);
        u.tutup_semua();

        // These four are left up together and share one picture.
        u.buka_emosi();
        u.buka_sasaran("Bodo", 77);
        u.tampilkan_minitext("You feel rested.");
        u.tampilkan_teks_layar("Arena: 3 left");
        simpan("sosial_emosi_sasaran" + akhiran);
        u.tutup_semua();
    }
};

TEST_F(SosialLoopback, TheTargetBarsClickAndAPickedEmoteReachTheMapServer) {
    masuk_dunia();
    // A fatal failure inside masuk_dunia returns only from that function, so the test has to stop
    // itself here.
    if (HasFatalFailure()) return;
    // Four different bytes in the id make a wrong byte order visible: the click must carry 1, 2,
    // 3, 4 after its leading 1.
    u.buka_sasaran("Bodo", 0x01020304);
    diam(3);
    klik(u.bar_sasaran().tombol_klik());
    u.buka_emosi();
    diam(3);
    klik(u.panel_emosi().tombol()[11]);
    EXPECT_FALSE(u.panel_emosi().terbuka());
    // Waits until both commands are in. They are then picked out by opcode, so their order of
    // arrival does not matter.
    const std::vector<Frame> got = terima_sampai([](const std::vector<Frame>& g) {
        return !dengan_op(g, OP_KLIK).empty() && !dengan_op(g, OP_EMOSI).empty();
    });
    // The exact count catches a command sent twice, and being an ASSERT it also guards the index
    // on the next line.
    ASSERT_EQ(dengan_op(got, OP_KLIK).size(), 1u);
    EXPECT_EQ(dengan_op(got, OP_KLIK)[0], (Bytes{1, 1, 2, 3, 4}));
    ASSERT_EQ(dengan_op(got, OP_EMOSI).size(), 1u);
    EXPECT_EQ(dengan_op(got, OP_EMOSI)[0][0], 11);
    EXPECT_EQ(tombol_mouse_ke_dunia(), 0) << "the clicks stayed in the interface";
}

TEST_F(SosialLoopback, AnInviteTypedInTheGroupPanelAndTradeFromAProfileReachTheServer) {
    masuk_dunia();
    if (HasFatalFailure()) return;
    u.buka_info_pemain({.nama = "Bodo", .id = 77, .boleh_grup = true, .boleh_tukar = true}, {});
    diam(3);
    klik(u.panel_info_pemain().tombol_grup());
    ASSERT_TRUE(u.panel_grup().terbuka());
    // The profile's group button has already filled in the name, so the invite goes out without
    // any typing.
    EXPECT_EQ(u.panel_grup().isian()->text(), "Bodo");
    klik(u.panel_grup().tombol_undang());
    u.buka_info_pemain({.nama = "Bodo", .id = 77, .boleh_grup = true, .boleh_tukar = true}, {});
    diam(3);
    klik(u.panel_info_pemain().tombol_tukar());
    const std::vector<Frame> got = terima_sampai([](const std::vector<Frame>& g) {
        return !dengan_op(g, OP_UNDANG).empty() && !dengan_op(g, OP_TUKAR).empty();
    });
    ASSERT_EQ(dengan_op(got, OP_UNDANG).size(), 1u);
    const Bytes undang = dengan_op(got, OP_UNDANG)[0];
    // Only the presence of the name is checked, not the layout of the bytes around it.
    EXPECT_NE(std::string(undang.begin(), undang.end()).find("Bodo"), std::string::npos);
    ASSERT_EQ(dengan_op(got, OP_TUKAR).size(), 1u);
    // The id 77 fills the last four bytes, highest byte first.
    EXPECT_EQ(dengan_op(got, OP_TUKAR)[0], (Bytes{0, 0, 0, 0, 77}));
}

TEST_F(SosialLoopback, ABoardRowClickedAsksForThatBoardAndBackReturns) {
    masuk_dunia();
    if (HasFatalFailure()) return;
    protokol::InfoPapan p;
    p.bentuk = "daftar_papan";
    p.nama = "Boards";
    p.daftar = {{.id = 1, .judul = "Town News"}};
    u.isi_papan(p);
    diam(3);
    // Rows are found by the board's id: id 1 gives "papan_1".
    klik(u.panel_papan().baris()->find_child("papan_1"));
    EXPECT_EQ(u.panel_papan().papan_kini(), 1);
    klik(u.panel_papan().tombol_kembali());
    const std::vector<Frame> got =
        terima_sampai([](const std::vector<Frame>& g) { return dengan_op(g, OP_PAPAN).size() >= 2; });
    // Both requests share one opcode, so here the order counts: the row's request first, then the
    // one from the back button.
    const std::vector<Bytes> papan = dengan_op(got, OP_PAPAN);
    ASSERT_EQ(papan.size(), 2u);
    EXPECT_EQ(papan[0], (Bytes{2, 0, 1, 127})) << "the posts of board 1";
    EXPECT_EQ(papan[1], (Bytes{1})) << "back to the board list";
}

TEST_F(SosialLoopback, EveryPanelLooksRightOnATabletAndAPhone) {
    masuk_dunia();
    if (HasFatalFailure()) return;
    potret_semua("_1280.png");
    // The first set is taken before the window shrinks. Size and mode both change before the
    // second set, with frames in between for the new layout.
    d.app().set_window_size(800, 360);
    u.terapkan_tampilan(ui::ModeTampilan::HP, false);
    diam(6);
    potret_semua("_hp.png");
    // What the phone shows still fits: the group panel's invite stays on screen.
    u.buka_grup();
    diam(4);
    // The panel's box is compared with the logical size rather than the 800 x 360 passed to the
    // window. Touching the right or bottom edge still counts as fitting.
    const mesin::Rect r = u.panel_grup().tombol_undang()->global_rect();
    const mesin::Vec2 layar = d.app().logical_size();
    EXPECT_LE(r.x + r.w, layar.x);
    EXPECT_LE(r.y + r.h, layar.y);
}

}  // namespace
