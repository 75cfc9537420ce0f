// The bag, its drop prompts and the trade panel on the interface root,
// without a window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/containers.h"
#include "gui/line_edit.h"
#include "gui/widgets.h"
#include "support/folder_pengguna.h"
#include "ui/antarmuka_ui.h"
#include "ui/info_barang.h"
#include "ui/kotak_chat.h"
#include "ui/tas.h"
#include "ui/tukar.h"

namespace {

// Drives a windowless interface root through its setters, signals and emitted button presses, then
// checks the bag grid, the item detail panel, the drop questions and the trade panel. Cases that
// need a root build their own, so no bag, prompt or trade carries over between them. Outgoing
// actions are caught by connecting lambdas to the root's signals before the action and comparing
// what they recorded. Drop questions take a detour through chat: the question opens a prompt,
// jawab types the reply, and only then can a drop signal appear. The pointer below is set at
// namespace scope, so no test has to call the setup itself.
[[maybe_unused]] uji::FolderPengguna* const folder_pengguna = uji::pasang_folder_pengguna("tas_tukar_");

// The stack flag is derived from the amount: barang("Apple", 4) is stacked, barang("Apple") is
// not. A stackable item with one left therefore cannot be built with this helper.
protokol::InfoBarang barang(const std::string& nama, int64_t jumlah = 1, int icon = 3) {
    protokol::InfoBarang b;
    b.nama = nama;
    b.jumlah = jumlah;
    b.icon = icon;
    b.bertumpuk = jumlah > 1;
    return b;
}

// An empty optional means the update does not mention that field, which is different from sending
// 0. Tests use this to change the bag size and the gold independently.
protokol::Stats stats_tas(std::optional<int> maks, std::optional<int64_t> gold = std::nullopt) {
    protokol::Stats s;
    s.maks_tas = maks;
    s.gold = gold;
    return s;
}

// Whether the chat log's last line holds this text (lines are kept with their colour markup).
bool baris_akhir(ui::AntarmukaUi& u, const std::string& teks) {
    const std::vector<std::string>& log = u.chat().riwayat_warna();
    // The emptiness test must come first, because back() on an empty vector is undefined. The
    // match is a substring search, so a longer line containing the text also passes.
    return !log.empty() && log.back().find(teks) != std::string::npos;
}

// Answers the chat line's open prompt as the player would.
void jawab(ui::AntarmukaUi& u, const std::string& teks) {
    // The text has to be in the field before kirim(), which takes no argument and submits what the
    // field holds.
    u.chat().isian()->set_text(teks);
    u.chat().kirim();
}

TEST(Tas, TheBagSizeFollowsTheStatsAndGrowingKeepsTheBoxes) {
    // Missing, zero and negative sizes all fall back to 27, and 60 is cut to 52. A size of 1 is
    // accepted as it stands, so 27 is a default and not a minimum.
    struct Kasus {
        std::optional<int> maks;
        int kotak;
    } kasus[] = {{std::nullopt, 27}, {0, 27}, {-3, 27}, {40, 40}, {60, 52}, {1, 1}};
    for (const Kasus& k : kasus) {
        ui::AntarmukaUi u;
        u.set_stats(stats_tas(k.maks));
        // The -99 only labels a failure for the unset case; it differs from every size in the
        // table, including -3.
        EXPECT_EQ(u.slot_tas(), k.kotak) << k.maks.value_or(-99);
        EXPECT_EQ(u.panel_tas().kisi().ukuran(), k.kotak) << k.maks.value_or(-99);
    }
    ui::AntarmukaUi u;
    u.set_barang(5, barang("Apple", 4));
    ui::KisiTas& kisi = u.panel_tas().kisi();
    std::vector<ui::KotakTas*> awal;
    // Boxes are numbered from 1 and the vector from 0, so box 5 is awal[4]. Comparing pointers
    // after the growth to 40 checks that the old boxes were kept, not rebuilt with equal contents.
    for (int i = 1; i <= 27; ++i) awal.push_back(kisi.kotak(i));
    u.set_stats(stats_tas(40));
    ASSERT_EQ(kisi.ukuran(), 40);
    for (int i = 1; i <= 27; ++i) EXPECT_EQ(kisi.kotak(i), awal[(size_t)i - 1]) << i;
    EXPECT_EQ(kisi.kotak(40)->nomor, 40);
    EXPECT_TRUE(kisi.kotak(5)->ada_isi);
    EXPECT_FALSE(kisi.kotak(6)->ada_isi);
    // A later stats update without the bag size keeps it.
    u.set_stats(stats_tas(std::nullopt, 10));
    EXPECT_EQ(kisi.ukuran(), 40);
}

TEST(Tas, AnItemBeyondTheBagSizeIsKeptButShownInNoBox) {
    ui::AntarmukaUi u;
    // No stats were sent, so the bag has 27 boxes and slot 30 lies outside it. The item is stored
    // by slot number regardless of the grid, while kotak(30) gives null, which callers must be
    // ready for.
    u.set_barang(30, barang("Far Ring"));
    EXPECT_TRUE(u.punya_barang(30));
    EXPECT_EQ(u.nama_barang(30), "Far Ring");
    EXPECT_EQ(u.panel_tas().kisi().kotak(30), nullptr);
    u.set_barang(30, std::nullopt);
    EXPECT_FALSE(u.punya_barang(30));
    EXPECT_EQ(u.nama_barang(30), "");
}

TEST(Tas, TheSessionEndEmptiesTheBagAndItsBoxes) {
    ui::AntarmukaUi u;
    int berubah = 0;
    // Connected before any change, so the total of 2 covers set_stats, set_barang and
    // bersihkan_sesi together; one extra emission from any of them fails the test.
    u.tas_berubah.connect([&] { ++berubah; });
    u.set_stats(stats_tas(40));
    u.set_barang(2, barang("Apple"));
    u.bersihkan_sesi();
    EXPECT_TRUE(u.isi_tas().empty());
    EXPECT_EQ(berubah, 2);
    EXPECT_EQ(u.panel_tas().kisi().ukuran(), 27);
    EXPECT_FALSE(u.panel_tas().kisi().kotak(2)->ada_isi);
}

TEST(Tas, AGridPlacedInAnotherPanelFollowsTheBagAndItsSize) {
    ui::AntarmukaUi u;
    std::vector<std::pair<int, int>> pindah;
    u.pindah_barang.connect([&](int a, int b) { pindah.emplace_back(a, b); });
    gui::Control induk;
    ui::KisiTas* k = u.pasang_kisi_tas(&induk, ui::KisiTas::SISI_KARAKTER, ui::KisiTas::GRUP_TAHAN);
    EXPECT_EQ(k->ukuran(), 27);
    EXPECT_EQ(k->kotak(1)->custom_minimum_size().x, ui::KisiTas::SISI_KARAKTER);
    EXPECT_TRUE(k->kotak(1)->is_in_group(ui::KisiTas::GRUP_TAHAN));
    u.set_barang(2, barang("Apple"));
    EXPECT_TRUE(k->kotak(2)->ada_isi);
    // Box 30 did not exist when the grid was placed, so finding it in the group shows that boxes
    // added by growth get the same setup as the first ones.
    u.set_stats(stats_tas(30));
    EXPECT_EQ(k->ukuran(), 30);
    EXPECT_TRUE(k->kotak(30)->is_in_group(ui::KisiTas::GRUP_TAHAN));
    k->saat_ketuk(2);
    EXPECT_TRUE(u.info_barang().terbuka());
    // Calls the grid's move callback directly, in place of a drag. It only raises pindah_barang
    // with source and target; the item stays in slot 2 until a set_barang says otherwise.
    k->saat_pindah(2, 9);
    EXPECT_EQ(pindah, (std::vector<std::pair<int, int>>{{2, 9}}));
    EXPECT_TRUE(u.isi_tas().count(2));  // the server answers the move, not the grid
    u.bersihkan_sesi();
    EXPECT_EQ(k->ukuran(), 27);
    EXPECT_FALSE(k->kotak(2)->ada_isi);
}

TEST(InfoBarang, TheDetailRowsFollowTheirConditions) {
    using R = std::vector<ui::BarisInfo>;
    // A stack shows its amount and no durability, while a single item shows durability even at 0.
    // The original name appears only when it is non-empty and differs from the current one, so
    // "Apple"/"Apple" gives no such row. Numbers are grouped by thousands, 12500 becoming
    // "12,500".
    struct Kasus {
        const char* nama;
        ui::RincianBarang r;
        R baris;
    } kasus[] = {
        {"stack", {0, 0, "Apple", "Apple", 12, true, 0, ""}, R{{"Amount", "12"}}},
        {"tool", {0, 0, "Axe", "", 1, false, 0, ""}, R{{"Durability", "0"}}},
        {"renamed", {0, 0, "Sharp [b]Axe[/b]", "Axe", 1, false, 12500, "Ayu"},
         R{{"Original name", "Axe"}, {"Durability", "12,500"}, {"Owner", "Ayu"}}},
        {"worn", ui::rincian_barang(protokol::BarangPakai{4, 1, "Iron Helm", "Helm", 300}),
         R{{"Original name", "Helm"}, {"Durability", "300"}}},
    };
    // Whole vectors are compared, so a surplus row or a changed order fails as well as a missing
    // one.
    for (const Kasus& k : kasus) EXPECT_EQ(ui::baris_info(k.r), k.baris) << k.nama;
}

TEST(InfoBarang, TheButtonsUseDropAndUnequipRaiseTheirEvents) {
    ui::AntarmukaUi u;
    std::vector<std::string> dapat;
    u.pakai_barang.connect([&](int s) { dapat.push_back("pakai " + std::to_string(s)); });
    u.lepas_slot.connect([&](int n) { dapat.push_back("lepas " + std::to_string(n)); });
    u.buka_info_barang(4);  // empty: nothing opens
    EXPECT_FALSE(u.info_barang().terbuka());
    // The name contains markup on purpose: the label must show the brackets as plain text instead
    // of turning the name red.
    u.set_barang(4, barang("[color=red]Potion"));
    u.buka_info_barang(4);
    ASSERT_TRUE(u.info_barang().terbuka());
    EXPECT_EQ(u.info_barang().nama()->text(), "[color=red]Potion");
    u.info_barang().tombol("Use")->pressed.emit();
    EXPECT_FALSE(u.info_barang().terbuka());
    u.buka_info_barang(4);
    // Drop emits nothing by itself; it opens the chat question, and the answer decides.
    u.info_barang().tombol("Drop")->pressed.emit();
    EXPECT_TRUE(u.chat().ada_tanya());

    std::vector<protokol::BarangPakai> pakai(3);
    // Worn items are addressed by their index in this list. The signal below reports "lepas 2",
    // the index, and not the 5 stored in the entry's first field.
    pakai[2] = {5, 0, "Cloak", "", 10};
    u.buka_info_pakai(1, pakai);  // no name: nothing
    u.buka_info_pakai(7, pakai);  // beyond the list
    EXPECT_FALSE(u.info_barang().terbuka());
    u.buka_info_pakai(2, pakai);
    // Worn items get UNEQUIP in place of Use, and tombol() gives null for a button that is not
    // there. The assertion stops the test before the pointer is dereferenced.
    ASSERT_NE(u.info_barang().tombol("UNEQUIP"), nullptr);
    EXPECT_EQ(u.info_barang().tombol("Use"), nullptr);
    u.info_barang().tombol("UNEQUIP")->pressed.emit();
    EXPECT_EQ(dapat, (std::vector<std::string>{"pakai 4", "lepas 2"}));
}

TEST(DropPrompt, TheAnswerPicksOneAllOrNothing) {
    // The valid answers depend on the amount. A stack of 5 takes "1" or "ALL" and ignores "2", as
    // there is no partial drop; a single item takes "yes" or "y", and "all" drops nothing.
    struct Kasus {
        int64_t jumlah;
        const char* jawaban;
        std::vector<std::string> dibuang;
    } kasus[] = {
        {5, "1", {"3 satu"}}, {5, "ALL", {"3 semua"}}, {5, "no", {}}, {5, "2", {}},
        {1, "yes", {"3 satu"}}, {1, "y", {"3 satu"}}, {1, "all", {}}, {1, "no", {}},
    };
    for (const Kasus& k : kasus) {
        ui::AntarmukaUi u;
        std::vector<std::string> dibuang;
        u.buang_barang.connect([&](int s, bool semua) { dibuang.push_back(std::to_string(s) + (semua ? " semua" : " satu")); });
        u.set_barang(3, barang("Apple", k.jumlah));
        u.tanya_drop(3);
        jawab(u, k.jawaban);
        EXPECT_EQ(dibuang, k.dibuang) << k.jumlah << " " << k.jawaban;
    }
}

TEST(DropPrompt, AnItemThatMovedBeforeTheAnswerIsNotDropped) {
    ui::AntarmukaUi u;
    int dibuang = 0;
    u.buang_barang.connect([&](int, bool) { ++dibuang; });
    u.tanya_drop(3);  // empty slot: no prompt
    EXPECT_FALSE(u.chat().ada_tanya());
    u.set_barang(3, barang("Apple"));
    u.tanya_drop(3);
    EXPECT_TRUE(baris_akhir(u, "Drop Apple? Type yes or no."));
    // Replaces the item while the question is still open. The slot number is unchanged and still
    // filled, so the answer has to be checked against the item that was asked about, or "yes"
    // would drop the Sword.
    u.set_barang(3, barang("Sword", 1, 9));  // the server moved another item in
    jawab(u, "yes");
    EXPECT_EQ(dibuang, 0);
    EXPECT_TRUE(baris_akhir(u, "The item has moved; nothing dropped."));
}

TEST(DropPrompt, TheGoldAnswerTakesDigitsOnlyAndAtMostTheGoldHeld) {
    // With 5,000 held, 9000 is reduced to 5000, and so is a number too large for int64_t. Commas
    // must form proper groups of three, so "1,000" passes but "1,5" and "12,34,567" are refused.
    // Surrounding spaces are accepted, and "0" drops nothing without a message.
    struct Kasus {
        const char* jawaban;
        std::vector<int64_t> dijatuhkan;
        bool pesan;  // refused with a message
    } kasus[] = {
        {"250", {250}, false},          {"1,000", {1000}, false},   {" 42 ", {42}, false},
        {"9000", {5000}, false},        {"0", {}, false},           {"-5", {}, true},
        {"1.5", {}, true},              {"1,5", {}, true},          {"12,34,567", {}, true},
        {"abc", {}, true},              {"5e3", {}, true},          {"99999999999999999999999", {5000}, false},
    };
    for (const Kasus& k : kasus) {
        ui::AntarmukaUi u;
        std::vector<int64_t> dijatuhkan;
        u.drop_gold.connect([&](int64_t n) { dijatuhkan.push_back(n); });
        u.set_stats(stats_tas(std::nullopt, 5000));
        u.tanya_drop_gold();
        EXPECT_TRUE(baris_akhir(u, "Drop how much gold?  (you have 5,000)"));
        jawab(u, k.jawaban);
        EXPECT_EQ(dijatuhkan, k.dijatuhkan) << k.jawaban;
        const bool ada_pesan = baris_akhir(u, "Type the gold in digits only, e.g. 1,500.");
        EXPECT_EQ(ada_pesan, k.pesan) << k.jawaban;
    }
    ui::AntarmukaUi u;
    // No stats have arrived, so the gold is unknown; that is treated like having none, and no
    // prompt is left open.
    u.tanya_drop_gold();
    EXPECT_FALSE(u.chat().ada_tanya());
    EXPECT_TRUE(baris_akhir(u, "No gold to drop."));
}

// --- trade -------------------------------------------------------------------------

struct Tukar {
    ui::AntarmukaUi u;
    std::vector<std::string> dapat;
    Tukar() {
        u.tukar_emas_diatur.connect([this](int64_t n) { dapat.push_back("emas " + std::to_string(n)); });
        u.tukar_setuju.connect([this] { dapat.push_back("setuju"); });
        u.tukar_jumlah.connect([this](int s, int n) { dapat.push_back(mesin_jumlah(s, n)); });
        u.tukar_tambah.connect([this](int s) { dapat.push_back("tambah " + std::to_string(s)); });
        u.tukar_batal.connect([this] { dapat.push_back("batal"); });
    }
    static std::string mesin_jumlah(int s, int n) { return "jumlah " + std::to_string(s) + " " + std::to_string(n); }
    ui::PanelTukar& p() { return u.panel_tukar(); }
    // Relies on the row layout: the label must be a row's second child, because the cast is
    // unchecked. Check that row i exists before calling.
    std::string teks_baris(int kolom, size_t i) {
        gui::Control* h = p().baris_kolom(kolom)->child(i);
        return static_cast<gui::Label*>(h->child(1))->text();
    }
};

TEST(Trade, TheOwnColumnIsLeftWhenThePlayerStartedAndSideZeroLandsInIt) {
    for (bool pemrakarsa : {true, false}) {
        Tukar t;
        t.u.buka_tukar("Bodo[b]", 7, pemrakarsa);
        // The starter's own column is 0 and the other player's is 1; for the invited player they
        // swap. Side numbers do not swap: side 0 is always the player, so with pemrakarsa false
        // its rows land in column 1.
        const int kita = pemrakarsa ? 0 : 1;
        EXPECT_EQ(t.p().kolom_kita(), kita);
        EXPECT_EQ(t.p().nama_kolom(1 - kita)->text(), "Bodo[b]");
        EXPECT_EQ(t.p().level_kolom(1 - kita)->text(), "LEVEL  7");
        EXPECT_TRUE(t.p().emas_kolom(kita)->editable);
        EXPECT_FALSE(t.p().emas_kolom(1 - kita)->editable);
        t.u.tambah_baris_tukar(0, "Short Sword", 1, 0);
        t.u.tambah_baris_tukar(1, "<i>Apple</i> (3)", 2, 0);
        t.u.set_emas_tukar(1, 25);
        ASSERT_EQ(t.p().baris_kolom(kita)->child_count(), 1u) << pemrakarsa;
        EXPECT_EQ(t.teks_baris(kita, 0), "Short Sword");
        EXPECT_EQ(t.teks_baris(1 - kita, 0), "<i>Apple</i> (3)");
        EXPECT_EQ(t.p().emas_kolom(1 - kita)->text(), "25");
    }
}

TEST(Trade, RowsAreBoundedAndIgnoredOnceClosed) {
    Tukar t;
    t.u.buka_tukar("Bodo", 1, true);
    // Sends 100 rows, and the column stops at BARIS_MAKS; the surplus is discarded.
    for (int i = 0; i < 100; ++i) t.u.tambah_baris_tukar(1, "x", 1, 0);
    EXPECT_EQ(t.p().baris_kolom(1)->child_count(), ui::PanelTukar::BARIS_MAKS);
    t.u.tutup_tukar();
    EXPECT_FALSE(t.p().terbuka());
    t.u.tambah_baris_tukar(0, "late", 1, 0);
    EXPECT_EQ(t.p().baris_kolom(0)->child_count(), 0u);
    // A new trade starts empty.
    t.u.buka_tukar("Cici", 2, false);
    // Column 1 was filled to the limit in the previous trade, so a count of 0 shows that reopening
    // clears old rows even though the player's own side has changed.
    EXPECT_EQ(t.p().baris_kolom(1)->child_count(), 0u);
    EXPECT_EQ(t.p().emas_kolom(0)->text(), "0");
}

TEST(Trade, OkChecksTheGoldFieldBeforeSendingTheOfferAndTheAcceptance) {
    // With 100 gold held, an empty field counts as 0, and 101 or malformed text sends nothing at
    // all. The gold is always sent before the acceptance.
    struct Kasus {
        const char* emas;
        std::vector<std::string> dapat;
    } kasus[] = {
        {"", {"emas 0", "setuju"}},       {"0", {"emas 0", "setuju"}},   {"100", {"emas 100", "setuju"}},
        {"1,00", {}},                     {"-5", {}},                    {"ten", {}},
        {"101", {}},                      {"1.5", {}},
    };
    for (const Kasus& k : kasus) {
        Tukar t;
        t.u.set_stats(stats_tas(std::nullopt, 100));
        t.u.buka_tukar("Bodo", 1, true);
        t.p().emas_kolom(0)->set_text(k.emas);
        t.p().tombol_ok()->pressed.emit();
        EXPECT_EQ(t.dapat, k.dapat) << k.emas;
        // The message label must be empty exactly when something was sent, so each refusal has to
        // explain itself.
        EXPECT_EQ(t.p().label_pesan()->text().empty(), !k.dapat.empty()) << k.emas;
    }
    // Gold already on the table counts: the server took it out of the purse.
    Tukar t;
    t.u.set_stats(stats_tas(std::nullopt, 40));
    t.u.buka_tukar("Bodo", 1, false);
    // 40 in the purse plus 60 already offered makes 100 the highest valid offer; checking the
    // purse alone would refuse it. Side 0 is the player here although the own column is 1.
    t.u.set_emas_tukar(0, 60);
    t.p().emas_kolom(1)->set_text("100");
    t.p().tombol_ok()->pressed.emit();
    EXPECT_EQ(t.dapat, (std::vector<std::string>{"emas 100", "setuju"}));
}

TEST(Trade, TheAmountQuestionTakesOneUpToTheStackAndAByte) {
    // The upper limit is the smaller of the stack and 255: 20 allows up to 20, 300 only up to 255.
    // A number out of range keeps the question open for another try, while an empty answer closes
    // it and sends nothing.
    struct Kasus {
        int64_t tumpukan;
        const char* jumlah;
        std::vector<std::string> dapat;
        bool masih_terbuka;
    } kasus[] = {
        {20, "1", {"jumlah 4 1"}, false},   {20, "20", {"jumlah 4 20"}, false}, {20, "21", {}, true},
        {20, "0", {}, true},                {20, "-1", {}, true},               {20, "", {}, false},
        {300, "255", {"jumlah 4 255"}, false}, {300, "256", {}, true},
    };
    for (const Kasus& k : kasus) {
        Tukar t;
        t.u.set_barang(4, barang("Apple", k.tumpukan));
        t.u.buka_tukar("Bodo", 1, true);
        t.u.tanya_jumlah_tukar(4);
        ASSERT_TRUE(t.p().baris_jumlah()->visible());
        t.p().isian_jumlah()->set_text(k.jumlah);
        t.p().tombol_ok_jumlah()->pressed.emit();
        EXPECT_EQ(t.dapat, k.dapat) << k.tumpukan << " " << k.jumlah;
        EXPECT_EQ(t.p().baris_jumlah()->visible(), k.masih_terbuka) << k.tumpukan << " " << k.jumlah;
    }
}

TEST(Trade, TheAddListOffersTheBagUpToTheSlotLimitAndNeedsAChoice) {
    Tukar t;
    t.u.set_barang(2, barang("Apple", 3));
    t.u.set_barang(9, barang("Sword"));
    t.u.set_barang(30, barang("Far Ring"));  // beyond the 27 slots
    t.u.buka_tukar("Bodo", 1, true);
    t.p().tombol_tambah()->pressed.emit();
    ASSERT_TRUE(t.p().tambah_terbuka());
    // Three items are held but only two are listed, since slot 30 lies beyond the bag size.
    ASSERT_EQ(t.p().daftar_tambah()->child_count(), 2u);
    EXPECT_EQ(static_cast<gui::Button*>(t.p().daftar_tambah()->child(0))->text(), "Apple (3)");
    t.p().tombol_tambah_pilih()->pressed.emit();  // nothing chosen: stays open
    EXPECT_TRUE(t.p().tambah_terbuka());
    EXPECT_TRUE(t.dapat.empty());
    // Pressing a row only marks it. The choice is kept as the slot number, 9, not the list
    // position, 1, and nothing is sent until the confirm button is pressed.
    static_cast<gui::Button*>(t.p().daftar_tambah()->child(1))->pressed.emit();
    EXPECT_EQ(t.p().pilihan_tambah(), 9);
    t.p().tombol_tambah_pilih()->pressed.emit();
    EXPECT_FALSE(t.p().tambah_terbuka());
    EXPECT_EQ(t.dapat, (std::vector<std::string>{"tambah 9"}));
    // Escape-like "close all" takes the add list, never the trade itself.
    t.p().tombol_tambah()->pressed.emit();
    EXPECT_TRUE(t.u.tutup_semua());
    EXPECT_FALSE(t.p().tambah_terbuka());
    EXPECT_TRUE(t.p().terbuka());
    t.p().tombol_batal()->pressed.emit();
    // The earlier "tambah 9" guarantees that the vector is not empty here, so back() is valid.
    EXPECT_EQ(t.dapat.back(), "batal");
}

}  // namespace
