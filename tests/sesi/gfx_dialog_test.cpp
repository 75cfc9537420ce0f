// The dialog panel and the crafting panel in the running interface: dialogs
// arrive from the loopback map server as frames, the player clicks and
// types through the real event path, and the answers are read back as the
// commands the map server received.
#include <cstdlib>
#include <string>
#include <vector>

#include "gui/line_edit.h"
#include "gui/rich_text.h"
#include "gui/widgets.h"
#include "kontrol/joystick.h"
#include "kontrol/kotak_seret.h"
#include "mesin/clock.h"
#include "protokol/net.h"
#include "sesi/antarmuka_loopback.h"
#include "support/folder_pengguna.h"
#include "ui/dialog.h"
#include "ui/racik.h"

namespace {

// Plays whole dialog exchanges: a builder lays out the payload, the loopback map server sends it,
// the test clicks or types on the open panel, and the command that comes back is compared with an
// expected prefix. DialogLoopback enters the world and empties the server's record before each
// test, and its `kirim`, `klik` and `perintah` form the send, act and read steps. RacikLoopback
// adds a filled bag and the open crafting panel. Because reading takes commands off the server's
// record, a later check for silence sees only what came after it.
[[maybe_unused]] uji::FolderPengguna* const folder_pengguna = uji::pasang_folder_pengguna("dialog_pengguna_");

constexpr int OP_DIALOG_MENU = 47, OP_DIALOG_PESAN = 48;
constexpr int OP_MENU = 57, OP_DIALOG = 58, OP_KREASI = 107;
// Four different bytes, so a swapped byte order in an answer would show.
constexpr uint32_t NPC = 0x01020304;

// Frames of the dialog messages, laid out from byte 5 of the frame on.
struct Tulis {
    Bytes b;
    // Keeps the low eight bits and returns the builder itself, so that fields can be chained in
    // the order they are sent.
    Tulis& u8(int v) { b.push_back((uint8_t)v); return *this; }
    // High byte first: 300 is written as 1, 44.
    Tulis& u16(int v) { return u8(v >> 8).u8(v); }
    Tulis& u32(uint32_t v) { return u16((int)(v >> 16)).u16((int)(v & 0xFFFF)); }
    // The length takes one byte, so the text may have at most 255 bytes; `teks16` has a two-byte
    // length for longer ones.
    Tulis& teks8(const std::string& t) {
        u8((int)t.size());
        b.insert(b.end(), t.begin(), t.end());
        return *this;
    }
    Tulis& teks16(const std::string& t) {
        u16((int)t.size());
        b.insert(b.end(), t.begin(), t.end());
        return *this;
    }
};

// The common head is 15 bytes long, and the form number in front decides what the builders append:
// 0 for a menu or plain message, 2 for numbered options, 3 for input, 4 for buying and 5 for
// selling.
Tulis kepala(int bentuk, uint32_t npc = NPC) {
    Tulis t;
    t.u8(bentuk).u8(0).u32(npc).u8(0).u8(1).u16(0).u8(0).u32(0);
    return t;
}

// Shares form 0 with the plain message, so the opcode it is sent with tells the two apart. Each
// row is followed by a 16-bit number, left at 0, and the expected answers give the row's position.
Bytes menu(const std::vector<std::string>& baris, uint32_t npc = NPC, const std::string& teks = "Choose.") {
    Tulis t = kepala(0, npc);
    t.teks16(teks).u8((int)baris.size());
    for (const std::string& s : baris) t.teks8(s).u16(0);
    return t.b;
}

Bytes pesan(const std::string& teks, bool kembali, bool lanjut, const std::vector<std::string>& pilihan = {},
            uint32_t npc = NPC) {
    // The form and the tail must agree: without options it is form 0 and ends after the text, with
    // options it is form 2 and a count and the rows follow.
    Tulis t = kepala(pilihan.empty() ? 0 : 2, npc);
    t.u32(0).u8(kembali).u8(lanjut).teks16(teks);
    if (!pilihan.empty()) {
        t.u8((int)pilihan.size());
        for (const std::string& s : pilihan) t.teks8(s);
    }
    return t.b;
}

// A non-empty `usul` is the proposed text, which Enter alone sends back as the answer.
Bytes masukan(const std::string& usul) {
    Tulis t = kepala(3);
    t.teks16("Speak the watchword.").teks8(usul);
    return t.b;
}

Bytes beli(const std::vector<std::pair<std::string, uint32_t>>& barang) {
    Tulis t = kepala(4);
    // The number of goods takes two bytes here, while the sell list gives its count in one.
    t.teks16("What will it be?").u16(0).u16((int)barang.size());
    for (const auto& [nama, harga] : barang) t.u16(10).u8(0).u32(harga).teks8(nama).teks8("A potion.");
    return t.b;
}

Bytes jual(const std::vector<int>& slot_server) {
    Tulis t = kepala(5);
    t.teks16("What will you sell?").u16(0).u8((int)slot_server.size());
    for (int s : slot_server) t.u8(s);
    return t.b;
}

Bytes jawab_pesan(int pilihan) { return Tulis().u8(1).u32(NPC).u8(0).u8(0).u8(0).u8(pilihan).b; }
// The message answer with a row added: choice and row 3 end the payload as choice, 0, 3.
Bytes jawab_urut(int pilihan, int baris) {
    return Tulis().u8(2).u32(NPC).u8(0).u8(0).u8(0).u8(pilihan).u8(0).u8(baris).b;
}
Bytes jawab_menu(int baris) { return Tulis().u8(1).u32(NPC).u16(baris).b; }
Bytes batal_menu(uint32_t npc = NPC) { return Tulis().u8(0).u32(npc).b; }

// The size is compared first because std::equal would otherwise read past the end of a short
// command. Bytes after the prefix are not compared.
bool awalan(const Bytes& b, const Bytes& awal) {
    return b.size() >= awal.size() && std::equal(awal.begin(), awal.end(), b.begin());
}

protokol::InfoBarang barang(const std::string& nama, int ikon, bool bertumpuk = false, int64_t jumlah = 1) {
    protokol::InfoBarang b;
    b.nama = nama;
    b.icon = ikon;
    b.bertumpuk = bertumpuk;
    b.jumlah = jumlah;
    return b;
}

class DialogLoopback : public AntarmukaLoopback {
protected:
    void SetUp() override {
        AntarmukaLoopback::SetUp();
        masuk_dunia();
        if (HasFatalFailure()) return;
        diam(3);
        // Entry commands are dropped, so the counts in the tests start from nothing.
        peta.take();
    }
    ui::PanelDialog& p() { return u.panel_dialog(); }
    // A dialog frame from the map server, until the panel shows it.
    void kirim(int op, const Bytes& data) {
        peta.send_enc(op, data);
        const uint32_t lama = jumlah_dialog;
        // The counter rises with each check, not with each dialog. The wait ends once the panel is
        // open or at the 41st check, so a dialog that never opens returns as well and callers have
        // to test `terbuka` themselves.
        run_until([&] { return ++jumlah_dialog > lama + 40 || p().terbuka(); });
        diam(2);
    }
    void klik(gui::Control* c) {
        // Ends only this helper when the control is missing; the calling test runs on with the
        // failure recorded.
        ASSERT_NE(c, nullptr);
        d.click(c->global_rect().center());
        diam(2);
    }
    // The commands of these opcodes the map server got (waiting a little for them).
    std::vector<Frame> perintah(std::initializer_list<int> ops, size_t paling_sedikit = 1) {
        std::vector<Frame> r;
        terima_sampai([&](const std::vector<Frame>& g) {
            // The list handed in also holds the frames of earlier checks, so without clearing, the
            // same command would be counted again at each check.
            r.clear();
            for (const Frame& f : g)
                for (int op : ops)
                    if (f.op == op) r.push_back(f);
            return r.size() >= paling_sedikit;
        });
        return r;
    }
    // With PELWYN_TANGKAPAN set to a folder, the screen is saved there as NAME.png.
    void gambar(const std::string& nama) {
        const char* dir = std::getenv("PELWYN_TANGKAPAN");
        if (!dir || !*dir) return;
        const std::string path = std::string(dir) + "/" + nama + ".png";
        // The picture is taken in a later draw, after this method's locals may be gone, so the
        // path is captured by value. The two frames that follow give the draw its chance to run.
        d.app().after_next_draw([this, path](mesin::Canvas&) { d.app().save_screenshot(path); });
        diam(2);
    }
    uint32_t jumlah_dialog = 0;
};

// --- answers ----------------------------------------------------------------------

TEST_F(DialogLoopback, EachFormAndButtonSendsItsAnswer) {
    struct Kasus {
        const char* nama;
        int op_dialog;
        Bytes dialog;
        std::function<void()> tekan;
        int op;
        Bytes jawab;
    };
    const auto ok = [this] { klik(p().tombol_ok()); };
    const auto batal = [this] { klik(p().tombol_batal()); };
    // `n` counts rows from 1, the button list from 0. Two presses are needed to answer, as the
    // first one only highlights the row.
    const auto baris = [this](int n, int kali) {
        return [this, n, kali] {
            for (int i = 0; i < kali; ++i) klik(p().tombol_pilihan().at((size_t)n - 1));
        };
    };
    const auto tombol = [this](const char* teks) {
        return [this, teks] {
            // The outer loop only names the list's content and skips a null one; its break lets it
            // run once. Only direct children are searched, and a match leaves the lambda before
            // the failure below.
            for (gui::Control* c = p().daftar()->content(); c;) {
                for (size_t i = 0; i < c->child_count(); ++i)
                    if (auto* b = dynamic_cast<gui::Button*>(c->child(i)); b && b->text() == teks) return klik(b);
                break;
            }
            ADD_FAILURE() << "no button " << teks;
        };
    };
    using QC = protokol::QvClient;
    // OK depends on the page: with a next page it continues, without one it ends the dialog as
    // CANCEL does. CANCEL on numbered options answers with row 0, and CANCEL or Escape on the
    // opcode 47 forms sends 0 and the id alone.
    const std::vector<Kasus> kasus = {
        {"message OK", OP_DIALOG_PESAN, pesan("Safe travels.", false, false), ok, OP_DIALOG, jawab_pesan(QC::DIALOG_KELUAR)},
        {"message CANCEL", OP_DIALOG_PESAN, pesan("Safe travels.", false, false), batal, OP_DIALOG,
         jawab_pesan(QC::DIALOG_KELUAR)},
        {"message Next", OP_DIALOG_PESAN, pesan("Page one.", false, true), tombol("Next"), OP_DIALOG,
         jawab_pesan(QC::DIALOG_LANJUT)},
        {"message OK with next", OP_DIALOG_PESAN, pesan("Page one.", false, true), ok, OP_DIALOG,
         jawab_pesan(QC::DIALOG_LANJUT)},
        {"message Back", OP_DIALOG_PESAN, pesan("Page two.", true, false), tombol("Back"), OP_DIALOG,
         jawab_pesan(QC::DIALOG_KEMBALI)},
        {"numbered option 3", OP_DIALOG_PESAN, pesan("Ask me.", true, false, {"a", "b", "c"}), baris(3, 2), OP_DIALOG,
         jawab_urut(QC::DIALOG_LANJUT, 3)},
        {"numbered CANCEL", OP_DIALOG_PESAN, pesan("Ask me.", true, false, {"a", "b", "c"}), batal, OP_DIALOG,
         jawab_urut(QC::DIALOG_KELUAR, 0)},
        {"menu option 2 and OK", OP_DIALOG_MENU, menu({"Buy", "Sell", "Bye"}),
         [this] {
             klik(p().tombol_pilihan().at(1));
             klik(p().tombol_ok());
         },
         OP_MENU, jawab_menu(2)},
        {"menu CANCEL", OP_DIALOG_MENU, menu({"Buy", "Sell", "Bye"}), batal, OP_MENU, batal_menu()},
        {"menu Escape", OP_DIALOG_MENU, menu({"Buy", "Sell", "Bye"}),
         [this] {
             d.press_key(mesin::key::ESCAPE);
             diam(2);
         },
         OP_MENU, batal_menu()},
        {"input typed and OK", OP_DIALOG_MENU, masukan(""),
         [this] {
             d.type_text("pelwyn");
             diam(1);
             klik(p().tombol_ok());
         },
         OP_MENU, Tulis().u8(3).u32(NPC).u8(0).u8(0).u8(0).teks8("pelwyn").b},
        {"input proposed and Enter", OP_DIALOG_MENU, masukan("oak"),
         [this] {
             d.press_key(mesin::key::RETURN);
             diam(2);
         },
         OP_MENU, Tulis().u8(3).u32(NPC).u8(0).u8(0).u8(0).teks8("oak").b},
        {"input CANCEL", OP_DIALOG_MENU, masukan(""), batal, OP_MENU, batal_menu()},
        {"shop row", OP_DIALOG_MENU, beli({{"Red Potion", 30}, {"Blue Potion", 1500}}), tombol("Blue Potion"), OP_MENU,
         Tulis().u8(2).u32(NPC).u8(0).u8(0).teks8("Blue Potion").b},
        {"shop CANCEL", OP_DIALOG_MENU, beli({{"Red Potion", 30}}), batal, OP_MENU, batal_menu()},
    };
    for (const Kasus& k : kasus) {
        SCOPED_TRACE(k.nama);
        kirim(k.op_dialog, k.dialog);
        ASSERT_TRUE(p().terbuka());
        k.tekan();
        const std::vector<Frame> got = perintah({OP_MENU, OP_DIALOG});
        // Exactly one answer per dialog; this also guards the reads of got[0].
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].op, k.op);
        EXPECT_TRUE(awalan(got[0].data, k.jawab));
        EXPECT_FALSE(p().terbuka());
        // The session is shared by all rows, so leftovers must not be taken for the next row's
        // answer.
        peta.take();
    }
}

