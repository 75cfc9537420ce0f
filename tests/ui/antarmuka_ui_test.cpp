// The interface root without a window: the login glue, what it keeps for
// the panels still to come, the display mode and the movement control.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "support/folder_pengguna.h"
#include "gui/line_edit.h"
#include "kontrol/joystick.h"
#include "kontrol/tombol_arah.h"
#include "mesin/audio.h"
#include "mesin/files.h"
#include "mesin/settings.h"
#include "ui/antarmuka_ui.h"
#include "ui/kotak_chat.h"
#include "ui/panel_masuk.h"
#include "ui/panel_unduh.h"
#include "ui/popup.h"
#include "ui/putus_koneksi.h"
#include "ui/sambung_ulang.h"
#include "ui/teks_layar.h"

namespace {

// Drives one interface root the way its surroundings would: signals emitted by hand stand for the
// user, method calls for the session, and the results are read back from the panels, the settings
// and the captured output. Chat lines are also printed to standard output with a "[chat]" mark,
// which is how several tests see them. The settings are one object for the whole process, so a
// test that sets a key by hand erases it before it ends. Login needs a fixed order: the data check
// must find a folder before the button sends anything.
[[maybe_unused]] uji::FolderPengguna* const folder_pengguna = uji::pasang_folder_pengguna("antarmuka_ui_");

// A complete (empty) downloaded data folder: the data check uses it.
void data_lengkap() {
    // The folder must exist before the manifest is written into it. Creating it again does no
    // harm, so this can be called in any test.
    const std::filesystem::path d = mesin::user_data_dir() / "Data";
    std::filesystem::create_directories(d);
    mesin::write_file_atomic(d / "manifest.json", std::string_view(R"({"berkas": []})"));
}

TEST(LoginGlue, TheLoginButtonChecksTheFieldsAndKeepsThePasswordOut) {
    ui::AntarmukaUi u;
    std::vector<std::string> diminta;
    u.login_requested.connect([&](const std::string& n, const std::string& p, const std::string& d,
                                  const std::string& s) { diminta = {n, p, d, s}; });
    ui::PanelMasuk& m = u.panel_masuk();
    // Nothing goes out before the data check has found a folder.
    m.isian_nama()->set_text("Ayu");
    m.isian_sandi()->set_text("Rahasia-99");
    // Emitting the signal takes the place of a click, so the handler runs before the next line.
    m.tombol_masuk()->pressed.emit();
    EXPECT_EQ(m.pesan(), "The game data is not ready yet.");
    EXPECT_TRUE(diminta.empty());
    data_lengkap();
    // This runs the data check, which fills in folder_aset. The rest of the test depends on it,
    // hence the ASSERT that follows.
    u.mulai_awal();
    ASSERT_EQ(u.folder_aset(), mesin::path_to_utf8(mesin::user_data_dir() / "Data"));
    // A name of spaces alone is as good as none, and an empty password is refused even with a good
    // name.
    for (auto [nama, sandi] : {std::pair{"   ", "rahasia"}, std::pair{"Ayu", ""}}) {
        m.isian_nama()->set_text(nama);
        m.isian_sandi()->set_text(sandi);
        m.tombol_masuk()->pressed.emit();
        EXPECT_EQ(m.pesan(), "Enter your name and password.");
        EXPECT_TRUE(diminta.empty());
    }
    m.isian_nama()->set_text("  Ayu ");
    m.isian_sandi()->set_text("Rahasia-99");
    // Enter in the password field is the login button too.
    m.isian_sandi()->text_submitted.emit("Rahasia-99");
    EXPECT_EQ(m.pesan(), "Connecting to server...");
    // The name goes out trimmed, although the field itself keeps its spaces, as the check after
    // the session's end shows.
    EXPECT_EQ(diminta, (std::vector<std::string>{"Ayu", "Rahasia-99", u.folder_aset(), u.server_bawaan()}));
    EXPECT_EQ(mesin::settings().get_text("akun", "nama"), "Ayu");
    // The file on disk is searched as raw text, so the password would be found under any key.
    auto isi = mesin::read_text(mesin::settings().path());
    ASSERT_TRUE(isi);
    EXPECT_EQ(isi->find("Rahasia-99"), std::string::npos);
    // A failure shows on the login panel; the session's end empties the password field.
    u.gagal("login failed: wrong password");
    EXPECT_EQ(m.pesan(), "login failed: wrong password");
    EXPECT_TRUE(m.terbuka());
    u.bersihkan_sesi();
    EXPECT_EQ(m.isian_sandi()->text(), "");
    EXPECT_EQ(m.isian_nama()->text(), "  Ayu ");
    // The next start fills the name from the settings.
    ui::AntarmukaUi lagi;
    // The second root gets the trimmed name that the login stored, not the text still in the first
    // root's field.
    EXPECT_EQ(lagi.panel_masuk().isian_nama()->text(), "Ayu");
}

TEST(LoginGlue, TheDrawingSwitchesComeFromTheSettings) {
    ui::AntarmukaUi u;
    // These are the defaults that hold while the keys are absent.
    EXPECT_TRUE(u.animasi_sihir());
    EXPECT_FALSE(u.bangunan_transparan());
    EXPECT_TRUE(u.tanda_warp());
    // Each switch is set to the opposite of its default, so a value that was not read again would
    // fail the checks below.
    mesin::settings().set("suara", "bangunan_transparan", true);
    mesin::settings().set("suara", "tanda_warp", false);
    u.muat_pengaturan();
    EXPECT_TRUE(u.bangunan_transparan());
    EXPECT_FALSE(u.tanda_warp());
    mesin::settings().erase("suara", "bangunan_transparan");
    mesin::settings().erase("suara", "tanda_warp");
}

TEST(LoginGlue, DevelopmentBuildsTakeTheServerFromTheSettings) {
    ui::AntarmukaUi u;
    EXPECT_EQ(u.server_bawaan(), "127.0.0.1:2000");
    mesin::settings().set("akun", "server", "10.1.2.3:2100");
#ifdef PELWYN_DEV
    // The same root gives the new address without a reload, so the setting is read at the time of
    // the call.
    EXPECT_EQ(u.server_bawaan(), "10.1.2.3:2100");
#else
    EXPECT_EQ(u.server_bawaan(), "127.0.0.1:2000");
#endif
    mesin::settings().erase("akun", "server");
}

TEST(AntarmukaUi, WorldEntryShowsTheHudAndAFailureTheLoginPanel) {
    ui::AntarmukaUi u;
    // The start shows the download panel while the checks run.
    EXPECT_TRUE(u.panel_unduh().terbuka());
    EXPECT_EQ(u.panel_unduh().status(), ui::STATUS_VERSI);
    EXPECT_FALSE(u.hud().visible());
    // An empty reason gives the standard text.
    u.tampilkan_putus("");
    EXPECT_EQ(u.pemberitahuan_putus().pesan()->text(), "Disconnected from Pelwyn.\nPlease log in again.");
    // Entering the world must close the notice opened just above as well as the front screen.
    u.masuk_dunia("Ayu");
    EXPECT_TRUE(u.hud().visible());
    EXPECT_FALSE(u.panel_masuk().terbuka());
    EXPECT_FALSE(u.pemberitahuan_putus().terbuka());
    u.set_status("Entering map...");
    EXPECT_EQ(u.hud().label_status()->text(), "Entering map...");
    EXPECT_TRUE(u.hud().label_status()->visible());
    u.set_status("");
    // An empty status hides the label instead of leaving a blank one on the HUD.
    EXPECT_FALSE(u.hud().label_status()->visible());
    u.gagal("Disconnected from the server.");
    u.putus_koneksi();
    EXPECT_FALSE(u.hud().visible());
    EXPECT_TRUE(u.panel_masuk().terbuka());
    EXPECT_TRUE(u.pemberitahuan_putus().terbuka());
}

// However much the server sends, the root keeps the latest value per kind,
// and the end of the session empties it.
TEST(AntarmukaUi, KeptRecordsStayBoundedAndEndWithTheSession) {
    ui::AntarmukaUi u;
    // The loop sends 2,000 chat lines (200,000 rounds, one in a hundred), which would flood the
    // test output.
    testing::internal::CaptureStdout();
    for (int i = 0; i < 200000; ++i) {
        u.set_aether(i, 30);
        u.set_durasi("buff " + std::to_string(i), 60);
        // The slots run from -10 to 989, so numbers below the valid range are sent too.
        u.set_barang(i % 1000 - 10, protokol::InfoBarang{});
        u.buka_popup(std::string(1024, 'x'), 10, 10);
        u.tampilkan_minitext("hit");
        u.tambah_baris_tukar(0, "line", 0, 0);
        if (i % 100 == 0) u.tambah_chat("halo", mesin::Color(1, 1, 1));
    }
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("[chat] halo\n"), std::string::npos);
    const ui::BukuSihir& buku = u.buku_sihir();
    EXPECT_LE(buku.buff().size(), ui::BukuSihir::BUFF_MAKS);
    EXPECT_LE(u.isi_tas().size(), (size_t)ui::Simpanan::SLOT_MAKS);
    EXPECT_LE(u.chat().baris(), ui::KotakChat::MAX_BARIS_CHAT);
    // The newest buff sits at the back, so the limit must drop older ones and not refuse the new
    // one.
    EXPECT_EQ(buku.buff().back().first, "buff 199999");
    // A removed spell, an aether that ran out and a buff that ended are gone.
    protokol::InfoSihir api;
    api.jenis = 2;
    u.set_sihir(3, api);
    EXPECT_EQ(u.jenis_sihir(3), 2);
    u.set_sihir(3, std::nullopt);
    EXPECT_EQ(u.jenis_sihir(3), std::nullopt);
    u.set_aether(5, 0);
    EXPECT_EQ(u.sisa_aether(5), 0);
    u.set_durasi("buff 199999", 0);
    EXPECT_NE(buku.buff().back().first, "buff 199999");

