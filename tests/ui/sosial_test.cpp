// The boards, the group panel, the player lists, the target bar, the
// screen texts and the pop-up card in the interface root, without a window:
// what each panel shows and raises for the records the world hands over,
// and that the session's end empties them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/containers.h"
#include "gui/line_edit.h"
#include "gui/rich_text.h"
#include "gui/widgets.h"
#include "support/folder_pengguna.h"
#include "ui/antarmuka_ui.h"
#include "ui/bar_sasaran.h"
#include "ui/emosi.h"
#include "ui/grup.h"
#include "ui/papan.h"
#include "ui/pemain_daftar.h"
#include "ui/pemain_info.h"
#include "ui/popup.h"
#include "ui/teks_layar.h"

// Records are written with the few fields each case is about.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

// The pointer is held only so that the call runs during static initialisation, before main starts
// a test.
[[maybe_unused]] uji::FolderPengguna* const folder_pengguna = uji::pasang_folder_pengguna("sosial_");

using protokol::AnggotaGrup;
using protokol::EntriPapan;
using protokol::EntriPemain;
using protokol::InfoPapan;

// The texts of the labels under a control, in tree order.
void kumpul_teks(const gui::Control* c, std::vector<std::string>& keluar) {
    // A control queued for deletion is still in the tree, so its whole branch is skipped.
    // Otherwise texts from before a rebuild would be found beside the new ones.
    if (c->is_queued_for_deletion()) return;
    if (auto* l = dynamic_cast<const gui::Label*>(c)) keluar.push_back(l->text());
    for (const auto& k : c->all_children()) kumpul_teks(k.get(), keluar);
}
std::vector<std::string> teks_di(const gui::Control* c) {
    std::vector<std::string> r;
    kumpul_teks(c, r);
    return r;
}
// Compares whole label texts, so a label that merely contains the text does not count.
bool ada_teks(const gui::Control* c, const std::string& t) {
    for (const std::string& s : teks_di(c))
        if (s == t) return true;
    return false;
}
gui::Button* tombol(const gui::Control* c, const std::string& nama) {
    return dynamic_cast<gui::Button*>(c->find_child(nama));
}
// Counts direct children only, leaving out those on their way to deletion and the container's
// internal ones, so the number is that of the rows the panel itself put there.
size_t baris_hidup(const gui::Control* c) {
    size_t n = 0;
    for (const auto& k : c->all_children()) n += !k->is_queued_for_deletion() && !k->is_internal();
    return n;
}

// One record type carries all three levels of the boards, and bentuk tells which: the board list,
// one board's posts, or a single post. The panel chooses its view by it.
InfoPapan daftar_papan() {
    InfoPapan p;
    p.bentuk = "daftar_papan";
    p.nama = "Boards";
    p.daftar = {EntriPapan{.id = 5, .judul = "Town news"}};
    return p;
}
// papan 0 makes this the mailbox. The two flags are the server's permissions and arrive with the
// list of posts.
InfoPapan daftar_kiriman(int papan, bool tulis, bool hapus) {
    InfoPapan p;
    p.bentuk = "daftar_kiriman";
    p.nama = "Town news";
    p.papan = papan;
    p.boleh_tulis = tulis;
    p.boleh_hapus = hapus;
    p.daftar = {EntriPapan{.id = 9, .penulis = "Bodo", .bulan = 3, .tanggal = 7, .judul = "Market day"}};
    return p;
}
// Sets neither the board nor the permissions, so for a post shown alone the panel must remember
// both from the list before it. The delete and Back tests rely on that.
InfoPapan kiriman(int id) {
    InfoPapan p;
    p.bentuk = "kiriman";
    p.nama = "Town news";
    p.id = id;
    p.judul = "Market day";
    p.penulis = "Bodo";
    p.bulan = 3;
    p.tanggal = 7;
    p.isi = "Come<br>early <i>please</i>";
    return p;
}

