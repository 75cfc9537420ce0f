// The chat box, the menu with its settings box and the friend and ignore
// lists, driven through the real event path (clicks, typed text, keys) on
// the real interface root in a headless window.
//
// With PELWYN_GAMBAR_UJI set to a folder the tests also save what they show
// there (the chat with coloured lines, the mode menu, the settings box, the
// friend list) at the window's size, for a person to look at.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "support/folder_pengguna.h"
#include "aset/qvsuara.h"
#include "gui/containers.h"
#include "gui/line_edit.h"
#include "gui/rich_text.h"
#include "gui/widgets.h"
#include "mesin/input.h"
#include "mesin/settings.h"
#include "mesin/test_driver.h"
#include "ui/antarmuka_ui.h"
#include "ui/hud.h"
#include "ui/kotak_chat.h"
#include "ui/panel_menu.h"
#include "ui/panel_nama.h"

namespace {

using mesin::Vec2;
namespace key = mesin::key;

[[maybe_unused]] uji::FolderPengguna* const folder_pengguna = uji::pasang_folder_pengguna("obrolan_pengguna_");

mesin::AppConfig ukuran(int w, int h) {
    mesin::AppConfig c = mesin::TestDriver::default_config();
    c.width = w;
    c.height = h;
    return c;
}

struct Kirim {
    std::string teks;
    int mode = 0;
    std::string ke;
    bool operator==(const Kirim&) const = default;
};

class Obrolan : public testing::Test {
protected:
    explicit Obrolan(mesin::AppConfig c = mesin::TestDriver::default_config()) : d(c) {}
    void SetUp() override {
        ASSERT_TRUE(d.ok());
        mesin::settings().erase("tampilan", "alfa_chat");
        u = std::make_unique<ui::AntarmukaUi>();
        sambung();
        u->masuk_dunia("Demo");
        d.step(3);
    }
    void TearDown() override {
        if (u) u->lepas();
    }
    void sambung() {
        u->pasang(d.app());
        u->obrolan.connect([this](const std::string& t, int m, const std::string& ke) { kirim.push_back({t, m, ke}); });
    }
    ui::KotakChat& c() { return u->chat(); }
    void klik(gui::Control* k) {
        ASSERT_TRUE(k && k->is_visible_in_tree()) << (k ? k->name : "null");
        d.click(k->global_rect().center());
        d.step(2);
    }
    void ketik(const std::string& t) {
        d.type_text(t);
        d.step();
    }
    void tekan(int32_t k) {
        d.press_key(k);
        d.step();
    }
    // Clicks into the chat field, types the line and presses Enter.
    void kirim_baris(const std::string& t) {
        klik(c().isian());
        ketik(t);
        tekan(key::RETURN);
    }
    void pilih_mode(int m) {
        klik(c().tombol_mode());
        ASSERT_TRUE(c().menu_mode()->visible());
        klik(c().pilihan_mode()[(size_t)m]);
    }
    void simpan_gambar(const std::string& nama) {
        const char* folder = std::getenv("PELWYN_GAMBAR_UJI");
        if (!folder) return;
        d.step(2);
        d.app().save_screenshot(std::string(folder) + "/" + nama + ".png");
    }
    std::string log_teks() { return c().log()->get_parsed_text(); }

    mesin::TestDriver d;
    std::unique_ptr<ui::AntarmukaUi> u;
    std::vector<Kirim> kirim;
};

class ObrolanHp : public Obrolan {
protected:
    ObrolanHp() : Obrolan(ukuran(800, 360)) {}
    void SetUp() override {
        ASSERT_TRUE(d.ok());
        mesin::settings().set("tampilan", "mode", "hp");
        Obrolan::SetUp();
        mesin::settings().erase("tampilan", "mode");
    }
};

}  // namespace