TEST_F(DialogLoopback, OneTapHighlightsAnOptionAndASecondTapAnswersIt) {
    kirim(OP_DIALOG_MENU, menu({"Heal me", "Goodbye"}));
    ASSERT_TRUE(p().terbuka());
    EXPECT_TRUE(p().tombol_ok()->disabled());
    klik(p().tombol_pilihan()[0]);
    EXPECT_TRUE(p().terbuka());
    // The highlight counts from 1, so the button at index 0 gives 1; with nothing highlighted it
    // is -1.
    EXPECT_EQ(p().disorot(), 1);
    EXPECT_FALSE(p().tombol_ok()->disabled());
    klik(p().tombol_pilihan()[1]);  // another option moves the highlight
    EXPECT_EQ(p().disorot(), 2);
    gambar("dialog_sorot");
    // Gives an answer sent too early time to arrive, so that the empty check means something.
    diam(5);
    EXPECT_TRUE(dengan_op(peta.take(), OP_MENU).empty());
    klik(p().tombol_pilihan()[1]);
    const std::vector<Frame> got = perintah({OP_MENU});
    ASSERT_EQ(got.size(), 1u);
    EXPECT_TRUE(awalan(got[0].data, jawab_menu(2)));
    EXPECT_FALSE(p().terbuka());
}

