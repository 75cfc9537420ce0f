// The bag panel in front of the world, through the real event path: a drag
// from box to box asks the map server to move the item and changes nothing
// locally, a tap opens the item panel whose buttons use and drop, and a
// drag cancelled with Escape sends and empties nothing. (Pictures with
// the sample data: tests/depan/gfx_tukar_test.cpp.)
#include <string>

#include "gui/line_edit.h"
#include "kontrol/joystick.h"
#include "mesin/input.h"
#include "sesi/antarmuka_loopback.h"
#include "support/folder_pengguna.h"
#include "ui/info_barang.h"
#include "ui/kotak_chat.h"
#include "ui/tas.h"
#include "ui/tukar.h"

namespace {

[[maybe_unused]] uji::FolderPengguna* const folder_pengguna = uji::pasang_folder_pengguna("tas_pengguna_");

constexpr int OP_PAKAI = 28, OP_BUANG = 8, OP_PINDAH = 48, OP_TUKAR = 74;

protokol::InfoBarang barang(const std::string& nama, int64_t jumlah = 1) {
    protokol::InfoBarang b;
    b.nama = nama;
    b.jumlah = jumlah;
    b.icon = 1;
    return b;
}

// Whether the chat log's last line holds this text (lines are kept with their colour markup).
bool baris_akhir(ui::AntarmukaUi& u, const std::string& teks) {
    const std::vector<std::string>& log = u.chat().riwayat_warna();
    return !log.empty() && log.back().find(teks) != std::string::npos;
}

class TasLoopback : public AntarmukaLoopback {
protected:
    void buka_tas() {
        masuk_dunia();
        if (HasFatalFailure()) return;
        u.set_barang(1, barang("Red Potion", 5));
        u.set_barang(2, barang("Short Sword"));
        u.buka_panel(dunia::JenisPanel::TAS);
        diam(3);
        ASSERT_TRUE(u.panel_tas().terbuka());
    }
    Vec2 tengah(int slot) { return u.panel_tas().kisi().kotak(slot)->global_rect().center(); }
    // Presses on a box and moves the pointer to another in small steps (the drag starts on the way).
    void seret(int dari, int ke) {
        const Vec2 a = tengah(dari), b = tengah(ke);
        d.mouse_down(a);
        for (int i = 1; i <= 8; ++i) d.mouse_move(a + (b - a) * ((float)i / 8));
        d.step(2);
    }
};

TEST_F(TasLoopback, ADragOntoAnotherBoxSendsTheMoveAndLeavesTheBagToTheServer) {
    buka_tas();
    if (HasFatalFailure()) return;
    seret(1, 7);
    // A slot report arriving mid-drag waits: the dragged box stays as it is.
    u.set_barang(1, std::nullopt);
    d.step();
    EXPECT_TRUE(u.panel_tas().kisi().kotak(1)->ada_isi);
    EXPECT_TRUE(u.panel_tas().kisi().ada_tertunda());
    d.mouse_up(tengah(7));
    const auto got = terima_sampai([](const std::vector<Frame>& g) { return !dengan_op(g, OP_PINDAH).empty(); });
    ASSERT_EQ(dengan_op(got, OP_PINDAH).size(), 1u);
    EXPECT_EQ(dengan_op(got, OP_PINDAH)[0], (Bytes{0, 1, 7}));
    // Nothing moved locally; the waiting report is applied once the drag has ended.
    diam(2);
    EXPECT_FALSE(u.panel_tas().kisi().ada_tertunda());
    EXPECT_FALSE(u.panel_tas().kisi().kotak(1)->ada_isi);
    EXPECT_FALSE(u.panel_tas().kisi().kotak(7)->ada_isi);
    EXPECT_TRUE(u.panel_tas().kisi().kotak(2)->ada_isi);
}

TEST_F(TasLoopback, EscapeDuringADragCancelsItAndSendsAndEmptiesNothing) {
    buka_tas();
    if (HasFatalFailure()) return;
    seret(2, 9);
    d.press_key(mesin::key::ESCAPE);
    d.mouse_up(tengah(9));
    diam(5);
    const auto got = terima_sampai([](const std::vector<Frame>&) { return false; });
    EXPECT_TRUE(dengan_op(got, OP_PINDAH).empty());
    EXPECT_TRUE(dengan_op(got, OP_BUANG).empty());
    EXPECT_EQ(u.isi_tas().size(), 2u);
    EXPECT_TRUE(u.panel_tas().kisi().kotak(2)->ada_isi);
    // The Escape went to the drag: the bag stays open.
    EXPECT_TRUE(u.panel_tas().terbuka());
    // A drop onto the dragged box itself is refused.
    seret(2, 2);
    d.mouse_up(tengah(2));
    diam(3);
    EXPECT_TRUE(dengan_op(terima_sampai([](const std::vector<Frame>&) { return false; }), OP_PINDAH).empty());
}

TEST_F(TasLoopback, TheDimmerAndCloseShutTheBagWithoutReachingTheWorld) {
    buka_tas();
    if (HasFatalFailure()) return;
    ke_dunia.clear();
    d.click({30, 360});
    diam(2);
    EXPECT_FALSE(u.panel_tas().terbuka());
    EXPECT_EQ(tombol_mouse_ke_dunia(), 0);
    u.buka_tas();
    diam(2);
    d.click(u.panel_tas().tombol_tutup()->global_rect().center());
    diam(2);
    EXPECT_FALSE(u.panel_tas().terbuka());
}

TEST_F(TasLoopback, ATapOpensTheItemPanelWhoseButtonsUseAndDrop) {
    buka_tas();
    if (HasFatalFailure()) return;
    d.click(tengah(4));  // empty: nothing opens
    diam(2);
    EXPECT_FALSE(u.info_barang().terbuka());
    // A finger tap opens it as a click does.
    d.touch_down(0, tengah(1));
    d.step();
    d.touch_up(0, tengah(1));
    diam(2);
    ASSERT_TRUE(u.info_barang().terbuka());
    EXPECT_EQ(u.info_barang().nama()->text(), "Red Potion");
    d.click(u.info_barang().tombol("Use")->global_rect().center());
    auto got = terima_sampai([](const std::vector<Frame>& g) { return !dengan_op(g, OP_PAKAI).empty(); });
    ASSERT_EQ(dengan_op(got, OP_PAKAI).size(), 1u);
    EXPECT_EQ(dengan_op(got, OP_PAKAI)[0], (Bytes{1}));
    EXPECT_FALSE(u.info_barang().terbuka());

    // Drop: the prompt comes up in the chat line; "all" drops the whole stack.
    d.click(tengah(1));
    diam(2);
    d.click(u.info_barang().tombol("Drop")->global_rect().center());
    diam(2);
    ASSERT_TRUE(u.chat().ada_tanya());
    EXPECT_TRUE(baris_akhir(u, "Drop Red Potion (5 pcs)? Type 1, all or no."));
    d.type_text("all");
    d.press_key(mesin::key::RETURN);
    got = terima_sampai([](const std::vector<Frame>& g) { return !dengan_op(g, OP_BUANG).empty(); });
    ASSERT_EQ(dengan_op(got, OP_BUANG).size(), 1u);
    EXPECT_EQ(dengan_op(got, OP_BUANG)[0], (Bytes{1, 1}));
}

TEST_F(TasLoopback, TheTradeFromTheServersStartToAnOkThatSendsTheOfferThenTheAcceptance) {
    masuk_dunia();
    if (HasFatalFailure()) return;
    protokol::Stats s;
    s.gold = 1500;
    s.level = 12;
    u.set_stats(s);
    u.set_barang(1, barang("Red Potion", 5));
    // The partner (id 12345, "Bodo", level 7) starts the trade: the own column is the right one.
    peta.send_enc(66, {0, 0, 0, 0x30, 0x39, 4, 'B', 'o', 'd', 'o', 0, 7});
    ASSERT_TRUE(run_until([&] { return u.panel_tukar().terbuka(); }));
    EXPECT_EQ(u.panel_tukar().kolom_kita(), 1);
    EXPECT_EQ(u.panel_tukar().nama_kolom(0)->text(), "Bodo");
    u.tambah_baris_tukar(0, "Short Sword", 1, 0);
    u.tambah_baris_tukar(1, "Red Potion (3)", 2, 0);
    u.set_emas_tukar(1, 250);
    u.pesan_tukar("Bodo accepts the trade.");
    diam(3);

    // A gold field the player cannot pay sends nothing, not even the acceptance.
    u.panel_tukar().emas_kolom(1)->set_text("2000");
    d.click(u.panel_tukar().tombol_ok()->global_rect().center());
    diam(3);
    EXPECT_EQ(u.panel_tukar().label_pesan()->text(), ui::PanelTukar::PESAN_EMAS_KURANG);
    EXPECT_TRUE(dengan_op(terima_sampai([](const std::vector<Frame>&) { return false; }), OP_TUKAR).empty());

    u.panel_tukar().emas_kolom(1)->set_text("10");
    d.click(u.panel_tukar().tombol_ok()->global_rect().center());
    const auto got = terima_sampai([](const std::vector<Frame>& g) { return dengan_op(g, OP_TUKAR).size() >= 2; });
    const std::vector<Bytes> tukar = dengan_op(got, OP_TUKAR);
    ASSERT_EQ(tukar.size(), 2u);
    EXPECT_EQ(tukar[0], (Bytes{3, 0, 0, 0x30, 0x39, 0, 0, 0, 10}));
    EXPECT_EQ(tukar[1], (Bytes{5, 0, 0, 0x30, 0x39}));
}

}  // namespace
