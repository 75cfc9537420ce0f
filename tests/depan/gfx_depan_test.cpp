// The front screen and the account panels played by injected input (clicks
// and typed text through the app's event path) against the local game
// server, run in this process on loopback ports, and against loopback HTTPS
// data servers. No "--login": every session starts from the panels.
//
// With PELWYN_GAMBAR set to a folder, the tests save the pictures of the
// screens they reach there (README lists them); PELWYN_GAMBAR_UKURAN=WxH
// sets the window size and PELWYN_GAMBAR_MODE=hp makes the chooser pick the
// phone mode.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "data/lib/tulis.h"
#include "gui/line_edit.h"
#include "gui/widgets.h"
#include "mesin/canvas.h"
#include "mesin/files.h"
#include "mesin/settings.h"
#include "mesin/test_driver.h"
#include "support/klien_rakit.h"
#include "server/lib/server.h"
#include "sesi/adegan.h"
#include "support/proksi_lambat.h"
#include "support/tls_server.h"
#include "ui/antarmuka_ui.h"
#include "ui/cek_versi.h"
#include "ui/layar_depan.h"
#include "ui/panel_akun.h"
#include "ui/panel_daftar.h"
#include "ui/panel_masuk.h"
#include "ui/panel_unduh.h"
#include "ui/putus_koneksi.h"

namespace fs = std::filesystem;
using mesin::Vec2;