TEST_F(DialogLoopback, AnsweredTableMenuReopensWhereItWasAndCancelForgetsIt) {
    std::vector<std::string> dua_puluh, lima_belas;
    // The padded columns and bars make the panel treat the rows as a table: row 1 reads "| Sword
    // |   10 |".
    for (int i = 1; i <= 20; ++i) dua_puluh.push_back(mesin::strf("| %-10s | %4d |", "Sword", i * 10));
    for (int i = 1; i <= 15; ++i) lima_belas.push_back(mesin::strf("| %-10s | %4d |", "Axe", i));
    kirim(OP_DIALOG_MENU, menu(dua_puluh));
    ASSERT_TRUE(p().tabel());
    p().daftar()->set_v_scroll(90);
    diam(2);
    // Read back after the frames and not assumed to be 90, since the comparison after reopening
    // needs the position the list really has.
    const float gulir = p().daftar()->v_scroll();
    ASSERT_GT(gulir, 0);
    gui::Button* tujuh = p().tombol_pilihan()[6];
    klik(tujuh);
    klik(tujuh);
    ASSERT_EQ(perintah({OP_MENU}).size(), 1u);
    peta.take();

    kirim(OP_DIALOG_MENU, menu(dua_puluh));
    gambar("dialog_tabel_ingat");
    // The button at index 6 was answered, so row 7 is highlighted again and OK can be pressed at
    // once.
    EXPECT_EQ(p().disorot(), 7);
    EXPECT_FLOAT_EQ(p().daftar()->v_scroll(), gulir);
    EXPECT_FALSE(p().tombol_ok()->disabled());
    klik(p().tombol_batal());
    peta.take();

    kirim(OP_DIALOG_MENU, menu(dua_puluh));  // CANCEL forgot the place
    EXPECT_EQ(p().disorot(), -1);
    EXPECT_EQ(p().daftar()->v_scroll(), 0);
    // Answers the menu once more so that there is a place to remember; only then does the menu of
    // 15 rows show that it isn't applied to another row count.
    klik(p().tombol_pilihan()[6]);
    klik(p().tombol_pilihan()[6]);
    peta.take();
    kirim(OP_DIALOG_MENU, menu(lima_belas));  // another row count opens at the top
    EXPECT_EQ(p().disorot(), -1);
    EXPECT_EQ(p().daftar()->v_scroll(), 0);
}