// Turns each signal the panels raise into a line of text, so a test can check what was raised and
// in which order. The slots capture this, so the object must stay where it is for as long as the
// interface may raise a signal.
struct Rekam {
    std::vector<std::string> baris;
    void pasang(ui::AntarmukaUi& u) {
        u.papan_daftar.connect([this] { baris.push_back("daftar"); });
        u.papan_isi.connect([this](int p) { baris.push_back("isi " + std::to_string(p)); });
        u.papan_baca.connect([this](int p, int k) { baris.push_back("baca " + std::to_string(p) + " " + std::to_string(k)); });
        u.papan_tulis.connect([this](int p, const std::string& j, const std::string& i) {
            baris.push_back("tulis " + std::to_string(p) + " " + j + "|" + i);
        });
        u.papan_hapus.connect([this](int p, int k) { baris.push_back("hapus " + std::to_string(p) + " " + std::to_string(k)); });
        u.grup_minta.connect([this] { baris.push_back("grup_minta"); });
        u.grup_undang.connect([this](const std::string& n) { baris.push_back("undang " + n); });
        u.tukar_diminta.connect([this](uint32_t id) { baris.push_back("tukar " + std::to_string(id)); });
        u.klik_sasaran.connect([this](uint32_t id) { baris.push_back("klik " + std::to_string(id)); });
    }
    // Empties the record as it hands it over, so each check sees only what was raised since the
    // last one.
    std::vector<std::string> ambil() { return std::exchange(baris, {}); }
};

using V = std::vector<std::string>;

// --- boards --------------------------------------------------------------------

TEST(Papan, BackWalksUpOneLevelFromEachLevelAndClosesAtTheTop) {
    ui::AntarmukaUi u;
    Rekam r;
    r.pasang(u);
    ui::PanelPapan& p = u.panel_papan();
    u.buka_panel(dunia::JenisPanel::PAPAN);
    EXPECT_EQ(p.judul()->text(), "Loading...");
    // Opening only asks for the list; the title stays at "Loading..." until a record is handed
    // over. The test plays the server by calling isi_papan after each request.
    EXPECT_EQ(r.ambil(), V{"daftar"});
    u.isi_papan(daftar_papan());
    EXPECT_TRUE(ada_teks(p.baris(), "Mailbox"));
    tombol(p.baris(), "papan_5")->pressed.emit();
    EXPECT_EQ(r.ambil(), V{"isi 5"});
    u.isi_papan(daftar_kiriman(5, false, false));
    EXPECT_TRUE(ada_teks(p.baris(), "Bodo  03/07"));
    tombol(p.baris(), "kiriman_9")->pressed.emit();
    EXPECT_EQ(r.ambil(), V{"baca 5 9"});
    u.isi_papan(kiriman(9));
    EXPECT_EQ(p.judul()->text(), "Market day");
    // The post's line has three spaces between author and date, the list's row two, so the two
    // views cannot be mistaken for each other here.
    EXPECT_TRUE(ada_teks(p.baris(), "Bodo   03/07"));
    EXPECT_TRUE(ada_teks(p.baris(), "Come\nearly please")) << "cleaned, shown as plain text";
    p.tombol_kembali()->pressed.emit();
    EXPECT_EQ(r.ambil(), V{"isi 5"}) << "from a post to its board's list";
    u.isi_papan(daftar_kiriman(5, false, false));
    p.tombol_kembali()->pressed.emit();
    EXPECT_EQ(r.ambil(), V{"daftar"}) << "from a board to the board list";
    u.isi_papan(daftar_papan());
    p.tombol_kembali()->pressed.emit();
    EXPECT_TRUE(r.ambil().empty());
    EXPECT_FALSE(p.terbuka()) << "from the board list the panel closes";

    // The mailbox is board 0: Back from its list closes too.
    u.buka_panel(dunia::JenisPanel::SURAT);
    EXPECT_EQ(r.ambil(), (V{"daftar", "isi 0"}));
    // The mailbox has the form of a board's list, yet there is no board list above it in the walk
    // back, so Back must tell board 0 apart.
    u.isi_papan(daftar_kiriman(0, true, true));
    p.tombol_kembali()->pressed.emit();
    EXPECT_FALSE(p.terbuka());
}

