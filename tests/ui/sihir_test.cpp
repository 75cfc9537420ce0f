// The spell book, the hotbars' contents and their drop rule, and the
// interface root's spell group without a window: casting by kind, cells
// that follow their spells, the aether tick, hotbars per character.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "mesin/clock.h"
#include "mesin/settings.h"
#include "gui/line_edit.h"
#include "gui/widgets.h"
#include "ui/antarmuka_ui.h"
#include "ui/hotbar.h"
#include "ui/hotbar_isi.h"
#include "ui/kotak_chat.h"
#include "ui/sihir_buku.h"
#include "ui/sihir_kotak.h"
#include "ui/sihir_panel.h"

using ui::BukuSihir;
using ui::IsiHotbar;

namespace {

// The clock is shared by the whole process, so the destructor hands it back even when an ASSERT
// leaves the test early. Declare it before the interface it serves: locals are destroyed in
// reverse order, so the clock stays manual until the interface is gone.
struct JamManual {
    JamManual() { mesin::Clock::set_manual(true); }
    ~JamManual() { mesin::Clock::set_manual(false); }
};

protokol::InfoSihir sihir(const std::string& nama, int jenis = 3, const std::string& tanya = "") {
    return protokol::InfoSihir{jenis, nama, tanya};
}

// Builds the payload of a dragged spell. Without asal it stands for a drag from the spell list and
// carries the slot only; with asal "hotbar" it also names the cell and the hotbar it left, which a
// swap needs.
kontrol::Muatan muatan(int nomor, const std::string& asal = "", int indeks = 0, int hotbar = 0) {
    kontrol::Muatan m;
    m["jenis"] = std::string("sihir");
    m["nomor"] = (int64_t)nomor;
    if (!asal.empty()) {
        m["asal"] = asal;
        m["indeks"] = (int64_t)indeks;
        m["hotbar"] = (int64_t)hotbar;
    }
    return m;
}

// Each test starts from a settings file without hotbars.
void tanpa_hotbar() {
    // The section holds one isi_ key for each character beside the shared aktif key, so it is
    // emptied key by key. Anything left would stop the first-time fill that several tests count
    // on.
    for (const std::string& k : mesin::settings().keys(IsiHotbar::BAGIAN)) mesin::settings().erase(IsiHotbar::BAGIAN, k);
}

}  // namespace

// Cool-downs round up, unlike the board's time left: 61 seconds is "2m" and 3599 is "60m", so the
// text does not promise a spell earlier than it is ready.
TEST(Sihir, CoolDownTexts) {
    const std::vector<std::pair<int64_t, std::string>> kasus = {
        {0, "0s"}, {1, "1s"}, {59, "59s"}, {60, "1m"}, {61, "2m"}, {3599, "60m"}, {3600, "1h"}, {3601, "2h"}};
    for (const auto& [detik, teks] : kasus) EXPECT_EQ(ui::teks_jeda(detik), teks) << detik;
}