TEST_F(Obrolan, TheHistoryGoesUpAndDownAndGivesBackTheDraft) {
    // Up and Down with nothing sent change nothing, and stay in the field.
    klik(c().isian());
    ketik("draft");
    tekan(key::UP);
    tekan(key::DOWN);
    EXPECT_EQ(c().isian()->text(), "draft");
    c().isian()->clear();

    for (const char* t : {"one", "two", "two", "three"}) kirim_baris(t);
    EXPECT_EQ(c().riwayat(), (std::deque<std::string>{"one", "two", "three"}));  // a repeat is kept once
    ASSERT_EQ(kirim.size(), 4u);
    EXPECT_FALSE(c().isian()->has_focus());  // sending gives the focus back

    klik(c().isian());
    ketik("half typed");
    tekan(key::DOWN);  // not browsing: nothing
    EXPECT_EQ(c().isian()->text(), "half typed");
    std::vector<std::string> dilihat;
    for (int32_t k : {key::UP, key::UP, key::UP, key::UP, key::DOWN, key::DOWN, key::DOWN}) {
        tekan(k);
        dilihat.push_back(c().isian()->text());
    }
    EXPECT_EQ(dilihat, (std::vector<std::string>{"three", "two", "one", "one", "two", "three", "half typed"}));
    EXPECT_EQ(c().isian()->caret(), (int)std::string("half typed").size());
    c().isian()->clear();

    // The 51st distinct line drops the oldest.
    for (int i = 0; i < 50; ++i) kirim_baris("line " + std::to_string(i));
    EXPECT_EQ(c().riwayat().size(), ui::KotakChat::RIWAYAT_CHAT_MAKS);
    EXPECT_EQ(c().riwayat().front(), "line 0");
}

TEST_F(Obrolan, EachModeRaisesItsLineAndTheWhisperAsksForANameFirst) {
    kirim_baris("hello");
    pilih_mode(1);
    EXPECT_EQ(c().tombol_mode()->text(), "Shout");
    EXPECT_TRUE(c().isian()->has_focus());  // choosing a mode focuses the field
    ketik("HELLO");
    tekan(key::RETURN);
    pilih_mode(2);
    kirim_baris("group line");
    pilih_mode(3);
    kirim_baris("clan line");
    pilih_mode(ui::KotakChat::MODE_BISIK);
    EXPECT_EQ(c().isian()->placeholder(), "Recipient name");
    ketik("Budi");
    tekan(key::RETURN);  // sets the target, sends nothing
    EXPECT_EQ(c().bisik_ke(), "Budi");
    EXPECT_TRUE(c().tombol_awalan()->visible());
    EXPECT_EQ(c().tombol_awalan()->text(), "[Budi]:");
    EXPECT_EQ(c().isian()->placeholder(), "Type your message");
    EXPECT_TRUE(c().isian()->has_focus());
    ketik("psst");
    tekan(key::RETURN);
    EXPECT_EQ(kirim, (std::vector<Kirim>{{"hello", 0, ""},
                                         {"HELLO", 1, ""},
                                         {"group line", 2, ""},
                                         {"clan line", 3, ""},
                                         {"psst", 4, "Budi"}}));
    // The prefix clears the target, so the next line asks for a name again.
    klik(c().isian());
    klik(c().tombol_awalan());
    EXPECT_EQ(c().bisik_ke(), "");
    EXPECT_EQ(c().isian()->placeholder(), "Recipient name");
    EXPECT_FALSE(c().tombol_awalan()->visible());
}