TEST_F(DialogLoopback, ServerTextIsShownLiterally) {
    kirim(OP_DIALOG_PESAN, pesan("Hello<br>[b]brave[/b] <b>one</b>, HP < 50", false, false));
    // The br tag becomes a line break and the b tags vanish, while square brackets and a lone
    // less-than sign stay as typed.
    EXPECT_EQ(p().teks()->get_parsed_text(), "Hello\n[b]brave[/b] one, HP < 50");
    EXPECT_EQ(p().teks()->paragraph_count(), 2u);
}

TEST_F(DialogLoopback, ASellListShowsOnlyFilledBagSlotsAndSendsTheListNumber) {
    u.set_barang(1, barang("Red Potion", 10, true, 4));
    u.set_barang(3, barang("Iron Sword", 5));
    kirim(OP_DIALOG_MENU, jual({1, 2, 3}));  // bag slots 1, 2 (empty) and 3, listed one less
    // Three slots are listed but slot 2 holds nothing, so two buttons remain and the sword is the
    // second, at index 1.
    ASSERT_EQ(p().daftar()->content()->child_count(), 2u);
    auto* pedang = dynamic_cast<gui::Button*>(p().daftar()->content()->child(1));
    ASSERT_NE(pedang, nullptr);
    EXPECT_EQ(pedang->text(), "Iron Sword");
    klik(pedang);
    const std::vector<Frame> got = perintah({OP_MENU});
    ASSERT_EQ(got.size(), 1u);
    // The answer ends in 2, although the sword lies in bag slot 3.
    EXPECT_TRUE(awalan(got[0].data, Tulis().u8(4).u32(NPC).u8(0).u8(0).u8(2).b));
}