// Each pair of flags gets a fresh interface, so no permission is carried over from the pair
// before.
TEST(Papan, WriteAndDeleteShowOnlyWhereTheServerAllowsThem) {
    struct Kasus {
        bool tulis, hapus;
    };
    for (Kasus k : {Kasus{false, false}, Kasus{true, false}, Kasus{false, true}, Kasus{true, true}}) {
        ui::AntarmukaUi u;
        ui::PanelPapan& p = u.panel_papan();
        u.isi_papan(daftar_kiriman(5, k.tulis, k.hapus));
        EXPECT_TRUE(p.terbuka()) << "a record opens the panel";
        EXPECT_EQ(p.tombol_tulis()->visible(), k.tulis) << k.tulis << k.hapus;
        u.isi_papan(kiriman(9));
        EXPECT_FALSE(p.tombol_tulis()->visible());
        // The flag came with the list, not with the post. Without permission the delete button
        // does not exist at all, so its pointer is null, while the write button is always there
        // and only hidden.
        EXPECT_EQ(p.tombol_hapus() != nullptr, k.hapus) << k.tulis << k.hapus;
    }
}

TEST(Papan, DeletingAsksFirstThenSendsAndAsksForTheListAgain) {
    ui::AntarmukaUi u;
    Rekam r;
    r.pasang(u);
    ui::PanelPapan& p = u.panel_papan();
    u.isi_papan(daftar_kiriman(5, false, true));
    u.isi_papan(kiriman(9));
    // The first press only swaps in the question; nothing is raised until the confirming button is
    // pressed.
    p.tombol_hapus()->pressed.emit();
    EXPECT_TRUE(r.ambil().empty());
    EXPECT_TRUE(ada_teks(p.baris(), "Hapus kiriman \"Market day\"?\n\nKiriman yang sudah dihapus tidak bisa dikembalikan."));
    p.tombol_ya_hapus()->pressed.emit();
    // The order matters: the list must be asked for after the deletion, or it could still contain
    // the post.
    EXPECT_EQ(r.ambil(), (V{"hapus 5 9", "isi 5"}));
    EXPECT_EQ(p.kiriman_kini(), 0);
}

TEST(Papan, WritingChecksTitleAndBodyAtTheirPromptsAndNeverSendsWhatTheCommandWouldDrop) {
    ui::AntarmukaUi u;
    Rekam r;
    r.pasang(u);
    ui::PanelPapan& p = u.panel_papan();
    V tanya, pesan;
    std::function<void(const std::string&)> jawab;
    // Takes the place of the chat line's prompt: it notes the question's label and keeps the
    // callback until balas answers it.
    p.tanya = [&](const std::string& label, const std::string&, std::function<void(const std::string&)> l) {
        tanya.push_back(label);
        jawab = std::move(l);
    };
    p.pesan = [&](const std::string& t) { pesan.push_back(t); };
    // As the chat line does: the question is taken out before its answer
    // runs, since the answer may ask the next one.
    const auto balas = [&](const std::string& t) {
        auto l = std::move(jawab);
        jawab = nullptr;
        // ASSERT_TRUE returns from this lambda only, which is why the lambda returns void; the
        // test itself goes on after a failure here.
        ASSERT_TRUE(l) << "no question open for an answer of " << t.size() << " bytes";
        l(t);
    };
    u.isi_papan(daftar_kiriman(5, true, false));

    // A title of spaces ends the flow: no body prompt, nothing sent.
    p.tombol_tulis()->pressed.emit();
    balas("    ");
    EXPECT_EQ(tanya, V{"Post title"});
    EXPECT_TRUE(r.ambil().empty());

    tanya.clear();
    p.tulis();
    // 53 bytes is one over the limit. The panel reports it and puts the title question again, so
    // the next balas has a callback to answer.
    balas(std::string(53, 'a'));
    EXPECT_EQ(pesan, V{ui::PanelPapan::PESAN_JUDUL_PANJANG});
    EXPECT_EQ(tanya, (V{"Post title", "Post title"})) << "asked again";
    // The limit is 52 bytes of UTF-8: 27 two-byte letters are refused, 26 pass.
    std::string e_aksen;
    // Each letter is two bytes, so 27 make 54 and are refused although they are far fewer than 52
    // characters. Cutting to 52 bytes leaves 26 whole letters, since the cut falls between two of
    // them.
    for (int i = 0; i < 27; ++i) e_aksen += "\xC3\xA9";
    balas(e_aksen);
    EXPECT_EQ(pesan.size(), 2u);
    e_aksen.resize(52);
    balas(e_aksen);
    EXPECT_EQ(tanya.back(), "Post body");
    // A refused body repeats only the body question; the accepted title is kept and is sent with
    // "hello" in the end.
    balas(std::string(4001, 'x'));
    EXPECT_EQ(pesan.back(), ui::PanelPapan::PESAN_ISI_PANJANG);
    EXPECT_EQ(tanya.back(), "Post body");
    EXPECT_TRUE(r.ambil().empty()) << "a body too long is never sent";
    balas("hello");
    EXPECT_EQ(r.ambil(), (V{"tulis 5 " + e_aksen + "|hello", "isi 5"}));
}