TEST_F(Obrolan, ALineTooLongForItsModeIsNeverLostSilently) {
    // Speech: the field takes the speech limit and no more.
    klik(c().isian());
    ketik(std::string(120, 's'));
    EXPECT_EQ(c().isian()->text().size(), (size_t)ui::KotakChat::BATAS_UCAPAN);
    c().isian()->clear();

    // A whisper target that is no player name stays in the field to be corrected.
    pilih_mode(ui::KotakChat::MODE_BISIK);
    ketik("NameWithSeventeen");
    tekan(key::RETURN);
    EXPECT_EQ(c().bisik_ke(), "");
    EXPECT_EQ(c().isian()->text(), "NameWithSeventeen");
    EXPECT_NE(log_teks().find(ui::KotakChat::PESAN_NAMA_SALAH), std::string::npos);
    c().isian()->clear();
    ketik("Budi");
    tekan(key::RETURN);
    ASSERT_EQ(c().bisik_ke(), "Budi");

    // 81 bytes: refused with a line, the text stays; 80 bytes go out.
    const std::string panjang(81, 'w');
    ketik(panjang);
    tekan(key::RETURN);
    EXPECT_TRUE(kirim.empty());
    EXPECT_EQ(c().isian()->text(), panjang);
    EXPECT_NE(log_teks().find(ui::KotakChat::PESAN_TERLALU_PANJANG), std::string::npos);
    tekan(key::BACKSPACE);
    tekan(key::RETURN);
    ASSERT_EQ(kirim.size(), 1u);
    EXPECT_EQ(kirim[0].teks, std::string(80, 'w'));
    // Bytes, not characters: 41 two-byte letters are 82 bytes.
    klik(c().isian());
    std::string huruf;
    for (int i = 0; i < 41; ++i) huruf += "\xC3\xA9";
    ketik(huruf);
    tekan(key::RETURN);
    EXPECT_EQ(kirim.size(), 1u);
    EXPECT_EQ(c().isian()->text(), huruf);
}

TEST_F(Obrolan, AServerLineWithMarkupShowsLiterallyInItsOneColour) {
    const mesin::Color kuning(1, 1, 0.34f);
    u->tambah_chat("Budi: [b]bold?[/b] [color=red]red?[/color] [url=x]link[/url]", kuning);
    u->tambah_chat("[server] Welcome to Pelwyn Town.", mesin::Color(1, 0.85f, 0.5f));
    u->tambah_chat("Budi\" a whisper", mesin::Color(0.34f, 1, 1));
    d.step();
    EXPECT_NE(log_teks().find("Budi: [b]bold?[/b] [color=red]red?[/color] [url=x]link[/url]"), std::string::npos);
    const auto& runs = c().log()->paragraph(0);
    for (const gui::RichTextLabel::Run& r : runs) {
        EXPECT_FALSE(r.bold);
        EXPECT_EQ(r.url, -1);
        EXPECT_NEAR(r.color.g, 1.0f, 0.01f);
        EXPECT_NEAR(r.color.b, 0.34f, 0.01f);
    }
    simpan_gambar("chat_1280");
    pilih_mode(0);
    klik(c().tombol_mode());
    simpan_gambar("chat_mode_menu_1280");
    EXPECT_TRUE(u->tutup_lapis_teratas());  // Escape closes the mode menu
    EXPECT_FALSE(c().menu_mode()->visible());

    // 40 lines stay; the 41st drops the older half.
    for (int i = c().baris(); i < 40; ++i) u->tambah_chat("line " + std::to_string(i), mesin::Color(1, 1, 1));
    EXPECT_EQ(c().baris(), 40);
    EXPECT_EQ(c().log()->paragraph_count(), 40u);  // one paragraph per line, none left empty
    u->tambah_chat("line 40", mesin::Color(1, 1, 1));
    EXPECT_EQ(c().baris(), 21);
    EXPECT_EQ(c().log()->paragraph_count(), 21u);
    EXPECT_EQ(c().log()->get_parsed_text().rfind("line 40"), c().log()->get_parsed_text().size() - 7);

    // The session's end empties the log and the field, not the mode or the history.
    pilih_mode(1);
    kirim_baris("kept");
    klik(c().isian());
    ketik("unsent");
    u->bersihkan_sesi();
    EXPECT_EQ(c().baris(), 0);
    EXPECT_EQ(log_teks(), "");
    EXPECT_EQ(c().isian()->text(), "");
    EXPECT_EQ(c().mode(), 1);
    EXPECT_EQ(c().riwayat().back(), "kept");
}