    // The spell is put back so that the end of the session has one to clear.
    u.set_sihir(3, api);
    u.bersihkan_sesi();
    EXPECT_TRUE(u.isi_sihir().empty());
    EXPECT_TRUE(buku.buff().empty());
    EXPECT_TRUE(u.isi_tas().empty());
    EXPECT_EQ(u.chat().baris(), 0);
    EXPECT_FALSE(u.popup().terbuka());
    EXPECT_FALSE(u.teks_layar().minitext_tampil());
}

TEST(AntarmukaUi, TheDeviceDefaultModeFollowsTheShortSideInDensityUnits) {
    // The short side in density units is pixels * 160 / dpi: 1080 at 420 gives about 411, 1080 at
    // 240 gives 720 and 1200 at 320 gives 600. From 600 up the mode is the tablet's. A density of
    // 0 cannot be divided by, so it also gives the tablet.
    struct Kasus {
        bool seluler;
        int w, h;
        float dpi;
        ui::ModeTampilan mode;
    } kasus[] = {
        {false, 1080, 2400, 420, ui::ModeTampilan::TABLET},  // not a mobile platform
        {true, 1080, 2400, 0, ui::ModeTampilan::TABLET},     // density unknown
        {true, 1080, 2400, 420, ui::ModeTampilan::HP},       // about 411 units
        {true, 2400, 1080, 240, ui::ModeTampilan::TABLET},   // 720 units
        {true, 1200, 1920, 320, ui::ModeTampilan::TABLET},   // exactly 600
    };
    for (const Kasus& k : kasus)
        EXPECT_EQ(ui::AntarmukaUi::mode_tampilan_bawaan(k.seluler, k.w, k.h, k.dpi), k.mode)
            << k.w << "x" << k.h << " at " << k.dpi;
    EXPECT_EQ(ui::mode_dari_teks("hp"), ui::ModeTampilan::HP);
    // Only the exact lower-case "hp" selects the phone; everything else falls back to the tablet.
    for (const char* t : {"phone", "tablet", "", "HP"}) EXPECT_EQ(ui::mode_dari_teks(t), ui::ModeTampilan::TABLET) << t;
}