TEST(Papan, DatesHaveTwoDigits) {
    EXPECT_EQ(ui::PanelPapan::tanggal(3, 7), "03/07");
    EXPECT_EQ(ui::PanelPapan::tanggal(12, 31), "12/31");
}

// --- group ---------------------------------------------------------------------

TEST(Grup, RowsShowTheNameWithoutSuffixTheLeaderMarkAndRoundedPercentages) {
    // The suffix from the bracket on is cut for display and the leader gets a star. Percentages
    // are rounded to the nearest whole: 2 of 3 is 66.7 and shows as 67.
    EXPECT_EQ(ui::PanelGrup::nama_tampil({.nama = "Ayu [Lv 9]", .ketua = true}), "* Ayu");
    EXPECT_EQ(ui::PanelGrup::nama_tampil({.nama = "Bodo"}), "Bodo");
    EXPECT_EQ(ui::PanelGrup::persen(1, 3), 33);
    EXPECT_EQ(ui::PanelGrup::persen(2, 3), 67);
    // The maximum is raised to 1 to avoid dividing by zero, and the result is not capped at 100: 5
    // of 1 gives 500.
    EXPECT_EQ(ui::PanelGrup::persen(5, 0), 500) << "a maximum of 0 counts as 1";

    ui::AntarmukaUi u;
    ui::PanelGrup& g = u.panel_grup();
    EXPECT_TRUE(ada_teks(g.baris(), "Not in a group yet."));
    u.set_grup({{.id = 1, .nama = "Ayu [Lv 9]", .ketua = true, .hp_maks = 100, .hp = 50},
                {.id = 2, .nama = "Bodo", .hp_maks = 10, .hp = 10}});
    EXPECT_TRUE(ada_teks(g.baris(), "* Ayu"));
    u.update_grup(2, "", 4, 0);
    EXPECT_EQ(g.anggota()[1].nama, "Bodo") << "an empty text keeps the name";
    EXPECT_EQ(g.anggota()[1].hp, 4);
    // The member keeps the name as sent, suffix included; it is cut only when shown. An update
    // finds its member by id, and one for an unknown id, such as 77 below, is dropped and adds no
    // row.
    u.update_grup(2, "Bodo [away]", 5, 0);
    EXPECT_EQ(g.anggota()[1].nama, "Bodo [away]");
    const auto sebelum = g.anggota();
    u.update_grup(77, "Nobody", 1, 1);
    EXPECT_EQ(g.anggota().size(), sebelum.size());
    EXPECT_EQ(g.anggota()[0].nama, sebelum[0].nama);
}

TEST(Grup, InvitingAndTheSwitchAskForTheListHalfASecondLaterUnlessTheSessionEnds) {
    ui::AntarmukaUi u;
    Rekam r;
    r.pasang(u);
    ui::PanelGrup& g = u.panel_grup();
    u.buka_panel(dunia::JenisPanel::GRUP);
    EXPECT_EQ(r.ambil(), V{"grup_minta"});
    // A name of spaces raises no invitation and starts no delayed request either.
    g.undang("   ");
    EXPECT_TRUE(r.ambil().empty());
    g.isian()->set_text("  Bodo ");
    g.tombol_undang()->pressed.emit();
    EXPECT_EQ(r.ambil(), V{"undang Bodo"});
    EXPECT_EQ(g.isian()->text(), "");
    // 0.4 seconds is short of the half second; the further 0.2 brings the total to 0.6 and lets
    // the request go once.
    g.maju(0.4);
    EXPECT_TRUE(r.ambil().empty());
    g.maju(0.2);
    EXPECT_EQ(r.ambil(), V{"grup_minta"});

    // The switch's text follows the server's flag, not the press.
    g.tombol_terima()->pressed.emit();
    EXPECT_EQ(g.tombol_terima()->text(), "Accept group invites: ON");
    protokol::Stats s;
    // 0 clears every flag in the settings word, the one for group invitations among them.
    s.setting = 0;
    u.set_stats(s);
    EXPECT_EQ(g.tombol_terima()->text(), "Accept group invites: OFF");
    u.bersihkan_sesi();
    // Pressing the switch had started another half-second wait. Without the session's end
    // cancelling it, the request would go out on behalf of whoever logs in next.
    g.maju(1.0);
    EXPECT_TRUE(r.ambil().empty()) << "the delayed request ended with the session";
}