TEST_F(Obrolan, APromptTakesTheNextLineAndThenGivesTheFieldBack) {
    std::vector<std::string> jawaban;
    const auto tanya = [&] {
        u->tanya_lewat_chat("Group", "Invite whom to the group? (name, then Enter)",
                            [&](const std::string& j) { jawaban.push_back(j); });
        d.step();
    };
    tanya();
    EXPECT_EQ(c().tombol_mode()->text(), "Group");
    EXPECT_EQ(c().isian()->placeholder(), "Invite whom to the group? (name, then Enter)");
    EXPECT_TRUE(c().isian()->has_focus());
    EXPECT_NE(log_teks().find("[Group] Invite whom to the group? (name, then Enter)"), std::string::npos);
    tekan(key::UP);  // the history stays out of a prompt
    ketik("  Budi  ");
    tekan(key::RETURN);
    EXPECT_EQ(jawaban, std::vector<std::string>{"Budi"});
    EXPECT_TRUE(kirim.empty());
    EXPECT_EQ(c().tombol_mode()->text(), "Talk");
    EXPECT_FALSE(c().isian()->has_focus());
    // The field is the chat again.
    kirim_baris("after");
    EXPECT_EQ(kirim, (std::vector<Kirim>{{"after", 0, ""}}));

    // An empty answer calls nothing; losing the focus cancels the prompt.
    tanya();
    tekan(key::RETURN);
    tanya();
    d.click({900, 200});  // the map
    d.step(2);
    EXPECT_FALSE(c().ada_tanya());
    EXPECT_EQ(c().tombol_mode()->text(), "Talk");
    EXPECT_EQ(jawaban.size(), 1u);

    // A spell question: the answer goes out as the spell's cast.
    std::vector<std::tuple<int, int, std::string>> rapal;
    u->rapal.connect([&](int s, int j, const std::string& t) { rapal.emplace_back(s, j, t); });
    c().tanya_sihir(4, protokol::InfoSihir{1, "Recall (II)", "[b]Where to?[/b] "});
    d.step();
    EXPECT_EQ(c().tombol_mode()->text(), "Spell");
    EXPECT_EQ(c().isian()->placeholder(), "Recall: Where to?");
    ketik("town");
    tekan(key::RETURN);
    EXPECT_EQ(rapal, (std::vector<std::tuple<int, int, std::string>>{{4, 1, "town"}}));
}

TEST_F(Obrolan, TheTransparencyButtonCyclesAndIsSaved) {
    EXPECT_FLOAT_EQ(c().alfa_chat(), 0.5f);
    std::vector<float> dilihat;
    for (int i = 0; i < 3; ++i) {
        klik(c().tombol_alfa());
        dilihat.push_back(c().alfa_chat());
    }
    EXPECT_EQ(dilihat, (std::vector<float>{0.75f, 0.0f, 0.5f}));
    klik(c().tombol_alfa());
    klik(c().tombol_alfa());
    EXPECT_DOUBLE_EQ(mesin::settings().get_real("tampilan", "alfa_chat"), 0.0);
    // A stored value outside the cycle reads as 0.5.
    mesin::settings().set("tampilan", "alfa_chat", 0.3);
    ui::KotakChat baru;
    EXPECT_FLOAT_EQ(baru.alfa_chat(), 0.5f);
    mesin::settings().erase("tampilan", "alfa_chat");
}