// --- prompts of the interface and dialogs held for a clicked player -----------------

TEST_F(DialogLoopback, CancellingALocalPromptSendsNothing) {
    // All three prompts write to this one flag, so it must stay false through both refusals and
    // turn true only with the last click.
    bool ya = false;
    p().konfirmasi("Drop the Iron Sword?", "Drop", [&] { ya = true; });
    diam(2);
    klik(p().tombol_batal());
    p().konfirmasi_hapus("Delete the post?", [&] { ya = true; });
    diam(2);
    klik(p().tombol_pilihan()[1]);  // "No"
    diam(5);
    EXPECT_FALSE(ya);
    EXPECT_TRUE(dengan_op(peta.take(), OP_MENU).empty());
    p().konfirmasi("Drop the Iron Sword?", "Drop", [&] { ya = true; });
    diam(2);
    // A single click decides here, unlike a server menu, where the first tap only highlights.
    klik(p().tombol_pilihan()[0]);
    EXPECT_TRUE(ya);
    EXPECT_FALSE(p().terbuka());
}

TEST_F(DialogLoopback, APromptOverAWaitingServerDialogAnswersItFirst) {
    kirim(OP_DIALOG_MENU, menu({"Buy", "Sell"}));
    std::string jawaban = "-";
    p().tanya_teks("How many?", 5, [&](const std::string& t) { jawaban = t; }, true);
    // The waiting dialog is cancelled as soon as the prompt opens, before anything is typed; the
    // server therefore gets its answer whatever the player does with the prompt.
    const std::vector<Frame> got = perintah({OP_MENU});
    ASSERT_EQ(got.size(), 1u);
    EXPECT_TRUE(awalan(got[0].data, batal_menu()));
    d.type_text("12");
    d.press_key(mesin::key::RETURN);
    diam(2);
    EXPECT_EQ(jawaban, "12");
    // The typed 12 went to the callback alone.
    EXPECT_TRUE(dengan_op(peta.take(), OP_MENU).empty());
}