// --- player lists --------------------------------------------------------------

TEST(DaftarPemain, SortsByMarkKeepingOrderOrByNameIgnoringCaseAndFiltersHunters) {
    // Three players share mark 2, in the order zed, Ayu, cici, so a sort that does not keep equal
    // entries in order would show. Paths 5, 9 and 0 all belong in the last column.
    const std::vector<EntriPemain> d{
        {.path = 1, .mark = 2, .nama = "zed"},     {.path = 1, .mark = 5, .nama = "Bima"},
        {.path = 1, .mark = 2, .nama = "Ayu"},     {.path = 1, .mark = 2, .hunter = 1, .nama = "cici"},
        {.path = 5, .mark = 1, .nama = "Gm"},      {.path = 9, .mark = 0, .hunter = 1, .nama = "Odd"},
        {.path = 0, .mark = 3, .nama = "Petani"},
    };
    const auto nama = [](const std::vector<const EntriPemain*>& k) {
        V r;
        for (auto* e : k) r.push_back(e->nama);
        return r;
    };
    // susun returns pointers to the entries, not copies, so d must outlive k. Columns count from
    // 0: path 1 is column 0, and higher marks come first.
    auto k = ui::PanelDaftarPemain::susun(d, false, false);
    EXPECT_EQ(nama(k[0]), (V{"Bima", "zed", "Ayu", "cici"})) << "equal marks keep the received order";
    EXPECT_EQ(nama(k[4]), (V{"Petani", "Gm", "Odd"})) << "groups 5 and unknown land under PEASANT";
    k = ui::PanelDaftarPemain::susun(d, true, false);
    EXPECT_EQ(nama(k[0]), (V{"Ayu", "Bima", "cici", "zed"}));
    k = ui::PanelDaftarPemain::susun(d, false, true);
    EXPECT_EQ(nama(k[0]), V{"cici"});
    EXPECT_EQ(nama(k[4]), V{"Odd"});

    ui::AntarmukaUi u;
    ui::PanelDaftarPemain& p = u.panel_daftar_pemain();
    u.set_daftar_pemain({{.path = 1, .nama = "Ayu"}});
    p.tombol_hunter()->pressed.emit();
    // The number is that of the players left by the filter. Ayu is no hunter, so it falls to 0 and
    // returns to 1 when the filter is switched off.
    EXPECT_EQ(p.label_jumlah()->text(), "0 players online  (hunters only)");
    EXPECT_EQ(baris_hidup(p.kolom(0)), 0u);
    p.tombol_hunter()->pressed.emit();
    EXPECT_EQ(p.label_jumlah()->text(), "1 players online");
    p.tombol_urut()->pressed.emit();
    EXPECT_EQ(p.tombol_urut()->text(), "SORT: NAME");
}

TEST(DaftarPemain, AVeryLongListDrawsAtMostTheCapPerColumnButCountsEveryone) {
    ui::AntarmukaUi u;
    std::vector<EntriPemain> d(5000, EntriPemain{.path = 2, .nama = "Orang"});
    u.set_daftar_pemain(d);
    ui::PanelDaftarPemain& p = u.panel_daftar_pemain();
    // The one extra row is the "+4800 more" line. With 5000 players that means 200 are drawn,
    // while the label above still counts them all.
    EXPECT_EQ(baris_hidup(p.kolom(1)), ui::PanelDaftarPemain::BARIS_MAKS + 1);
    EXPECT_TRUE(ada_teks(p.kolom(1), "+4800 more"));
    EXPECT_EQ(p.label_jumlah()->text(), "5000 players online");
}