TEST_F(Obrolan, TheChatBoxRisesAboveTheKeyboardWhileTheFieldHasTheFocus) {
    float papan = 300;
    c().tinggi_papan_ketik = [&] { return papan; };
    const mesin::Rect dasar = c().global_rect();
    klik(c().isian());
    d.step(2);
    const mesin::Rect naik = c().global_rect();
    EXPECT_TRUE(c().terangkat());
    EXPECT_EQ(u->hud().all_children().back().get(), &c());  // drawn above the other HUD elements
    EXPECT_FLOAT_EQ(naik.x, ui::KotakChat::TEPI_CHAT_LEBAR);
    EXPECT_FLOAT_EQ(naik.w, 1280 - 2 * ui::KotakChat::TEPI_CHAT_LEBAR);
    EXPECT_FLOAT_EQ(naik.y + naik.h, 720 - 300 - ui::KotakChat::JARAK_PAPAN_KETIK);
    EXPECT_FLOAT_EQ(naik.h, dasar.h);
    u->lepas_chat();
    d.step(2);
    EXPECT_FALSE(c().terangkat());
    EXPECT_NE(u->hud().all_children().back().get(), &c());
    const mesin::Rect kembali = c().global_rect();
    EXPECT_FLOAT_EQ(kembali.x, dasar.x);
    EXPECT_FLOAT_EQ(kembali.y, dasar.y);
    EXPECT_FLOAT_EQ(kembali.w, dasar.w);
}

// --- menu and settings -------------------------------------------------------------

TEST_F(Obrolan, TheMenuButtonOpensTheListAndSettingShowsTheBoxWithoutRaisingAnything) {
    int animasi = 0, bangunan = 0, keluar = 0;
    u->animasi_sihir_diubah.connect([&] { ++animasi; });
    u->bangunan_diubah.connect([&] { ++bangunan; });
    u->keluar_permainan.connect([&] { ++keluar; });
    klik(u->hud().tombol_menu());
    ui::PanelMenu& m = u->panel_menu();
    ASSERT_TRUE(m.terbuka());
    EXPECT_FALSE(m.setting_tampil());
    klik(m.entri("Setting"));
    EXPECT_TRUE(m.setting_tampil());
    EXPECT_EQ(animasi + bangunan, 0);  // refreshing the switches raises no action
    for (ui::Saklar s : {ui::Saklar::ANIMASI_SIHIR, ui::Saklar::TANDA_WARP, ui::Saklar::SUARA, ui::Saklar::MUSIK})
        EXPECT_EQ(m.tombol_saklar(s)->text(), "ON");
    EXPECT_EQ(m.tombol_saklar(ui::Saklar::BANGUNAN)->text(), "OFF");
    simpan_gambar("setting_1280");
    klik(m.tombol_kembali());
    EXPECT_FALSE(m.setting_tampil());
    // The menu button shows the list even when the box was open last.
    u->buka_setting();
    d.step();
    m.tutup();
    klik(u->hud().tombol_menu());
    EXPECT_FALSE(m.setting_tampil());
    klik(m.entri("Log out"));
    EXPECT_EQ(keluar, 1);
    EXPECT_FALSE(m.terbuka());
    // Escape and the back request close the menu like every closable panel.
    u->buka_menu();
    d.step();
    EXPECT_TRUE(u->tutup_lapis_teratas());
    EXPECT_FALSE(m.terbuka());
}

