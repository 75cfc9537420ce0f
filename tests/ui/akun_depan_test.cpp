// The front screen's rules without a window: what the account panels refuse
// before sending, where a server's account message shows, which data
// address the download panel starts with, and which folder skips the
// download.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/folder_pengguna.h"
#include "gui/line_edit.h"
#include "mesin/files.h"
#include "ui/antarmuka_ui.h"
#include "ui/layar_depan.h"
#include "ui/panel_akun.h"
#include "ui/panel_daftar.h"
#include "ui/panel_masuk.h"
#include "ui/panel_unduh.h"

namespace fs = std::filesystem;

namespace {

// Checks the account rules as plain functions fed from tables, and the panels and the interface
// root as live objects. The panels' outgoing callbacks and signals are replaced by lambdas that
// count or record, so a refusal shows as a lambda that did not run. The tests that write files use
// the per-user folder installed here and remove what they wrote, since the folder is shared by the
// whole process. This initialiser runs before the tests below register themselves, because both
// are dynamic initialisers of one file.
[[maybe_unused]] uji::FolderPengguna* const folder_pengguna = uji::pasang_folder_pengguna("akun_depan_");

struct KasusDaftar {
    const char* nama;
    const char* sandi;
    const char* ulang;
    // The expected refusal text; nullopt means that the input passes.
    std::optional<std::string> tolak;
};

TEST(CekAkun, ARegistrationIsRefusedWithTheReasonOfItsFirstBadField) {
    // Each refused row breaks one field only, so the message tells which rule fired. Passwords of
    // 3 and 8 characters pass while 2 and 9 do not. The second row shows that spaces around a name
    // are ignored and that a digit or underscore is fine after the first letter.
    const KasusDaftar kasus[] = {
        {"Layla", "abc", "abc", std::nullopt},
        {"  Layla_2 ", "abcdefgh", "abcdefgh", std::nullopt},
        {"Ayu", "abc", "abc", ui::PESAN_NAMA},               // 3 letters
        {"Abcdefghijklmnop", "abc", "abc", ui::PESAN_NAMA},  // 16 letters
        {"7layla", "abc", "abc", ui::PESAN_NAMA},            // a digit first
        {"Lay la", "abc", "abc", ui::PESAN_NAMA},            // a space
        {"L\xc3\xa4yla", "abc", "abc", ui::PESAN_NAMA},      // not ASCII
        {"Layla", "ab", "ab", ui::PESAN_SANDI},
        {"Layla", "abcdefghi", "abcdefghi", ui::PESAN_SANDI},  // 9 characters
        {"Layla", "abcd", "abce", ui::PESAN_SANDI_BEDA},
        {"Layla", "ab\xc3\xa9", "ab\xc3\xa9", ui::PESAN_ASCII},  // one byte a character on the wire
        {"Layla", "ab\tc", "ab\tc", ui::PESAN_ASCII},
    };
    // The whole optional is compared, so a row fails on a wrong message, on a missing refusal and
    // on a refusal that was not expected.
    for (const KasusDaftar& k : kasus)
        EXPECT_EQ(ui::tolak_daftar(k.nama, k.sandi, k.ulang), k.tolak) << k.nama << " / " << k.sandi;
}

TEST(CekAkun, APasswordChangeNeedsANameTheOldPasswordAndTheNewOneTwice) {
    struct Kasus {
        const char* nama;
        const char* lama;
        const char* baru;
        const char* ulang;
        std::optional<std::string> tolak;
    };
    // A name of two spaces counts as empty. The last row has a valid new password and a non-ASCII
    // old one, so the character rule covers the old password too.
    const Kasus kasus[] = {
        {"demo", "demo", "Zr5pQ1mv", "Zr5pQ1mv", std::nullopt},
        {"  ", "demo", "abc", "abc", ui::PESAN_NAMA_KOSONG},
        {"demo", "", "abc", "abc", ui::PESAN_SANDI_LAMA},
        {"demo", "demo", "ab", "ab", ui::PESAN_SANDI},
        {"demo", "demo", "abcd", "abcx", ui::PESAN_SANDI_BEDA},
        {"demo", "d\xc3\xa9mo", "abcd", "abcd", ui::PESAN_ASCII},
    };
    for (const Kasus& k : kasus)
        EXPECT_EQ(ui::tolak_ganti_sandi(k.nama, k.lama, k.baru, k.ulang), k.tolak) << k.nama << " / " << k.baru;
}

TEST(CekAkun, TheRegistrationPanelSendsNothingItRefuses) {
    ui::PanelDaftar p;
    int dikirim = 0;
    p.kirim = [&](const std::string&, const std::string&, const protokol::Tampilan&) { ++dikirim; };
    // Three letters are too few for a name, so the callback must not run and the count stays 0.
    p.daftar_langsung("Ayu", "abc");
    EXPECT_EQ(p.pesan(), ui::PESAN_NAMA);
    EXPECT_EQ(dikirim, 0);
    // Looks are picked between the refused and the accepted attempt, and sending must leave them
    // in place.
    p.pilih_totem(3);
    p.pilih_rambut(99);  // outside the grid: kept as it was
    p.daftar_langsung("Layla", "abc");
    EXPECT_EQ(p.pesan(), ui::PESAN_KIRIM);
    EXPECT_EQ(dikirim, 1);
    EXPECT_EQ(p.tampilan().totem, 3);
    EXPECT_EQ(p.tampilan().rambut, 0);
    // Random picks the looks among the grid cells and keeps the totem.
    for (int i = 0; i < 50; ++i) {
        // One draw could land inside the grid by chance, so the bounds are checked over fifty.
        p.acak();
        const protokol::Tampilan t = p.tampilan();
        // The looks are optionals, and an empty optional compares as less than any number. The
        // value is therefore taken out before it is held against the limit.
        EXPECT_LT(*t.rambut, ui::PanelDaftar::JUMLAH_RAMBUT);
        EXPECT_LT(*t.wajah, ui::PanelDaftar::JUMLAH_WAJAH);
        EXPECT_LT(*t.warna_rambut, ui::PanelDaftar::JUMLAH_WARNA);
        EXPECT_TRUE(*t.sex == 0 || *t.sex == 1);
        EXPECT_EQ(t.totem, 3);
    }
}

TEST(PesanAkun, AServerAnswerShowsInThePanelThatAsked) {
    ui::AntarmukaUi u;
    // No account panel open: the login card's line.
    u.pesan_akun("Name taken.");
    EXPECT_EQ(u.panel_masuk().pesan(), "Name taken.");
    u.buka_panel(dunia::JenisPanel::DAFTAR);
    u.pesan_akun("Character created. Please log in.");
    EXPECT_EQ(u.panel_daftar().pesan(), "Character created. Please log in.");
    // Opening one account panel closes the other, so the next message has a single place to go.
    u.buka_panel(dunia::JenisPanel::GANTI);
    EXPECT_FALSE(u.panel_daftar().terbuka());
    u.pesan_akun("Password changed.");
    EXPECT_EQ(u.panel_ganti_sandi().pesan(), "Password changed.");
    // The login card still holds its first message, so the two later ones went only to the panel
    // that was open.
    EXPECT_EQ(u.panel_masuk().pesan(), "Name taken.");
    // Server text is shown as it came, never read as markup.
    u.buka_panel(dunia::JenisPanel::LOGIN);
    u.pesan_akun("[color=red]x[/color]");
    EXPECT_EQ(u.panel_masuk().pesan(), "[color=red]x[/color]");
    // The session's status reaches the login card while it shows.
    u.set_status("Entering map...");
    EXPECT_EQ(u.panel_masuk().pesan(), "Entering map...");
    // With the front screen showing instead of the login card, a new status must leave the card's
    // old line alone.
    u.buka_panel(dunia::JenisPanel::DEPAN);
    u.set_status("Changing map...");
    EXPECT_EQ(u.panel_masuk().pesan(), "Entering map...");
}

TEST(PesanAkun, ExactlyOneFrontScreenPanelShowsAndNoneInTheWorld) {
    ui::AntarmukaUi u;
    for (auto jenis : {dunia::JenisPanel::LOGIN, dunia::JenisPanel::DAFTAR, dunia::JenisPanel::GANTI,
                       dunia::JenisPanel::CERITA, dunia::JenisPanel::TAMPILAN, dunia::JenisPanel::DEPAN}) {
        // One root is reused for all the kinds, so each opening must also close the panel of the
        // round before.
        u.buka_panel(jenis);
        int terbuka = 0;
        // The casts give the panels one pointer type, which the braced list needs. Seven panels
        // are counted for six kinds: the download panel, which a new root shows first, must be
        // closed as well.
        for (ui::Panel* p : {(ui::Panel*)&u.panel_masuk(), (ui::Panel*)&u.panel_daftar(),
                             (ui::Panel*)&u.panel_ganti_sandi(), (ui::Panel*)&u.panel_cerita(),
                             (ui::Panel*)&u.pilih_tampilan(), (ui::Panel*)&u.layar_depan(),
                             (ui::Panel*)&u.panel_unduh()})
            terbuka += p->terbuka();
        EXPECT_EQ(terbuka, 1) << dunia::nama_panel(jenis);
        EXPECT_FALSE(u.di_dunia());
        EXPECT_TRUE(u.latar_depan().visible());
    }
    u.masuk_dunia("Ayu");
    EXPECT_EQ(u.panel_depan(), nullptr);
    EXPECT_TRUE(u.di_dunia());
    EXPECT_FALSE(u.latar_depan().visible());
}

TEST(AlamatData, ASavedAddressCountsOnlyUnderTheBuiltInAddressItWasSavedWith) {
    // The saved address wins only where simpan_bawaan equals bawaan. In the third row the built-in
    // address moved from data.a to data.b, so the saved one is dropped; in the last both are
    // empty, which counts as equal.
    struct Kasus {
        const char* bawaan;
        const char* simpan;
        const char* simpan_bawaan;
        const char* hasil;
    } kasus[] = {
        {"https://data.a", "", "", "https://data.a"},
        {"https://data.a", "https://mine", "https://data.a", "https://mine"},
        {"https://data.b", "https://mine", "https://data.a", "https://data.b"},  // the built-in one changed
        {"", "https://mine", "", "https://mine"},
    };
    for (const Kasus& k : kasus)
        EXPECT_EQ(ui::PanelUnduh::alamat_awal(k.bawaan, k.simpan, k.simpan_bawaan), k.hasil) << k.simpan;
}

TEST(AlamatData, AFolderOutsideThePerUserFolderSkipsTheDownloadPanel) {
    // The process id keeps test runs at the same time out of each other's folder.
    const fs::path luar = fs::path(testing::TempDir()) / ("akun_depan_luar_" + std::to_string(getpid()));
    fs::create_directories(luar);
    ui::PanelUnduh p;
    std::string siap;
    // The callback runs inside periksa_aset for a folder that needs no download, so the result can
    // be read on the next line.
    p.siap = [&](const std::string& f) { siap = f; };
    p.periksa_aset(luar.string());
    EXPECT_EQ(siap, luar.string());
    EXPECT_FALSE(p.terbuka());
    // One inside the per-user folder goes through the check: without an
    // address and without a complete copy, the panel says so and waits.
    siap.clear();
    const fs::path dalam = mesin::user_data_dir() / "Data";
    fs::create_directories(dalam);
    p.set_alamat("");
    p.periksa_aset(dalam.string());
    EXPECT_TRUE(siap.empty());
    EXPECT_TRUE(p.terbuka());
    EXPECT_EQ(p.status(), ui::STATUS_TANPA_ALAMAT);
    EXPECT_TRUE(p.tombol_mulai()->visible());
    // With a complete copy the local data is used as it is.
    mesin::write_file_atomic(dalam / "manifest.json", std::string_view(R"({"berkas": []})"));
    p.periksa_aset(dalam.string());
    EXPECT_EQ(siap, mesin::path_to_utf8(dalam));
    fs::remove_all(luar);
    fs::remove_all(dalam);
}

TEST(AlamatData, TheAutomaticLoginOfDevelopmentBuildsWaitsForTheData) {
    const fs::path dalam = mesin::user_data_dir() / "Data";
    fs::create_directories(dalam);
    mesin::write_file_atomic(dalam / "manifest.json", std::string_view(R"({"berkas": []})"));
    const fs::path cfg = mesin::user_data_dir() / "pengaturan.cfg";
    mesin::write_file_atomic(cfg, std::string_view("[akun]\nmasuk_otomatis = true\nnama = \"Ayu\"\nsandi = \"Pw-77x\"\n"));
    ui::AntarmukaUi u;
    std::vector<std::string> diminta;
    // The fourth argument, the server address, is left out of the record.
    u.login_requested.connect([&](const std::string& n, const std::string& p, const std::string& d,
                                  const std::string&) { diminta = {n, p, d}; });
    // Building the root asks for no login; that may only happen from mulai_awal on, once the data
    // check has run.
    EXPECT_TRUE(diminta.empty());
    u.mulai_awal();
#ifdef PELWYN_DEV
    EXPECT_EQ(diminta, (std::vector<std::string>{"Ayu", "Pw-77x", mesin::path_to_utf8(dalam)}));
    EXPECT_TRUE(u.panel_masuk().terbuka());
#else
    // A release build reads no stored password.
    EXPECT_TRUE(diminta.empty());
#endif
    fs::remove_all(dalam);
    fs::remove(cfg);
}

TEST(AlamatData, TheWelcomeHidesTheButtonRowAndTheDisplayButtonUntilAModeIsChosen) {
    ui::LayarDepan l;
    int pilih = 0;
    l.pilih_tampilan = [&] { ++pilih; };
    l.sambut();
    EXPECT_FALSE(l.baris()->visible());
    EXPECT_FALSE(l.tombol_tampilan()->visible());
    // The press is handed straight to the control, so it needs no position and no window.
    mesin::InputEvent tekan;
    tekan.type = mesin::InputType::MouseButton;
    tekan.pressed = true;
    tekan.button = mesin::mouse::LEFT;
    ASSERT_TRUE(l.sambutan()->on_gui_input(tekan));
    EXPECT_EQ(pilih, 1);
    EXPECT_FALSE(l.sambutan_tampil());
    // The press only reports the wish to choose a mode. The row stays hidden until the owner
    // answers with tampilan_dipilih.
    EXPECT_FALSE(l.baris()->visible());
    l.tampilan_dipilih();
    EXPECT_TRUE(l.baris()->visible());
    EXPECT_TRUE(l.tombol_tampilan()->visible());
}

}  // namespace