TEST(DaftarPemain, TheOwnEntryInTheGameMastersColourMarksTheCharacterForGoodInAnyCase) {
    {
        ui::AntarmukaUi u;
        u.masuk_dunia("Ayu");
        u.tiap_frame.emit();
        EXPECT_FALSE(u.gm());
        u.set_daftar_pemain({{.path = 1, .warna = 47, .nama = "Bodo"}});
        EXPECT_FALSE(u.gm()) << "another player's colour says nothing";
        // Both conditions must hold: the colour, 47, and the character's own name, compared
        // without regard to case. The entry before had the colour but another name.
        u.set_daftar_pemain({{.path = 1, .warna = 47, .nama = "aYU"}});
        EXPECT_TRUE(u.gm());
        u.bersihkan_sesi();
        EXPECT_FALSE(u.gm());
    }
    // The session's end clears the flag in the interface, but the mark stays stored under the
    // character's name in whatever capitals. The new interface below shows it without any player
    // list arriving.
    EXPECT_TRUE(ui::AntarmukaUi::gm_tersimpan("AYU"));
    ui::AntarmukaUi u;
    u.masuk_dunia("ayu");
    u.tiap_frame.emit();
    EXPECT_TRUE(u.gm()) << "the stored mark on the next entry";
}

TEST(InfoPemain, TradeGoesToTheProfilesIdAndIsRefusedWithoutOneOrWithoutConsent) {
    struct Kasus {
        const char* nama;
        uint32_t id;
        bool boleh;
        V dikirim;
        const char* minitext;
    };
    // The two refusals give different texts, so the player learns whether the other side declined
    // or the profile carries no id to trade with.
    const Kasus kasus[] = {
        {"refuses trades", 42, false, {}, "Bodo is not accepting trades."},
        {"no id", 0, true, {}, "Cannot trade with Bodo from here: click the player again."},
        {"trades", 42, true, {"tukar 42"}, ""},
    };
    for (const Kasus& k : kasus) {
        ui::AntarmukaUi u;
        Rekam r;
        r.pasang(u);
        // A different player, id 7, is the current target. The expected "tukar 42" shows that the
        // trade goes to the profile's id and not to the target's.
        u.buka_sasaran("Someone else", 7);
        u.buka_info_pemain({.kelas = "Rogue", .nama = "Bodo", .id = k.id, .boleh_tukar = k.boleh}, {});
        ui::PanelInfoPemain& p = u.panel_info_pemain();
        EXPECT_EQ(p.judul()->text(), "Bodo  (Rogue)");
        p.tombol_tukar()->pressed.emit();
        EXPECT_EQ(r.ambil(), k.dikirim) << k.nama;
        EXPECT_EQ(u.teks_layar().minitext(), k.minitext) << k.nama;
        // The panel closes only when a trade was raised; after a refusal it stays open.
        EXPECT_EQ(p.terbuka(), k.dikirim.empty()) << k.nama;
    }
}

TEST(InfoPemain, GroupOpensTheGroupPanelWithTheClickedNameAndTabsSwitchTheContent) {
    ui::AntarmukaUi u;
    u.masuk_dunia("Ayu");
    u.tiap_frame.emit();
    u.buka_info_pemain({.nama = "Bodo", .perlengkapan = "", .legenda = {{.teks = "Slew a dragon"}},
                        .slot = {{.slot = 1, .nama = "Leather"}, {.slot = 3, .nama = "Cap"}}},
                       {});
    ui::PanelInfoPemain& p = u.panel_info_pemain();
    // Each item is a slot label followed by its name. The record lists slot 1 before slot 3, but
    // the cap comes first on screen, so the order is the grid's and not the record's.
    EXPECT_EQ(teks_di(p.isi()), (V{"Helm", "Cap", "Armor", "Leather"})) << "in the equipment grid's order";
    p.tab_legenda()->pressed.emit();
    EXPECT_EQ(teks_di(p.isi()), V{"Slew a dragon"});
    p.tombol_grup()->pressed.emit();
    EXPECT_FALSE(p.terbuka());
    EXPECT_TRUE(u.panel_grup().terbuka());
    EXPECT_EQ(u.panel_grup().isian()->text(), "Bodo");
    u.panel_grup().tutup();
    u.buka_info_pemain({.nama = "AYU"}, {});
    EXPECT_EQ(teks_di(p.isi()), V{"Nothing visible."});
    p.tombol_grup()->pressed.emit();
    // "AYU" is the player's own name in other capitals, so the field is left alone and keeps Bodo
    // from before. Inviting oneself is not offered.
    EXPECT_EQ(u.panel_grup().isian()->text(), "Bodo") << "the own name is not written in";
}