TEST_F(Obrolan, TheSwitchesRoundTripThroughTheSettingsFileOneWriteEach) {
    int animasi = 0, bangunan = 0;
    u->animasi_sihir_diubah.connect([&] { ++animasi; });
    u->bangunan_diubah.connect([&] { ++bangunan; });
    u->buka_setting();
    d.step();
    ui::PanelMenu& m = u->panel_menu();
    struct Kasus {
        ui::Saklar saklar;
        const char* kunci;
        bool baru;
    };
    const Kasus kasus[] = {{ui::Saklar::ANIMASI_SIHIR, "animasi_sihir", false},
                           {ui::Saklar::BANGUNAN, "bangunan_transparan", true},
                           {ui::Saklar::TANDA_WARP, "tanda_warp", false},
                           {ui::Saklar::SUARA, "efek", false},
                           {ui::Saklar::MUSIK, "musik", false}};
    for (const Kasus& k : kasus) {
        const mesin::SettingsData sebelum = mesin::settings().load();
        klik(m.tombol_saklar(k.saklar));
        EXPECT_EQ(m.tombol_saklar(k.saklar)->text(), k.baru ? "ON" : "OFF") << k.kunci;
        mesin::SettingsData sesudah = mesin::settings().load();
        EXPECT_EQ(sesudah["suara"][k.kunci], mesin::SettingsValue(k.baru)) << k.kunci;
        // Only that one key changed.
        sesudah["suara"].erase(k.kunci);
        mesin::SettingsData tanpa = sebelum;
        tanpa["suara"].erase(k.kunci);
        if (tanpa["suara"].empty()) tanpa.erase("suara");
        if (sesudah["suara"].empty()) sesudah.erase("suara");
        EXPECT_EQ(format_settings(sesudah), format_settings(tanpa)) << k.kunci;
    }
    EXPECT_EQ(animasi, 1);
    EXPECT_EQ(bangunan, 2);  // buildings and warp markers redraw the world
    EXPECT_FALSE(u->animasi_sihir());
    EXPECT_TRUE(u->bangunan_transparan());
    EXPECT_FALSE(u->tanda_warp());

    klik(m.tombol_gerak(ui::KontrolGerak::DPAD));
    EXPECT_EQ(u->kontrol_gerak(), ui::KontrolGerak::DPAD);
    klik(m.tombol_alfa()[0]);
    EXPECT_DOUBLE_EQ(mesin::settings().get_real("tampilan", "alfa_tombol"), 0.25);
    EXPECT_FLOAT_EQ(u->hud().tombol_menu()->modulate().a, 0.25f);

    // A new interface reads all of it back; the sound switches were used
    // before any sound player existed and apply when one is handed over.
    u->lepas();
    u = std::make_unique<ui::AntarmukaUi>();
    sambung();
    u->masuk_dunia("Demo");
    u->buka_setting();
    d.step();
    ui::PanelMenu& m2 = u->panel_menu();
    for (const Kasus& k : kasus) EXPECT_EQ(m2.tombol_saklar(k.saklar)->is_pressed(), k.baru) << k.kunci;
    EXPECT_EQ(u->kontrol_gerak(), ui::KontrolGerak::DPAD);
    EXPECT_EQ(m2.tombol_alfa()[0]->modulate().r, ui::UiGaya::SOROT_PILIH.r);
    aset::QvSuara suara;
    ASSERT_TRUE(suara.nyala_suara());
    u->pakai_suara(&suara);
    EXPECT_FALSE(suara.nyala_suara());
    EXPECT_FALSE(suara.nyala_musik());
    klik(m2.tombol_saklar(ui::Saklar::MUSIK));
    EXPECT_TRUE(suara.nyala_musik());
    u->pakai_suara(nullptr);
    for (const Kasus& k : kasus) mesin::settings().erase("suara", k.kunci);
    mesin::settings().erase("kontrol", "gerak");
    mesin::settings().erase("tampilan", "alfa_tombol");
}

TEST_F(Obrolan, TheDisplayModeChangeRelaysTheOpenPanelsAndTheChatBox) {
    u->buka_setting();
    d.step();
    EXPECT_FLOAT_EQ(u->panel_menu().kotak_setting()->separation(), 14);
    // Tablet: the chat box's top at the movement control's top.
    EXPECT_FLOAT_EQ(c().global_rect().y, 720 + ui::Hud::ATAS_BAWAH - ui::Hud::ANGKAT_EXP);
    u->terapkan_tampilan(ui::ModeTampilan::HP, false);
    d.step(2);
    EXPECT_FLOAT_EQ(u->panel_menu().kotak_setting()->separation(), 8);
    // Phone: the box's top at the hotbar's top (two 60 cells and a gap), in
    // the magnified view, above the experience bar.
    EXPECT_FLOAT_EQ(c().global_rect().y + c().global_rect().h, u->tree().view_size().y - 30 - ui::Hud::ANGKAT_EXP);
    EXPECT_FLOAT_EQ(c().global_rect().h, 2 * 60 + 6);
    u->terapkan_tampilan(ui::ModeTampilan::TABLET, false);
}