TEST(AntarmukaUi, ThePhoneScaleFillsTheViewWithThePhoneHud) {
    // The expected values fit the smaller of two ratios, taken with the view scaled to 720 high.
    // Here the view is 1600 wide: 1600 / 1064 is about 1.50 and 720 / 562 about 1.28, so the
    // height decides. At 1280 wide the width decides, with about 1.20.
    EXPECT_NEAR(ui::AntarmukaUi::skala_hp({2400, 1080}), 720.0f / 562.0f, 1e-4);
    EXPECT_FLOAT_EQ(ui::AntarmukaUi::skala_hp({1280, 720}), 1280.0f / 1064.0f);
    // A window without a size yet must give a usable scale, not zero.
    EXPECT_FLOAT_EQ(ui::AntarmukaUi::skala_hp({0, 0}), 1.0f);
    EXPECT_FLOAT_EQ(ui::AntarmukaUi::skala_hp({4000, 400}), 720.0f / 562.0f);
}

TEST(AntarmukaUi, TheMovementControlComesFromTheSettingsAndIsReplacedOnChange) {
    mesin::settings().set("kontrol", "gerak", "dpad");
    {
        // The block ends the first root before the setting is changed for the second.
        ui::AntarmukaUi u;
        EXPECT_EQ(u.kontrol_gerak(), ui::KontrolGerak::DPAD);
        // The cast tells which concrete control the HUD holds, and not only which one the root
        // claims.
        EXPECT_NE(dynamic_cast<kontrol::TombolArah*>(u.hud().kontrol()), nullptr);
        u.set_dir(2);
        u.set_kontrol_gerak(ui::KontrolGerak::JOYSTICK);
        EXPECT_NE(dynamic_cast<kontrol::Joystick*>(u.hud().kontrol()), nullptr);
        // -1 means that no direction is held; a control that has just been put in must start that
        // way.
        EXPECT_EQ(u.arah_ditekan(), -1);
        EXPECT_EQ(mesin::settings().get_text("kontrol", "gerak"), "joystick");
    }
    mesin::settings().set("kontrol", "gerak", "stick");  // unknown: the joystick
    ui::AntarmukaUi u;
    EXPECT_EQ(u.kontrol_gerak(), ui::KontrolGerak::JOYSTICK);
    mesin::settings().erase("kontrol", "gerak");
}

}  // namespace