namespace {

// One per-user folder for the whole binary (the settings file is found
// through it once); each test empties it first.
struct FolderPengguna : testing::Environment {
    // gtest runs this before the first test, so XDG_DATA_HOME is in place before any client looks
    // for its settings. The process id in the name keeps two runs at the same time out of each
    // other's folder.
    void SetUp() override {
        dir = fs::path(testing::TempDir()) / ("depan_pengguna_" + std::to_string(getpid()));
        fs::create_directories(dir);
        setenv("XDG_DATA_HOME", dir.c_str(), 1);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};
// gtest takes ownership of the environment and deletes it, so this pointer is for reading dir and
// must not be deleted here. Registration happens during static initialisation, ahead of the test
// run.
FolderPengguna* const folder_pengguna =
    static_cast<FolderPengguna*>(testing::AddGlobalTestEnvironment(new FolderPengguna));

// dir is empty until the environment's SetUp has run, so call this from fixtures and tests, not
// from static initialisers.
fs::path folder_user() { return folder_pengguna->dir / "pelwyn"; }

// The sample data (without the large field map), written once: the server
// reads its maps, the client its pictures.
struct DataContoh {
    fs::path d = fs::temp_directory_path() / ("depan_data_" + std::to_string(getpid()));
    DataContoh() {
        std::string galat;
        data::OpsiTulis o;
        o.kecil = true;
        o.detik_musik = 1.0;
        // An ASSERT macro cannot be used in a constructor because it returns a value-less
        // statement, so a failed write is recorded as a failure and the object still comes into
        // being.
        if (!data::tulis_data(d, o, galat)) ADD_FAILURE() << galat;
    }
    ~DataContoh() { fs::remove_all(d); }
};
fs::path data_server() {
    // Built on the first call and shared by the later tests of the run, then removed at process
    // exit. The tests link to these files instead of copying them, so a write through such a link
    // would change the sample for the tests that follow.
    static DataContoh c;
    return c.d;
}

// A file that is missing or cannot be opened reads as an empty string, with no error raised.
std::string isi_berkas(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Every byte of every file under a folder.
std::string isi_folder(const fs::path& folder) {
    std::string isi;
    std::error_code ec;
    // The error_code forms end the walk on a failure instead of throwing, and a folder that does
    // not exist gives an empty string. Symlinks are skipped, so sample data linked into the user
    // folder is not read in.
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (!it->is_symlink() && it->is_regular_file()) isi += isi_berkas(it->path());
    return isi;
}

// A manifest listing the files of a folder with their sizes.
std::string manifest_untuk(const fs::path& folder) {
    // The JSON is put together by hand without escaping, which suits plain file names. One file
    // a.bin of 5 bytes gives {"berkas": [{"nama": "a.bin", "ukuran": 5}]}, and an empty folder
    // gives an empty list.
    std::string m = "{\"berkas\": [";
    bool pertama = true;
    for (const auto& e : fs::directory_iterator(folder)) {
        // The callers open manifest.json for writing in the same expression that calls this
        // function, so the file already exists, still empty, while the folder is listed. Without
        // the name test the manifest would list itself. is_regular_file follows symlinks, so
        // linked data files count, with the size of their target.
        if (!e.is_regular_file() || e.path().filename() == "manifest.json") continue;
        m += std::string(pertama ? "" : ", ") + "{\"nama\": \"" + e.path().filename().string() +
             "\", \"ukuran\": " + std::to_string(fs::file_size(e.path())) + "}";
        pertama = false;
    }
    return m + "]}";
}

// Client and game server take turns on the test's own thread, one langkah at a time. A test starts
// the server first, then writes the settings (they need its port), then starts the client, which
// reads them. Waiting has to go through tunggu or diam, since a plain sleep would stop both sides.
class Depan : public testing::Test {
protected:
    void SetUp() override {
        fs::remove_all(folder_user());
        fs::create_directories(folder_user());
        kerja = fs::path(testing::TempDir()) /
                (std::string("depan_") + testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                 std::to_string(getpid()));
        fs::remove_all(kerja);
        fs::create_directories(kerja / "state");
    }
    void TearDown() override {
        // The scene was started with a pointer to the driver's app, so scene and interface go
        // before the driver, and the server goes last. The null check covers tests that were
        // skipped or failed before the client was built.
        if (u) u->lepas();
        a.reset();
        u.reset();
        d.reset();
        srv.reset();
        // After a failure the folder stays, so the server's state can be looked at.
        if (!HasFailure()) fs::remove_all(kerja);
    }

    // The local server on free ports.
    void mulai_server() {
        server::PengaturanServer p;
        // Port 0 asks the system for a free port; port_login() gives the number afterwards.
        p.port = 0;
        p.data = data_server();
        // The state lives in this test's own folder, so a registered account or changed password
        // does not carry over to the next test.
        p.state = kerja / "state";
        srv = std::make_unique<server::Server>();
        ASSERT_TRUE(srv->mulai(p));
    }
    // The settings this start reads (the server address among them).
    void tulis_pengaturan(const std::string& tambahan = "") {
        // Opening truncates the file, so each call replaces the settings as a whole. The [akun]
        // part is written only when a server is running, and the added text follows it directly,
        // so that text needs its own section header to stay out of [akun].
        std::ofstream f(folder_user() / "pengaturan.cfg");
        if (srv) f << "[akun]\nserver = \"127.0.0.1:" << srv->port_login() << "\"\n";
        f << tambahan;
    }
    // A complete downloaded data folder (what a finished download leaves).
    void folder_data_lengkap() {
        // create_symlink throws when the name exists, so this can run once per test, on the folder
        // SetUp has emptied. The manifest is written after the links because it lists them.
        const fs::path dd = folder_user() / "Data";
        fs::create_directories(dd);
        for (const auto& e : fs::directory_iterator(data_server()))
            if (e.is_regular_file()) fs::create_symlink(e.path(), dd / e.path().filename());
        std::ofstream(dd / "manifest.json") << manifest_untuk(dd);
    }
    // The client: the interface, the scene, the world drawn under it.
    void mulai_klien() {
        ASSERT_TRUE(uji::rakit_klien(d, u, a, uji::ukuran_gambar()));
        a->mulai({}, &d->app());
    }
    // One turn of the client, then one of the server if there is one. The pointer is null in tests
    // without a game server and after a test has dropped it. The short sleep keeps the waiting
    // loops from spinning at full speed.
    void langkah() {
        d->step();
        if (srv) srv->poll(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The condition is tested before the clock, so one that already holds returns true without a
    // step. The limit is real time, 15 seconds unless given (0.5 would be 500 ms), and running out
    // returns false, leaving the message to the caller.
    bool tunggu(const std::function<bool()>& syarat, double detik = 15) {
        const auto batas = std::chrono::steady_clock::now() + std::chrono::milliseconds((int)(detik * 1000));
        while (!syarat()) {
            if (std::chrono::steady_clock::now() > batas) return false;
            langkah();
        }
        return true;
    }
    // Counts turns, not time. Use it to let the screen settle; for an answer from a server use
    // tunggu.
    void diam(int n) {
        for (int i = 0; i < n; ++i) langkah();
    }
    // The click goes to the centre of the control on screen rather than to the control itself, so
    // the app's own event path decides who gets it. The failed ASSERT leaves this helper alone;
    // the calling test runs on.
    void klik(gui::Control* c) {
        diam(1);  // laid out before its place is read
        ASSERT_TRUE(c->is_visible_in_tree()) << c->name;
        d->click(c->global_rect().center());
        diam(3);
    }
    // Text already in the field stays, so callers clear it with set_text("") first when they want
    // a fresh value. The focus check stops the keys from going elsewhere if the click did not
    // land.
    void ketik(gui::LineEdit* f, const std::string& teks) {
        klik(f);
        ASSERT_TRUE(u->fokus_teks());
        d->type_text(teks);
        diam(2);
    }
    void gambar(const std::string& nama) {
        // With no folder set this returns before taking any step, so a test must not count on the
        // turns a picture costs.
        const char* dir = std::getenv("PELWYN_GAMBAR");
        if (!dir || !*dir) return;
        diam(2);
        const std::string path = (fs::path(dir) / (nama + ".png")).string();
        // The save is queued for after the next draw, and the two turns that follow let it happen
        // before the caller changes the screen.
        d->app().after_next_draw([this, path](mesin::Canvas&) { d->app().save_screenshot(path); });
        diam(2);
    }
    // From the welcome overlay through the chooser to the button row.
    void lewati_sambutan() {
        // The overlay appears after the data check has ended, which is why the download panel's
        // status is the text shown on a timeout.
        ASSERT_TRUE(tunggu([&] { return u->layar_depan().sambutan_tampil(); })) << u->panel_unduh().status();
        gambar("sambutan");
        EXPECT_FALSE(u->layar_depan().tombol_tampilan()->is_visible_in_tree());
        // This click aims at a point, not at a button: a click on the overlay itself is what
        // brings up the chooser.
        d->click({640, 300});
        diam(3);
        ASSERT_TRUE(u->pilih_tampilan().terbuka());
        gambar("pilih_tampilan");
        // The null test comes first because a std::string must not be built from a null pointer.
        // Any value other than "hp", or none, picks the tablet mode.
        const char* mode = std::getenv("PELWYN_GAMBAR_MODE");
        klik(u->pilih_tampilan().tombol(mode && std::string(mode) == "hp" ? ui::ModeTampilan::HP
                                                                            : ui::ModeTampilan::TABLET));
        ASSERT_TRUE(u->layar_depan().terbuka());
        EXPECT_TRUE(u->layar_depan().baris()->is_visible_in_tree());
        EXPECT_TRUE(u->layar_depan().tombol_tampilan()->is_visible_in_tree());
    }
    // The login card from the front panel: name, password, the button.
    void masuk_lewat_kartu(const std::string& nama, const std::string& sandi) {
        // After a refused login or a lost connection the card is already open, and then the front
        // panel's button is not pressed.
        if (!u->panel_masuk().terbuka()) klik(u->layar_depan().tombol(2));
        ASSERT_TRUE(u->panel_masuk().terbuka());
        // Both fields are emptied because a remembered name or an earlier attempt would otherwise
        // be joined to the typed text.
        u->panel_masuk().isian_nama()->set_text("");
        u->panel_masuk().isian_sandi()->set_text("");
        ketik(u->panel_masuk().isian_nama(), nama);
        ketik(u->panel_masuk().isian_sandi(), sandi);
        gambar("masuk");
        klik(u->panel_masuk().tombol_masuk());
    }
    // Scene and interface each keep their own view of being in the world, and both must agree
    // before a test goes on.
    bool di_dunia() { return tunggu([&] { return a->di_dunia() && u->di_dunia(); }); }

    fs::path kerja;
    // These stay null until mulai_server and mulai_klien fill them. Members are destroyed in
    // reverse order, which matches the order TearDown uses.
    std::unique_ptr<server::Server> srv;
    std::unique_ptr<mesin::TestDriver> d;
    std::unique_ptr<ui::AntarmukaUi> u;
    std::unique_ptr<sesi::Adegan> a;
};

// Nothing of a password lands in the per-user folder or the output.
void periksa_tanpa_sandi(const std::string& keluaran, std::initializer_list<std::string> sandi) {
    const std::string berkas = isi_folder(folder_user());
    // Pass passwords that occur nowhere else. "demo" would be found at once, since the account of
    // that name is remembered in the settings file.
    for (const std::string& s : sandi) {
        EXPECT_EQ(keluaran.find(s), std::string::npos) << s;
        EXPECT_EQ(berkas.find(s), std::string::npos) << s;
    }
}

TEST_F(Depan, TypedNameAndPasswordAtTheLoginCardReachTheWorld) {
    mulai_server();
    // A failed ASSERT inside mulai_server returns from that helper only, so the test has to stop
    // itself here.
    if (HasFatalFailure()) return;
    folder_data_lengkap();
    tulis_pengaturan();
    testing::internal::CaptureStdout();
    mulai_klien();
    lewati_sambutan();
    gambar("depan");
    masuk_lewat_kartu("demo", "demo");
    const bool masuk = di_dunia();
    // The capture is closed before the ASSERT below can leave the test, because gtest allows one
    // stdout capture at a time and an open one would break the next test that starts its own.
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(masuk) << u->panel_masuk().pesan() << "\n" << out;
    EXPECT_FALSE(u->latar_depan().is_visible_in_tree());
    EXPECT_EQ(u->panel_depan(), nullptr);
    // The name is remembered, the password is not.
    EXPECT_NE(isi_berkas(folder_user() / "pengaturan.cfg").find("nama = \"demo\""), std::string::npos);
    EXPECT_EQ(isi_berkas(folder_user() / "pengaturan.cfg").find("sandi"), std::string::npos);
}

TEST_F(Depan, ARegistrationIsCheckedThenSentAndTheNewCharacterLogsIn) {
    const std::string sandi = "Kq7wZ2xe";
    mulai_server();
    if (HasFatalFailure()) return;
    folder_data_lengkap();
    tulis_pengaturan();
    testing::internal::CaptureStdout();
    mulai_klien();
    lewati_sambutan();
    klik(u->layar_depan().tombol(0));
    ui::PanelDaftar& p = u->panel_daftar();
    ASSERT_TRUE(p.terbuka());
    // Refused before anything is sent: a name with a digit first, then a
    // password typed differently the second time.
    ketik(p.isian_nama(), "7layla");
    // Both password fields match here, so the name is the one thing left to refuse. The second
    // attempt turns this round: a good name and a repeat that is one character longer.
    ketik(p.isian_sandi(), sandi);
    ketik(p.isian_ulang(), sandi);
    klik(p.tombol_buat());
    EXPECT_EQ(p.pesan(), ui::PESAN_NAMA);
    p.isian_nama()->set_text("");
    ketik(p.isian_nama(), "Layla");
    p.isian_ulang()->set_text("");
    ketik(p.isian_ulang(), sandi + "x");
    klik(p.tombol_buat());
    EXPECT_EQ(p.pesan(), ui::PESAN_SANDI_BEDA);
    p.isian_ulang()->set_text("");
    ketik(p.isian_ulang(), sandi);
    // A look: hair 3 in colour 6, face 2, female, the white tiger.
    klik(p.sel_rambut()[3]);
    klik(p.sel_warna()[6]);
    klik(p.sel_wajah()[2]);
    klik(p.tombol_sex()[1]);
    klik(p.tombol_totem()[1]);
    EXPECT_EQ(p.keterangan_totem()->text(), ui::TOTEM[1].keterangan);
    // The cells count from zero and the look carries the same numbers, so a click on hair cell 3
    // must come back as rambut 3.
    const protokol::Tampilan t = p.tampilan();
    EXPECT_EQ(t.rambut, 3);
    EXPECT_EQ(t.warna_rambut, 6);
    EXPECT_EQ(t.wajah, 2);
    EXPECT_EQ(t.sex, 1);
    EXPECT_EQ(t.totem, 1);
    EXPECT_EQ(p.lapis_pratinjau(), 3);
    gambar("daftar");
    klik(p.tombol_buat());
    // The message comes with the server's answer, several turns after the click, so it is waited
    // for instead of being read straight away.
    const bool jadi = tunggu([&] { return p.pesan() == "Character created. Please log in."; });
    EXPECT_TRUE(jadi) << p.pesan();
    // The server runs in this process, so its account store can be asked directly, apart from what
    // the panel says.
    EXPECT_TRUE(srv->akun().ada("Layla"));
    // BACK to the front panel, then the login card.
    klik(p.tombol_batal());
    ASSERT_TRUE(u->layar_depan().terbuka());
    masuk_lewat_kartu("Layla", sandi);
    const bool masuk = di_dunia();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(masuk) << u->panel_masuk().pesan() << "\n" << out;
    periksa_tanpa_sandi(out, {sandi});
}

TEST_F(Depan, AChangedPasswordRefusesTheOldOneAndTakesTheNewOne) {
    const std::string lama = "demo", baru = "Zr5pQ1mv";
    mulai_server();
    if (HasFatalFailure()) return;
    folder_data_lengkap();
    tulis_pengaturan();
    testing::internal::CaptureStdout();
    mulai_klien();
    lewati_sambutan();
    klik(u->layar_depan().tombol(1));
    ui::PanelGantiSandi& g = u->panel_ganti_sandi();
    ASSERT_TRUE(g.terbuka());
    ketik(g.isian_nama(), "demo");
    ketik(g.isian_lama(), lama);
    ketik(g.isian_baru(), baru);
    // The first seven of the eight characters, so the repeat differs from the new password by its
    // end alone.
    ketik(g.isian_ulang(), "Zr5pQ1m");
    klik(g.tombol_ganti());
    EXPECT_EQ(g.pesan(), ui::PESAN_SANDI_BEDA);
    // Typed behind what is already there: "Zr5pQ1m" plus "v" makes "Zr5pQ1mv", and the fields now
    // match.
    ketik(g.isian_ulang(), "v");
    gambar("ganti_sandi");
    klik(g.tombol_ganti());
    EXPECT_TRUE(tunggu([&] { return g.pesan() == "Password changed."; })) << g.pesan();
    klik(g.tombol_back());
    // The old password is refused at the login card now.
    masuk_lewat_kartu("demo", lama);
    EXPECT_TRUE(tunggu([&] { return u->panel_masuk().pesan().find("login failed") != std::string::npos ||
                                    u->panel_masuk().pesan().find("Incorrect") != std::string::npos; }))
        << u->panel_masuk().pesan();
    // The refusal must leave the client outside the world with the card still open, where the next
    // attempt starts.
    EXPECT_FALSE(a->di_dunia());
    masuk_lewat_kartu("demo", baru);
    const bool masuk = di_dunia();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(masuk) << u->panel_masuk().pesan() << "\n" << out;
    // Only the new password is searched for; the old one equals the account name, which is stored
    // on purpose.
    periksa_tanpa_sandi(out, {baru});
}

TEST_F(Depan, TheServerKilledInTheWorldShowsTheNoticeAndTheLoginCard) {
    mulai_server();
    if (HasFatalFailure()) return;
    folder_data_lengkap();
    tulis_pengaturan();
    mulai_klien();
    lewati_sambutan();
    masuk_lewat_kartu("demo", "demo");
    ASSERT_TRUE(di_dunia());
    diam(60);
    // The notice is first raised by hand with the server still alive, to get it over the world. It
    // must be closed again before the server goes, so that its next appearance can come from the
    // lost connection alone.
    u->tampilkan_putus({});
    diam(2);
    gambar("putus_dunia");
    klik(u->pemberitahuan_putus().tombol_ok());
    ASSERT_FALSE(u->pemberitahuan_putus().terbuka());
    // Destroying the object ends the server's side of the connection. From here langkah steps the
    // client alone.
    srv.reset();
    ASSERT_TRUE(tunggu([&] { return u->pemberitahuan_putus().terbuka(); }));
    EXPECT_TRUE(u->panel_masuk().terbuka());
    EXPECT_TRUE(u->latar_depan().is_visible_in_tree());
    EXPECT_FALSE(u->di_dunia());
    gambar("putus");
    klik(u->pemberitahuan_putus().tombol_ok());
    EXPECT_FALSE(u->pemberitahuan_putus().terbuka());
    EXPECT_TRUE(u->panel_masuk().terbuka());
}

// --- the data check at start-up ------------------------------------------------------

// A data server's folder: the sample map pack, a bulky file and the manifest.
fs::path folder_server_data(const fs::path& kerja, int64_t besar) {
    const fs::path f = kerja / "web";
    fs::create_directories(f);
    fs::copy_file(data_server() / "peta.pwpeta", f / "peta.pwpeta");
    {
        // The inner block closes the file, which flushes it, before the manifest reads its size
        // from disk.
        std::ofstream b(f / "musik.pwsnd", std::ios::binary);
        std::string potong(65536, 'm');
        // Whole pieces of 65536 bytes are written until besar is reached, so the size rounds up:
        // 1000 gives 65536 bytes, and 3 << 20 gives exactly 48 pieces.
        for (int64_t n = 0; n < besar; n += (int64_t)potong.size()) b << potong;
    }
    std::ofstream(f / "manifest.json") << manifest_untuk(f);
    return f;
}

TEST_F(Depan, AFirstStartDownloadsTheDataWithProgressAndReachesTheLoginCard) {
    mulai_server();
    if (HasFatalFailure()) return;
    const fs::path web = folder_server_data(kerja, 3 << 20);
    uji::TlsServer tls(web);
    if (!tls.ok()) GTEST_SKIP() << "no openssl command";
    // The answers come slowly, so the bar is seen half-way.
    uji::ProksiLambat lambat(std::stoi(tls.url().substr(tls.url().rfind(':') + 1)), 1 << 20);
    // The client is pointed at the slow proxy, while the CA file is the one of the TLS server
    // behind it.
    tulis_pengaturan("[unduh]\nurl_bawaan = \"" + lambat.url() + "\"\nca_file = \"" + tls.ca_file() + "\"\n");
    mulai_klien();
    ui::PanelUnduh& p = u->panel_unduh();
    ASSERT_TRUE(tunggu([&] { return p.bar()->ratio() > 0.3; }, 30)) << p.status();
    EXPECT_TRUE(p.terbuka());
    EXPECT_NE(p.status().find("MB"), std::string::npos) << p.status();
    // The web folder's manifest lists two files, the map pack and the bulky one; the manifest does
    // not count itself.
    EXPECT_NE(p.label_bar()->text().find(" of 2"), std::string::npos) << p.label_bar()->text();
    gambar("unduh");
    lewati_sambutan();
    // The stored manifest must equal the server's byte for byte, and the client must have taken
    // the downloaded folder as its asset folder.
    EXPECT_EQ(isi_berkas(folder_user() / "Data" / "manifest.json"), isi_berkas(web / "manifest.json"));
    EXPECT_EQ(u->folder_aset(), (folder_user() / "Data").string());
    masuk_lewat_kartu("demo", "demo");
    EXPECT_TRUE(di_dunia()) << u->panel_masuk().pesan();
}

TEST_F(Depan, WithTheDataServerDownTheClientSaysSoAndARetryDownloads) {
    // No game server is started here, so the settings carry no [akun] part and the test ends at
    // the welcome overlay.
    const fs::path web = folder_server_data(kerja, 1000);
    std::string url;
    {
        // An address that answered once and is gone now.
        uji::TlsServer mati(web);
        if (!mati.ok()) GTEST_SKIP() << "no openssl command";
        url = mati.url();
    }
    tulis_pengaturan("[unduh]\nurl_bawaan = \"" + url + "\"\n");
    mulai_klien();
    ui::PanelUnduh& p = u->panel_unduh();
    ASSERT_TRUE(tunggu([&] { return p.tombol_mulai()->is_visible_in_tree(); }, 30)) << p.status();
    EXPECT_EQ(p.tombol_mulai()->text(), "Retry");
    EXPECT_NE(p.status().find("manifest.json"), std::string::npos) << p.status();
    // With nothing complete on disk, a failed download must not leave the client with an asset
    // folder.
    EXPECT_TRUE(u->folder_aset().empty());
    gambar("unduh_gagal");
    // The player types the server's new address and retries.
    uji::TlsServer tls(web);
    ASSERT_TRUE(tls.ok());
    // The CA path is known only now that the second server exists, so the settings are written
    // again before the retry. The default address still names the dead server, which means a
    // download can succeed only through the typed one.
    tulis_pengaturan("[unduh]\nurl_bawaan = \"" + url + "\"\nca_file = \"" + tls.ca_file() + "\"\n");
    p.isian_alamat()->set_text("");
    ketik(p.isian_alamat(), tls.url());
    klik(p.tombol_mulai());
    EXPECT_TRUE(tunggu([&] { return u->layar_depan().sambutan_tampil(); }, 30)) << p.status();
    EXPECT_EQ(u->folder_aset(), (folder_user() / "Data").string());
    // The address typed by the player is kept in the settings under its own key, apart from the
    // default.
    EXPECT_EQ(mesin::settings().get_text("akun", "url_data"), tls.url());
}

TEST_F(Depan, AFailedUpdateOfACompleteFolderStillLetsThePlayerLogIn) {
    mulai_server();
    if (HasFatalFailure()) return;
    folder_data_lengkap();
    // A data address where nothing listens.
    int port = 0;
    // Takes the first free port from 23000 to 23099 and stops there: if 23000 is in use and 23001
    // is free, port becomes 23001.
    for (int p = 23000; p < 23100 && !port; ++p)
        if (uji::port_bebas(p)) port = p;
    tulis_pengaturan("[unduh]\nurl_bawaan = \"https://127.0.0.1:" + std::to_string(port) + "\"\n");
    testing::internal::CaptureStdout();
    mulai_klien();
    const bool sambut = tunggu([&] { return u->layar_depan().sambutan_tampil(); }, 30);
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(sambut) << u->panel_unduh().status();
    // The skipped update is reported on standard output, while the existing folder goes into use
    // as it is.
    EXPECT_NE(out.find("[unduh] pembaruan dilewati: "), std::string::npos) << out;
    EXPECT_EQ(u->folder_aset(), (folder_user() / "Data").string());
    // The overlay is already up, so the wait inside returns at once and the helper goes on to the
    // chooser.
    lewati_sambutan();
    masuk_lewat_kartu("demo", "demo");
    EXPECT_TRUE(di_dunia()) << u->panel_masuk().pesan();
}

TEST_F(Depan, ARequiredUpdateIsAnnouncedBeforeTheDataCheck) {
    const fs::path web = kerja / "web";
    fs::create_directories(web);
    // This folder holds the version file and no manifest, so a data check that ran too early would
    // fail and replace the status text checked below.
    std::ofstream(web / "versi.json") << R"({"minimal": "99.0", "url": "https://example.invalid/pelwyn"})";
    uji::TlsServer tls(web);
    if (!tls.ok()) GTEST_SKIP() << "no openssl command";
    tulis_pengaturan("[unduh]\nurl_bawaan = \"" + tls.url() + "\"\nca_file = \"" + tls.ca_file() + "\"\n");
    mulai_klien();
    ASSERT_TRUE(tunggu([&] { return u->cek_versi().tampil(); }, 20)) << u->panel_unduh().status();
    EXPECT_EQ(u->cek_versi().judul()->text(), "Update Required");
    EXPECT_EQ(u->cek_versi().tombol_kedua()->text(), "Exit");
    EXPECT_EQ(u->panel_unduh().status(), ui::STATUS_VERSI);
    gambar("versi");
    // The data check waits behind the notice.
    diam(30);
    EXPECT_TRUE(u->folder_aset().empty());
    EXPECT_EQ(u->panel_unduh().status(), ui::STATUS_VERSI);
}

}  // namespace