// --- friend and ignore lists ---------------------------------------------------------

TEST_F(Obrolan, TheFriendListAddsRemovesAndComesBackAfterARestart) {
    std::vector<std::vector<std::string>> teman;
    std::vector<std::pair<std::string, bool>> abaikan;
    u->teman_diubah.connect([&](const std::vector<std::string>& l) { teman.push_back(l); });
    u->abaikan_diubah.connect([&](const std::string& n, bool t) { abaikan.emplace_back(n, t); });
    u->buka_daftar_nama("teman");
    d.step();
    ui::PanelDaftarNama& p = u->panel_nama();
    ASSERT_TRUE(p.terbuka());
    EXPECT_EQ(p.judul()->text(), "FRIENDS  (F3)");
    klik(p.isian());
    ketik("  Budi ");
    klik(p.tombol_tambah());
    klik(p.isian());
    ketik("budi");
    tekan(key::RETURN);  // the same name in other letters: nothing
    EXPECT_EQ(p.daftar("teman"), (std::vector<std::string>{"Budi"}));
    p.isian()->clear();
    ketik("Sri Ayu");
    tekan(key::RETURN);
    ketik("ThisNameIsTooLongToType");
    EXPECT_EQ(p.isian()->text(), "ThisNameIsTooLon");  // 16 characters
    p.isian()->clear();
    EXPECT_EQ(p.daftar("teman"), (std::vector<std::string>{"Budi", "Sri Ayu"}));
    EXPECT_EQ(teman, (std::vector<std::vector<std::string>>{{"Budi"}, {"Budi", "Sri Ayu"}}));
    simpan_gambar("teman_1280");
    klik(p.baris()->find_child("hapus_Budi"));
    EXPECT_EQ(p.daftar("teman"), (std::vector<std::string>{"Sri Ayu"}));
    EXPECT_EQ(teman.back(), (std::vector<std::string>{"Sri Ayu"}));

    // The ignore list: one name at a time, added or removed.
    u->buka_daftar_nama("abaikan");
    d.step();
    EXPECT_EQ(p.judul()->text(), "IGNORE LIST  (F9)");
    klik(p.isian());
    ketik("Pest");
    tekan(key::RETURN);
    klik(p.baris()->find_child("hapus_Pest"));
    EXPECT_EQ(abaikan, (std::vector<std::pair<std::string, bool>>{{"Pest", true}, {"Pest", false}}));
    klik(p.isian());
    ketik("Pest2");
    tekan(key::RETURN);

    // After a restart, "demo" in other letters finds the same lists.
    u->lepas();
    u = std::make_unique<ui::AntarmukaUi>();
    sambung();
    u->masuk_dunia("demo");
    u->buka_daftar_nama("teman");
    d.step();
    EXPECT_EQ(u->panel_nama().daftar("teman"), (std::vector<std::string>{"Sri Ayu"}));
    EXPECT_EQ(u->panel_nama().daftar("abaikan"), (std::vector<std::string>{"Pest2"}));
    // A friend's name starts a whisper to that player.
    klik(u->panel_nama().baris()->find_child("nama_Sri Ayu"));
    EXPECT_FALSE(u->panel_nama().terbuka());
    EXPECT_EQ(c().mode(), ui::KotakChat::MODE_BISIK);
    EXPECT_EQ(c().bisik_ke(), "Sri Ayu");
    EXPECT_TRUE(c().isian()->has_focus());
    mesin::settings().erase("teman", "demo");
    mesin::settings().erase("abaikan", "demo");
}