// Slots 256 and -1 are refused, and set_sihir returns whether the book changed. Slot 0 is the
// answer for a name the book does not hold. Times are passed in as milliseconds, so the ends can
// be tested to the millisecond without moving the clock.
TEST(Sihir, TheBookIndexesNamesKeepsSlotsInRangeAndBuffsByShortName) {
    JamManual jam;
    BukuSihir b;
    EXPECT_TRUE(b.set_sihir(3, sihir("Fire Bolt")));
    EXPECT_FALSE(b.set_sihir(3, sihir("Fire Bolt"))) << "the same record changes nothing";
    EXPECT_FALSE(b.set_sihir(256, sihir("Out")));
    EXPECT_FALSE(b.set_sihir(-1, sihir("Out")));
    EXPECT_EQ(b.slot_nama("Fire Bolt"), 3);
    // A move arrives as a removal and a new record. The name index has to let go of slot 3 here
    // and take up slot 9 on the next line.
    b.set_sihir(3, std::nullopt);
    b.set_sihir(9, sihir("Fire Bolt"));
    EXPECT_EQ(b.slot_nama("Fire Bolt"), 9) << "the name follows the move";
    EXPECT_EQ(b.slot_nama(""), 0);

    const int64_t t0 = mesin::Clock::msec();
    // 300 is taken as an amount and not as seconds. It is stored negated, as -300, and no clock
    // reading ends it, whereas the 20 given to Stone Skin below is a duration.
    b.set_durasi("Shield", 300, t0);
    ASSERT_EQ(b.buff().size(), 1u);
    EXPECT_EQ(b.buff()[0].second, -300);
    EXPECT_TRUE(b.buff_aktif("shield", t0 + 10'000'000)) << "an amount does not run out";
    b.set_durasi("Stone Skin", 20, t0);
    // The lookup ignores case and a trailing mark, so "STONE SKIN (3)" finds "Stone Skin". The end
    // is exclusive: active at 19,999 ms, over at 20,000.
    EXPECT_TRUE(b.buff_aktif("STONE SKIN (3)", t0 + 19'999));
    EXPECT_FALSE(b.buff_aktif("Stone Skin", t0 + 20'000));
    EXPECT_TRUE(b.pangkas_buff(t0 + 20'000));
    EXPECT_EQ(b.buff().size(), 1u);
    b.set_durasi("", 20, t0);
    EXPECT_EQ(b.buff().size(), 1u);
    // At the limit the newest buff still gets in, at the back, and earlier entries give way. The
    // list stays at BUFF_MAKS however many names the server sends.
    for (int i = 0; i < 1000; ++i) b.set_durasi("b" + std::to_string(i), 5, t0);
    EXPECT_EQ(b.buff().size(), BukuSihir::BUFF_MAKS);
    EXPECT_EQ(b.buff().back().first, "b999");

    b.set_aether(4, 5, t0);
    b.set_aether(300, 5, t0);
    // One millisecond in, 4,999 ms remain and still count as 5 seconds, because the rest is
    // rounded up. Slot 300 lies outside the book, so its cool-down was not kept.
    EXPECT_EQ(b.sisa_aether(4, t0 + 1), 5);
    EXPECT_EQ(b.sisa_aether(300, t0), 0);
    EXPECT_FALSE(b.pangkas_aether(t0 + 4'999));
    EXPECT_TRUE(b.pangkas_aether(t0 + 5'000));
    EXPECT_FALSE(b.ada_aether());
    b.set_aether(5, INT64_MAX, t0);  // a hostile count does not wrap round to "ready"
    // The count is in seconds and the clock in milliseconds; a plain multiplication by 1000 would
    // overflow int64_t here and could put the end before t0.
    EXPECT_GT(b.sisa_aether(5, t0), 0);
}

// Slot n lands in row (n - 1) / 10, cell (n - 1) % 10: slot 11 is row 1, cell 0, and slot 30 is
// row 2, cell 9. Slot 35 has no cell and is left out.
TEST(Sihir, TheFirstTimeFillTakesSlotsOneToThirtyUntilTheFirstEdit) {
    tanpa_hotbar();
    IsiHotbar h;
    std::map<int, protokol::InfoSihir> buku;
    for (int slot : {1, 10, 11, 30, 35}) buku[slot] = sihir("s" + std::to_string(slot));
    h.muat("Isi Awal", buku);
    EXPECT_TRUE(h.awal());
    EXPECT_EQ(h.baris(0)[0], "s1");
    EXPECT_EQ(h.baris(0)[9], "s10");
    EXPECT_EQ(h.baris(1)[0], "s11");
    EXPECT_EQ(h.baris(2)[9], "s30");
    for (int n = 0; n < 3; ++n)
        for (const std::string& s : h.baris(n)) EXPECT_NE(s, "s35");
    h.isi_awal(10, nullptr);  // a removed spell leaves its cell
    EXPECT_EQ(h.baris(0)[9], "");
    h.pasang(0, 4, "s11");
    EXPECT_FALSE(h.awal());
    auto baru = sihir("s2");
    h.isi_awal(2, &baru);
    EXPECT_EQ(h.baris(0)[1], "") << "after an edit new spells no longer land";
    // Marks count from one, hotbar first: row 0, cell 4 reads "1-5" and row 1, cell 0 reads "2-1".
    // A spell in several cells lists them all.
    EXPECT_EQ(h.tanda("s11"), "1-5, 2-1");
    EXPECT_EQ(h.tanda("nothing"), "");
}

// No save call appears: pasang and pilih write to the settings themselves. Contents belong to the
// character, whose name is lower-cased in the key, while the shown hotbar is one value for
// everyone.
TEST(Sihir, HotbarsAreSavedPerCharacterUnderTheLowerCasedName) {
    tanpa_hotbar();
    {
        IsiHotbar h;
        h.muat("Sri Ayu", {});
        h.pasang(1, 3, "Heal");
        h.pilih(2);
    }
    EXPECT_TRUE(mesin::settings().get(IsiHotbar::BAGIAN, "isi_sri ayu").has_value());
    IsiHotbar h;  // a restart
    h.muat_aktif();
    EXPECT_EQ(h.aktif(), 2) << "the shown hotbar is shared";
    h.muat("SRI AYU", {{1, sihir("Fire Bolt")}});
    EXPECT_FALSE(h.awal());
    EXPECT_EQ(h.baris(1)[3], "Heal");
    EXPECT_EQ(h.baris(0)[0], "") << "saved contents are not filled from the slots";
    h.muat("Another", {{1, sihir("Fire Bolt")}});
    EXPECT_EQ(h.baris(1)[3], "");
    EXPECT_EQ(h.baris(0)[0], "Fire Bolt");

    // A value that is not three rows is ignored; bad cells of a good one are empty.
    mesin::settings().set(IsiHotbar::BAGIAN, "isi_rusak", mesin::SettingsValue::List{mesin::SettingsValue("x")});
    // An unusable value counts as nothing saved, so the first-time fill runs and slot 2 lands in
    // cell 1. The next value does have three rows and is accepted: the number 5 becomes an empty
    // cell, "Heal" keeps its place beside it, and the row that is no list is empty.
    h.muat("Rusak", {{2, sihir("Heal")}});
    EXPECT_TRUE(h.awal());
    EXPECT_EQ(h.baris(0)[1], "Heal");
    mesin::settings().set(IsiHotbar::BAGIAN, "isi_campur",
                          mesin::SettingsValue::List{mesin::SettingsValue::List{mesin::SettingsValue(5), "Heal"},
                                                     mesin::SettingsValue("not a row"), mesin::SettingsValue::List{}});
    h.muat("Campur", {});
    EXPECT_FALSE(h.awal());
    EXPECT_EQ(h.baris(0)[0], "");
    EXPECT_EQ(h.baris(0)[1], "Heal");
    mesin::settings().set(IsiHotbar::BAGIAN, "aktif", 9);
    h.muat_aktif();
    // 9 is no hotbar, so the earlier choice of 2 stands.
    EXPECT_EQ(h.aktif(), 2);
}

// Only the field that belongs to the result is filled: dari for a swap, slot for a set, both 0 on
// a refusal. A swap needs source and target in the shown hotbar, hence the refusal of a cell from
// hotbar 1 while 0 is shown.
TEST(Sihir, TheHotbarDropTable) {
    using J = ui::JatuhHotbar::Jenis;
    struct Kasus {
        const char* nama;
        kontrol::Muatan m;
        int sel, hotbar;
        J jenis;
        int dari, slot;
    };
    // A bag item with a valid number shows that the payload's kind is checked before its number
    // could be read as a spell slot.
    kontrol::Muatan tas = muatan(4);
    tas["jenis"] = std::string("tas");
    const std::vector<Kasus> kasus = {
        {"cell 3 onto cell 7 swaps", muatan(5, "hotbar", 3, 0), 7, 0, J::TUKAR, 3, 0},
        {"cell 3 onto itself", muatan(5, "hotbar", 3, 0), 3, 0, J::TOLAK, 0, 0},
        {"a cell of another hotbar", muatan(5, "hotbar", 3, 1), 7, 0, J::TOLAK, 0, 0},
        {"a cell index out of range", muatan(5, "hotbar", 10, 0), 7, 0, J::TOLAK, 0, 0},
        {"from the spell list sets", muatan(12), 7, 2, J::PASANG, 0, 12},
        {"slot 0", muatan(0), 7, 0, J::TOLAK, 0, 0},
        {"a bag item", tas, 7, 0, J::TOLAK, 0, 0},
    };
    for (const Kasus& k : kasus) {
        const ui::JatuhHotbar j = ui::aturan_jatuh_hotbar(k.m, k.sel, k.hotbar);
        EXPECT_EQ(j.jenis, k.jenis) << k.nama;
        EXPECT_EQ(j.dari, k.dari) << k.nama;
        EXPECT_EQ(j.slot, k.slot) << k.nama;
    }
}

// --- the root -------------------------------------------------------------------

TEST(SihirAntarmuka, CastingByKindWithTheKindOneAnswerThroughTheChatLine) {
    tanpa_hotbar();
    ui::AntarmukaUi u;
    std::vector<std::tuple<int, int, std::string>> rapal;
    u.rapal.connect([&](int s, int j, const std::string& t) { rapal.emplace_back(s, j, t); });
    u.set_sihir(1, sihir("Fire Bolt", 2));
    u.set_sihir(2, sihir("Recall", 1, "[b]Where to?[/b]"));
    u.set_sihir(3, sihir("Heal", 5));
    u.rapal_slot(1);
    u.rapal_slot(3);
    u.rapal_slot(2);
    EXPECT_EQ(u.chat().tombol_mode()->text(), "Spell") << "the question takes the chat line";
    u.chat().isian()->set_text("  ");
    u.chat().kirim();  // an empty answer sends nothing
    // The blank reply ended the question, so the spell must be cast again to be asked again. "
    // cave " then goes out trimmed, and slot 2 appears just once in the record.
    u.rapal_slot(2);
    u.chat().isian()->set_text(" cave ");
    u.chat().kirim();
    EXPECT_EQ(rapal, (std::vector<std::tuple<int, int, std::string>>{{1, 2, ""}, {3, 5, ""}, {2, 1, "cave"}}));
    u.rapal_slot(9);
    EXPECT_TRUE(u.panel_sihir().terbuka()) << "an empty slot opens the spell panel";
    u.rapal_slot(1);
    EXPECT_FALSE(u.panel_sihir().terbuka()) << "casting closes it";
}

TEST(SihirAntarmuka, ACellFollowsItsSpellWhenTheServerMovesIt) {
    tanpa_hotbar();
    ui::AntarmukaUi u;
    u.masuk_dunia("Pindah");
    u.set_sihir(3, sihir("Fire Bolt"));
    // Slot 3 was filled into cell 2, counting from 0. slot_hotbar looks up the slot that now holds
    // the cell's spell and gives 0 when there is none.
    EXPECT_EQ(u.slot_hotbar(2), 3);
    u.set_sihir(3, std::nullopt);
    EXPECT_EQ(u.slot_hotbar(2), 0);
    EXPECT_EQ(u.isi_hotbar().nama(2), "") << "first-time fill: the removed spell leaves";
    u.set_sihir(3, sihir("Fire Bolt"));
    u.pilih_hotbar(0);
    // An edit ends the first-time fill; then the name stays and resolves anew.
    u.hotbar().saat_jatuh(5, muatan(3));
    u.set_sihir(3, std::nullopt);
    u.set_sihir(17, sihir("Fire Bolt"));
    EXPECT_EQ(u.slot_hotbar(5), 17);
    EXPECT_EQ(u.hotbar().kotak(5)->nomor, 17);
    u.set_sihir(17, std::nullopt);
    EXPECT_EQ(u.slot_hotbar(5), 0);
    EXPECT_EQ(u.isi_hotbar().nama(5), "Fire Bolt") << "a spell no longer learned keeps its name";
    EXPECT_FALSE(u.hotbar().kotak(5)->ada_isi);
}

TEST(SihirAntarmuka, HotbarsPerCharacterSurviveARestartAndAnotherCharacterDropsTheCoolDowns) {
    tanpa_hotbar();
    JamManual jam;
    {
        ui::AntarmukaUi u;
        u.masuk_dunia("Demo");
        u.set_sihir(1, sihir("Fire Bolt"));
        u.set_sihir(2, sihir("Heal"));
        u.hotbar().saat_jatuh(7, muatan(1));  // the list's Fire Bolt onto cell 8
        // The first-time fill put Fire Bolt in cell 0 and Heal in cell 1. The list drop above
        // copied Fire Bolt to cell 7; this swap exchanges cells 1 and 7, and cell 0 is not
        // touched.
        u.hotbar().saat_jatuh(7, muatan(1, "hotbar", 1, 0));  // cell 2 onto cell 8 swaps
        EXPECT_EQ(u.isi_hotbar().nama(7), "Heal");
        EXPECT_EQ(u.isi_hotbar().nama(1), "Fire Bolt");
    }
    ui::AntarmukaUi u;
    // The spells arrive before the character enters, the reverse of the first run. The saved cells
    // must win over the first-time fill in this order too.
    u.set_sihir(1, sihir("Fire Bolt"));
    u.set_sihir(2, sihir("Heal"));
    u.masuk_dunia("demo");
    EXPECT_EQ(u.slot_hotbar(7), 2);
    EXPECT_EQ(u.slot_hotbar(1), 1);
    EXPECT_EQ(u.slot_hotbar(0), 1) << "cell 1 keeps its first-time Fire Bolt";

    u.set_aether(1, 30);
    u.set_durasi("Stone Skin", 30);
    // Ending the session keeps the cool-downs, because the same character may come back, here with
    // other capitals. They are dropped only when a different name enters. The manual clock stands
    // still, so exactly 30 remains.
    u.bersihkan_sesi();
    u.masuk_dunia("DEMO");
    EXPECT_EQ(u.sisa_aether(1), 30) << "the same character keeps its cool-downs";
    u.bersihkan_sesi();
    u.masuk_dunia("Other");
    EXPECT_EQ(u.sisa_aether(1), 0);
    EXPECT_FALSE(u.buku_sihir().ada_aether());
}

// A 5 s aether counts down on its cell and is gone within a quarter second of
// its end, at a low and a high frame rate; the table is then empty, so the
// tick stops.
TEST(SihirAntarmuka, AFiveSecondAetherEndsWithinAQuarterSecondAtThirtyAndOneFortyFourFps) {
    tanpa_hotbar();
    for (double fps : {30.0, 144.0}) {
        JamManual jam;
        ui::AntarmukaUi u;
        u.masuk_dunia("Jeda");
        u.set_sihir(1, sihir("Fire Bolt"));
        u.set_aether(1, 5);
        ui::KotakSihir* k = u.hotbar().kotak(0);
        ASSERT_TRUE(k->jeda_tampil());
        EXPECT_EQ(k->label_jeda()->text(), "5s");
        const double dt = 1.0 / fps;
        double t = 0, hilang = -1;
        std::vector<std::string> teks;
        while (t < 6 && hilang < 0) {
            // The clock moves before the tree is processed, so each frame sees its own time. The
            // loop gives up after 6 seconds, leaving hilang at -1 if the cool-down never goes.
            mesin::Clock::advance(dt);
            t += dt;
            u.tree().process(dt);
            if (!k->jeda_tampil()) hilang = t;
            else if (teks.empty() || teks.back() != k->label_jeda()->text()) teks.push_back(k->label_jeda()->text());
        }
        EXPECT_GE(hilang, 5.0) << fps;
        // A quarter second for the tick plus one frame, since the end can only be noticed on a
        // frame.
        EXPECT_LE(hilang, 5.25 + dt) << fps;
        EXPECT_EQ(teks, (std::vector<std::string>{"5s", "4s", "3s", "2s", "1s"})) << fps;
        EXPECT_FALSE(u.buku_sihir().ada_aether()) << fps;
    }
}

TEST(SihirAntarmuka, TheSpellListShowsMarksAndTheCoolDownOfItsLastRebuild) {
    tanpa_hotbar();
    JamManual jam;
    ui::AntarmukaUi u;
    u.masuk_dunia("Daftar");
    u.buka_panel_sihir();
    ASSERT_EQ(u.panel_sihir().baris()->child_count(), 1u);
    u.set_sihir(2, sihir("Fire Bolt (2)"));
    u.set_sihir(40, sihir("Recall"));
    u.set_aether(40, 61);
    // Opened again so that the rows are read after a rebuild that knows the cool-down. Slot 2 sits
    // in cell 2 of hotbar 1, hence "[1-2]"; slot 40 is beyond the 30 filled cells and has no mark.
    // The 61 seconds round up to 2m.
    u.buka_panel_sihir();
    ASSERT_NE(u.panel_sihir().tombol_sihir(2), nullptr);
    EXPECT_EQ(u.panel_sihir().tombol_sihir(2)->text(), "[1-2]  Fire Bolt (2)");
    EXPECT_EQ(u.panel_sihir().tombol_sihir(40)->text(), "Recall   (aether 2m)");
}