// --- target bar, screen texts, pop-up -------------------------------------------

TEST(BarSasaran, ShowsTheNameOrAQuestionMarkAndClicksOnlyWithATarget) {
    ui::AntarmukaUi u;
    Rekam r;
    r.pasang(u);
    ui::BarSasaran& b = u.bar_sasaran();
    u.buka_sasaran("", 12);
    EXPECT_TRUE(b.terbuka());
    EXPECT_EQ(b.label_nama()->text(), "?");
    b.tombol_klik()->pressed.emit();
    EXPECT_EQ(r.ambil(), V{"klik 12"});
    u.tutup_sasaran();
    EXPECT_FALSE(b.terbuka());
    // The signal is emitted directly, as if the hidden button could still be pressed; without a
    // target it must not raise a click with an old id.
    b.tombol_klik()->pressed.emit();
    EXPECT_TRUE(r.ambil().empty());
    u.buka_sasaran("Bodo", 12);
    // tutup_semua returns whether it closed anything, and a bar that is open by itself does not
    // count.
    EXPECT_FALSE(u.tutup_semua()) << "the bar is not closed with the panels";
    EXPECT_TRUE(b.terbuka());
}

TEST(TeksLayar, ANewerMinitextStaysAFullFourSeconds) {
    ui::AntarmukaUi u;
    ui::TeksLayar& t = u.teks_layar();
    u.tampilkan_minitext("first");
    // 6.9 seconds after the first text the second must still show, as its own 3.9 are below four;
    // a timer not restarted would have ended it. The last 0.2 brings it to 4.1 and hides it.
    t.maju(3.0);
    u.tampilkan_minitext("second");
    t.maju(3.9);
    EXPECT_TRUE(t.minitext_tampil());
    EXPECT_EQ(t.minitext(), "second");
    t.maju(0.2);
    EXPECT_FALSE(t.minitext_tampil());
    u.tampilkan_teks_layar("Arena: 3 left");
    EXPECT_EQ(t.teks_layar(), "Arena: 3 left");
}

TEST(Popup, SizeFollowsTheServersUnitsWithinLimitsAndTheView) {
    struct Kasus {
        int w, h;
        mesin::Vec2 layar, ukuran;
    };
    // 20 units give 440 on either axis. 10 by 5 is held at the least size, 320 by 240, and 50 at
    // the most, 900. An 800 by 360 view leaves 760 by 320, 40 less each way. Zero or a negative
    // number falls back to 420 wide or 620 high, separately for each axis.
    const Kasus kasus[] = {
        {10, 5, {1920, 1080}, {320, 240}},  {50, 50, {1920, 1080}, {900, 900}},
        {50, 50, {800, 360}, {760, 320}},   {0, 0, {1920, 1080}, {420, 620}},
        {-3, 20, {1280, 720}, {420, 440}},  {20, 0, {1280, 720}, {440, 620}},
    };
    for (const Kasus& k : kasus) {
        const mesin::Vec2 u = ui::PopupKartu::ukuran_popup(k.w, k.h, k.layar);
        EXPECT_EQ(u.x, k.ukuran.x) << k.w << "x" << k.h;
        EXPECT_EQ(u.y, k.ukuran.y) << k.w << "x" << k.h;
    }
}

TEST(Popup, TheServersTextIsShownLiterallyWithBoldEndingAtItsClosingTag) {
    // Only bold survives, as markup of the rich text label; other tags are dropped, even one cut
    // off at the end. An opening square bracket becomes [lb], so the server cannot bring in markup
    // of its own. Bold left open is closed at the end, a stray closing tag goes, and a second
    // opening inside bold is ignored.
    const std::pair<const char*, const char*> kasus[] = {
        {"a <b>bold</b> plain", "a [b]bold[/b] plain"},
        {"<B>open to the end", "[b]open to the end[/b]"},
        {"one<br>two<BR>three", "one\ntwo\nthree"},
        {"[color=red]x[/color] <i>y</i>", "[lb]color=red]x[lb]/color] y"},
        {"</b>stray <b><b>twice</b>", "stray [b]twice[/b]"},
        {"cut <b", "cut "},
    };
    for (auto [masuk, keluar] : kasus) EXPECT_EQ(ui::PopupKartu::rapikan_popup(masuk), keluar) << masuk;
    ui::AntarmukaUi u;
    u.buka_popup("[b]not bold[/b]", 0, 0);
    EXPECT_TRUE(u.popup().terbuka());
    // get_parsed_text gives the text after the label has read its markup. The brackets being still
    // there proves they were escaped and not taken as bold.
    EXPECT_EQ(u.popup().teks()->get_parsed_text(), "[b]not bold[/b]");
    u.popup().tombol_ok()->pressed.emit();
    EXPECT_FALSE(u.popup().terbuka());
}