// The master volume: a hand-edited value out of range is clamped and one
// that is no number reads as the default; the keys step by 0.1 within 0 to
// 1, mute at 0 and tell the chat.
TEST(AntarmukaUi, TheVolumeStaysWithinItsRangeAndMutesAtZero) {
    struct Kasus {
        const char* tertulis;
        double dibaca;
    };
    // "-inf" reads as 1.0 and not as 0.0, so values that are not finite take the default and are
    // not clamped. Only "7.5" and "-2.0" are clamped.
    const Kasus kasus[] = {{"nan", 1.0}, {"inf", 1.0}, {"-inf", 1.0}, {"7.5", 1.0}, {"-2.0", 0.0}, {"0.3", 0.3}};
    for (const Kasus& k : kasus) {
        mesin::settings().set("suara", "volume", *mesin::SettingsValue::parse(k.tertulis));
        ui::AntarmukaUi u;
        EXPECT_DOUBLE_EQ(u.volume(), k.dibaca) << k.tertulis;
    }
    mesin::settings().set("suara", "volume", 0.1);
    ui::AntarmukaUi u;
    testing::internal::CaptureStdout();
    u.ubah_volume(-0.1);
    EXPECT_DOUBLE_EQ(u.volume(), 0.0);
    // Zero has no finite decibel value, so silence is a flag of its own beside master_db.
    EXPECT_TRUE(mesin::AudioDevice::master_muted());
    u.ubah_volume(-0.1);
    EXPECT_DOUBLE_EQ(u.volume(), 0.0);
    u.ubah_volume(std::nan(""));  // no step at all
    EXPECT_DOUBLE_EQ(u.volume(), 0.0);
    for (int i = 0; i < 3; ++i) u.ubah_volume(0.1);
    EXPECT_DOUBLE_EQ(u.volume(), 0.3);  // rounded to a tenth, no drift
    EXPECT_FALSE(mesin::AudioDevice::master_muted());
    // 20 * log10(0.3) is about -10.5 dB.
    EXPECT_NEAR(mesin::AudioDevice::master_db(), 20 * std::log10(0.3), 1e-4);
    u.ubah_volume(5);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_DOUBLE_EQ(u.volume(), 1.0);
    EXPECT_DOUBLE_EQ(mesin::settings().get_real("suara", "volume"), 1.0);
    // The two steps at the bottom each report 0%, and 10% follows directly, so the NaN step in
    // between told the chat nothing.
    EXPECT_NE(log.find("[chat] Volume: 0%\n[chat] Volume: 0%\n[chat] Volume: 10%"), std::string::npos) << log;
    EXPECT_NE(log.find("[chat] Volume: 100%"), std::string::npos);
    mesin::settings().erase("suara", "volume");
}