TEST_F(DialogLoopback, OnlyTheClickedPlayersOwnDialogIsHeldAndItIsAnsweredWhenLeftUnopened) {
    constexpr uint32_t PEMAIN = 0x0A0B0C0D, LAIN = 0x0E0E0E0E;
    u.set_pemain_diklik(PEMAIN);
    kirim(OP_DIALOG_PESAN, pesan("Elder: a word with you.", false, false, {}, LAIN));
    EXPECT_TRUE(p().terbuka()) << "an NPC's dialog is never held for a player's panel";
    EXPECT_EQ(p().npc(), LAIN);
    klik(p().tombol_ok());
    peta.take();

    u.set_pemain_diklik(PEMAIN);
    // Sent directly and not through `kirim`, which waits for the panel to open; this dialog has to
    // be held with the panel closed.
    peta.send_enc(OP_DIALOG_MENU, menu({"Duel", "Gift"}, PEMAIN, "(Id: 7) Special"));
    ASSERT_TRUE(run_until([&] { return u.dialog_khusus().has_value(); }));
    EXPECT_FALSE(p().terbuka());
    u.set_pemain_diklik(std::nullopt);  // the panel closed without SPECIAL
    const std::vector<Frame> got = perintah({OP_MENU});
    ASSERT_EQ(got.size(), 1u);
    // The cancel carries the held player's own id, 10, 11, 12, 13 after the leading 0, and not the
    // default one.
    EXPECT_TRUE(awalan(got[0].data, batal_menu(PEMAIN)));
    EXPECT_FALSE(u.dialog_khusus());

    u.set_pemain_diklik(PEMAIN);
    // The clicked player is still set, so only the 2.5 s that have passed make the dialog open
    // instead of being held.
    maju(2.5);  // too late to be the panel's own
    kirim(OP_DIALOG_MENU, menu({"Duel", "Gift"}, PEMAIN));
    EXPECT_TRUE(p().terbuka());
}

// --- crafting ----------------------------------------------------------------------

class RacikLoopback : public DialogLoopback {
protected:
    void SetUp() override {
        DialogLoopback::SetUp();
        if (HasFatalFailure()) return;
        const char* nama[] = {"Herb", "Slime Gel", "Wolf Fang", "Bat Wing", "Iron Ore", "Oak Twig", "Red Potion"};
        // Even indexes are stackable, so bag slots 1, 3, 5 and 7 hold stacks of three and slots 2,
        // 4 and 6 single items. The bag is filled before the panel opens.
        for (int i = 0; i < 7; ++i) u.set_barang(i + 1, barang(nama[i], 20 + i, i % 2 == 0, 3));
        u.buka_panel(dunia::JenisPanel::RACIK);
        diam(3);
    }
    ui::PanelRacik& r() { return u.panel_racik(); }
    // Counts from 0, so index 0 taps the item in bag slot 1.
    void ketuk_tas(size_t i) { klik(r().kotak_tas().at(i)); }
};