// --- emotes ----------------------------------------------------------------------

TEST(Emosi, PickingSendsTheNumberAndHidesTheToggledPicker) {
    ui::AntarmukaUi u;
    std::vector<int> dipilih;
    u.emosi_dipilih.connect([&](int n) { dipilih.push_back(n); });
    ui::PanelEmosi& e = u.panel_emosi();
    ASSERT_EQ(e.tombol().size(), 14u);
    u.buka_panel(dunia::JenisPanel::EMOSI);
    EXPECT_TRUE(e.terbuka());
    // The number sent is the button's position counted from 0, so the last of the 14 sends 13.
    e.tombol()[13]->pressed.emit();
    EXPECT_EQ(dipilih, std::vector<int>{13});
    EXPECT_FALSE(e.terbuka());
    u.buka_emosi();
    u.buka_emosi();
    EXPECT_FALSE(e.terbuka()) << "the smile button toggles";
}

// --- session end -------------------------------------------------------------------

TEST(SesiSosial, AfterLogoutEveryPanelOfTheGroupIsEmptyAndTheOldNumbersAreGone) {
    // Everything is filled first, since a check for emptiness proves nothing about a panel that
    // never held anything.
    ui::AntarmukaUi u;
    u.masuk_dunia("Ayu");
    u.tiap_frame.emit();
    protokol::Stats s;
    s.gold = 123456;
    s.setting = 0;
    u.set_stats(s);
    u.buka_sasaran("Bodo", 3);
    u.tampilkan_minitext("hi");
    u.tampilkan_teks_layar("screen");
    u.buka_popup("card", 0, 0);
    u.set_grup({{.id = 1, .nama = "Bodo"}});
    // The character's own entry in colour 47 switches the game master flag on, so the last check
    // below really sees it go off.
    u.set_daftar_pemain({{.path = 1, .warna = 47, .nama = "Ayu"}});
    u.buka_info_pemain({.nama = "Bodo", .id = 3}, {});
    u.isi_papan(daftar_kiriman(5, true, true));
    u.tutup_semua();
    u.bersihkan_sesi();

    // A later stats record changes only the fields it brings, so a value not cleared here would
    // stay and be shown for the next character.
    EXPECT_FALSE(u.stats().gold.has_value()) << "no prompt can show the old character's gold";
    EXPECT_FALSE(u.bar_sasaran().terbuka());
    EXPECT_EQ(u.bar_sasaran().id_sasaran(), 0u);
    EXPECT_FALSE(u.teks_layar().minitext_tampil());
    EXPECT_EQ(u.teks_layar().teks_layar(), "");
    EXPECT_FALSE(u.popup().terbuka());
    EXPECT_TRUE(u.panel_grup().anggota().empty());
    // The settings word of 0 had switched invitations off, so this can only be true because the
    // session's end restored the default.
    EXPECT_TRUE(u.panel_grup().terima()) << "back to the default until the next stats say";
    EXPECT_TRUE(u.panel_daftar_pemain().daftar().empty());
    EXPECT_EQ(u.panel_daftar_pemain().label_jumlah()->text(), "0 players online");
    EXPECT_TRUE(u.panel_info_pemain().info().nama.empty());
    // 0 is also the mailbox's number, so the empty row list checked next is what shows that no
    // board is left on display.
    EXPECT_EQ(u.panel_papan().papan_kini(), 0);
    EXPECT_EQ(baris_hidup(u.panel_papan().baris()), 0u);
    EXPECT_FALSE(u.gm());
}

}  // namespace