TEST(SlotLetters, LettersAndSlotsMapBothWays) {
    // 1 to 26 are the small letters and 27 to 52 the capitals; any other number gives "?".
    const std::pair<int, const char*> kasus[] = {{1, "a"}, {26, "z"}, {27, "A"}, {52, "Z"}, {0, "?"}, {53, "?"}, {-1, "?"}};
    for (auto [n, h] : kasus) EXPECT_EQ(ui::huruf_slot(n), h) << n;
    for (int n = 1; n <= 52; ++n) EXPECT_EQ(ui::slot_huruf(ui::huruf_slot(n)), n);
    // 0 means no slot, and slots start at 1, so it cannot be mistaken for a real one.
    for (const char* t : {"", "?", "ab", "1", " "}) EXPECT_EQ(ui::slot_huruf(t), 0) << t;

    ui::AntarmukaUi u;
    testing::internal::CaptureStdout();
    u.daftar_huruf_tas();
    u.daftar_huruf_sihir();  // an empty spell list says nothing
    protokol::InfoBarang apel, pedang;
    apel.nama = "Apple";
    apel.jumlah = 12345;
    pedang.nama = "Short Sword";
    // The higher slot is filled first, yet the list must come out in slot order. Slot 28 is the
    // second capital, "B".
    u.set_barang(28, apel);
    u.set_barang(2, pedang);
    u.set_sihir(1, protokol::InfoSihir{2, "Fire Bolt", ""});
    u.daftar_huruf_tas();
    u.daftar_huruf_sihir();
    // The count is shown with separators for the apples, while the sword, whose count was not set,
    // shows its name alone.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "[chat] Bag is empty.\n[chat] b: Short Sword\n[chat] B: Apple (12,345)\n[chat] a: Fire Bolt\n");
}

// The reconnect notice tells the attempt, stays through Escape, the back
// request and "close all", and its cancel reaches the scene root.
TEST(AntarmukaUi, TheReconnectNoticeStaysUntilItsCancelOrItsEnd) {
    ui::AntarmukaUi u;
    u.masuk_dunia("Demo");
    // The disconnect notice is opened first so that the reconnect notice has to replace it.
    u.tampilkan_putus("");
    u.sambung_ulang(2, 5);
    ui::PanelSambungUlang& p = u.panel_sambung_ulang();
    EXPECT_TRUE(p.terbuka());
    EXPECT_FALSE(u.pemberitahuan_putus().terbuka());
    EXPECT_EQ(p.pesan()->text(), "Reconnecting...\nAttempt 2 of 5");
    u.tutup_lapis_teratas();
    u.tutup_semua();
    EXPECT_TRUE(p.terbuka());
    int batal = 0;
    u.batal_sambung_ulang.connect([&] { ++batal; });
    p.tombol_batal()->pressed.emit();
    EXPECT_EQ(batal, 1);
    EXPECT_FALSE(p.terbuka());
    u.sambung_ulang(1, 5);
    // Ending the attempts closes the notice without the cancel signal, so the count below stays at
    // 1.
    u.sambung_ulang_selesai();
    EXPECT_FALSE(p.terbuka());
    EXPECT_EQ(batal, 1);
}