TEST_F(RacikLoopback, TapsChooseAtMostFiveDifferentIngredientsAndOkSendsThem) {
    ASSERT_TRUE(r().terbuka());
    ASSERT_EQ(r().kotak_tas().size(), 7u);
    ketuk_tas(0);
    ketuk_tas(0);  // chosen already
    ketuk_tas(1);
    // Slots 1 and 2 are chosen by now; indexes 2 to 5 offer four more, of which the first three
    // fill the five places.
    for (size_t i = 2; i < 6; ++i) ketuk_tas(i);  // the sixth is ignored
    ASSERT_EQ(r().bahan().size(), 5u);
    EXPECT_TRUE(r().kotak_bahan()[4]->ada_isi);
    EXPECT_EQ(r().kotak_bahan()[4]->tooltip_text, "Iron Ore");
    klik(r().tombol_ok());
    EXPECT_FALSE(r().terbuka());
    const std::vector<Frame> got = perintah({OP_KREASI});
    ASSERT_EQ(got.size(), 1u);
    // Five ingredients; the stackable ones (odd bag slots here) carry amount 1.
    EXPECT_TRUE(awalan(got[0].data, Tulis().u8(5).u8(1).u8(1).u8(2).u8(3).u8(1).u8(4).u8(5).u8(1).b));
}

TEST_F(RacikLoopback, OkWithNothingChosenKeepsThePanelOpenAndSendsNothing) {
    klik(r().tombol_ok());
    // Waits before looking for a command, since a wrongly sent one needs a few frames to arrive.
    diam(5);
    EXPECT_TRUE(r().terbuka());
    EXPECT_TRUE(dengan_op(peta.take(), OP_KREASI).empty());
    klik(r().tombol_batal());
    EXPECT_FALSE(r().terbuka());
}

TEST_F(RacikLoopback, TheBagViewFollowsTheBagOnlyUntilTheFirstChoice) {
    u.set_barang(8, barang("Ruby", 19));
    diam(2);
    ASSERT_EQ(r().kotak_tas().size(), 8u);
    // The choice freezes the view at eight boxes: Ruby came before it and is shown, Trout comes
    // after it and is not.
    ketuk_tas(7);
    u.set_barang(9, barang("Trout", 20));
    diam(2);
    EXPECT_EQ(r().kotak_tas().size(), 8u);
    EXPECT_EQ(r().bahan().size(), 1u);
}

TEST_F(RacikLoopback, ABagItemDroppedOnAnIngredientBoxIsChosen) {
    const Vec2 dari = r().kotak_tas()[3]->global_rect().center();
    const Vec2 ke = r().kotak_bahan()[0]->global_rect().center();
    d.mouse_down(dari);
    diam(25);  // held: the box drags instead of the bag scrolling
    for (int i = 1; i <= 6; ++i) {
        // Six equal steps from the bag box to the target; dividing by a float matters, because 1 /
        // 6 in integers would be 0 and the pointer would stay put until the last step.
        d.mouse_move(dari + (ke - dari) * (i / 6.0f));
        diam(1);
    }
    d.mouse_up(ke);
    diam(3);
    ASSERT_EQ(r().bahan().size(), 1u);
    // The box at index 3 is bag slot 4, and the choice keeps the slot counted from 0.
    EXPECT_EQ(r().bahan()[0].bahan.slot, 3);
}

TEST_F(RacikLoopback, OkRefusesWhenAChosenSlotNoLongerHoldsTheChosenItem) {
    ketuk_tas(0);
    ketuk_tas(2);
    // Slot 3 is the second choice, so the first one is still valid; the refusal nevertheless drops
    // both.
    u.set_barang(3, barang("Gold Ring", 90));  // the bag changed under the open panel
    klik(r().tombol_ok());
    diam(5);
    EXPECT_TRUE(dengan_op(peta.take(), OP_KREASI).empty());
    EXPECT_TRUE(r().terbuka());
    EXPECT_TRUE(r().bahan().empty());
    ketuk_tas(2);
    klik(r().tombol_ok());
    const std::vector<Frame> got = perintah({OP_KREASI});
    ASSERT_EQ(got.size(), 1u);
    // After the refusal the panel takes the ring as a new choice: one ingredient, slot 3, with no
    // amount expected because the ring isn't stackable.
    EXPECT_TRUE(awalan(got[0].data, Tulis().u8(1).u8(3).b));
}

}  // namespace