TEST_F(Obrolan, TheListsKeepTheirLimitsAndAHandEditedFileIsCutOnLoad) {
    mesin::SettingsValue::List banyak;
    for (int i = 0; i < 23; ++i) banyak.emplace_back("Friend" + std::to_string(i));
    banyak.insert(banyak.begin(), mesin::SettingsValue("friend0"));                     // the same in other letters
    banyak.insert(banyak.begin(), mesin::SettingsValue("AFarTooLongNameForTheWire"));  // over 16
    banyak.insert(banyak.begin(), mesin::SettingsValue(int64_t(7)));                   // not a text
    mesin::settings().set("teman", "cutter", mesin::SettingsValue(banyak));
    u->masuk_dunia("Cutter");
    testing::internal::CaptureStdout();
    u->buka_daftar_nama("teman");
    const std::string log = testing::internal::GetCapturedStdout();
    ui::PanelDaftarNama& p = u->panel_nama();
    ASSERT_EQ(p.daftar("teman").size(), ui::PanelDaftarNama::BATAS_TEMAN);
    EXPECT_EQ(p.daftar("teman").front(), "friend0");
    EXPECT_EQ(p.daftar("teman").back(), "Friend19");
    EXPECT_NE(log.find("[ui] daftar teman cutter: 6 entri dibuang"), std::string::npos) << log;
    // The 21st friend is refused with a line; so is the 51st ignored name.
    p.tambah("Another");
    EXPECT_EQ(p.daftar("teman").size(), 20u);
    EXPECT_NE(log_teks().find("The list is full (20 names)."), std::string::npos);
    u->buka_daftar_nama("abaikan");
    for (int i = 0; i < 51; ++i) p.tambah("Pest" + std::to_string(i));
    EXPECT_EQ(p.daftar("abaikan").size(), 50u);
    EXPECT_NE(log_teks().find("The list is full (50 names)."), std::string::npos);
    // Removing takes only the entry spelled exactly so.
    p.hapus("pest0");
    EXPECT_EQ(p.daftar("abaikan").size(), 50u);
    p.hapus("Pest0");
    EXPECT_EQ(p.daftar("abaikan").size(), 49u);
    // A name the commands cannot carry is refused.
    p.tambah("B\xC3\xBC" "di");
    EXPECT_EQ(p.daftar("abaikan").size(), 49u);
    mesin::settings().erase("teman", "cutter");
    mesin::settings().erase("abaikan", "cutter");
}

// --- phone size ------------------------------------------------------------------------

TEST_F(ObrolanHp, ThePanelsFitAPhoneScreen) {
    ASSERT_EQ(u->mode_tampilan(), ui::ModeTampilan::HP);
    u->tambah_chat("Budi: [b]not bold[/b]", mesin::Color(1, 1, 0.34f));
    u->tambah_chat("[server] Welcome to Pelwyn Town.", mesin::Color(1, 0.85f, 0.5f));
    d.step(2);
    const Vec2 view = d.app().logical_size();
    const mesin::Rect r = c().global_rect();
    EXPECT_GE(r.x, 0);
    EXPECT_LE(r.x + r.w, view.x);
    EXPECT_LE(r.y + r.h, view.y);
    EXPECT_GT(r.w, 200);
    simpan_gambar("chat_hp");
    klik(c().tombol_mode());
    simpan_gambar("chat_mode_menu_hp");
    klik(c().tombol_mode());
    u->buka_setting();
    d.step(2);
    simpan_gambar("setting_hp");
    u->panel_menu().tutup();
    u->buka_daftar_nama("teman");
    u->panel_nama().tambah("Budi");
    u->panel_nama().tambah("Sri Ayu");
    d.step(2);
    simpan_gambar("teman_hp");
    mesin::settings().erase("teman", "demo");
}
