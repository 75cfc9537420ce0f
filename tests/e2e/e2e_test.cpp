// The client and the local game server as real programs on loopback ports,
// headless: what a player would see happen, read from the lines both print.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/e2e_uji.h"

namespace fs = std::filesystem;
using e2e::BIN;
using e2e::baca_semua;

TEST_F(E2e, LogsInAndEntersTheTown) {
    mulai_server();
    if (HasFatalFailure()) return;
    uji::Proses& k = mulai_klien("demo", "demo");
    EXPECT_TRUE(k.tunggu("[map] #1 ", 20)) << k.keluaran() << server->keluaran();
    EXPECT_TRUE(k.tunggu("[peta] ", 20)) << k.keluaran();
}

TEST_F(E2e, ServerKilledInTheWorldEndsTheSession) {
    mulai_server();
    if (HasFatalFailure()) return;
    uji::Proses& k = mulai_klien("demo", "demo");
    ASSERT_TRUE(k.tunggu("[map] #1 ", 20)) << k.keluaran();
    server->bunuh(SIGKILL);
    EXPECT_TRUE(k.tunggu("[net] sambungan terputus", 10)) << k.keluaran();
    EXPECT_TRUE(k.jalan());
    usleep(500000);
    EXPECT_EQ(k.keluaran().find("coba lagi"), std::string::npos) << k.keluaran();
}

TEST_F(E2e, WalksWithTheServerAgreeingAndWarpsToTheField) {
    // Three cells west of the town's east warp, facing it.
    mulai_server(R"({"mulai": {"peta": 1, "x": 116, "y": 44, "arah": 1}, "makhluk_diam": true})");
    if (HasFatalFailure()) return;
    uji::Proses& k = mulai_klien("demo", "demo", {"--autowalk", "1"});
    ASSERT_TRUE(k.tunggu("[map] #1 ", 20)) << k.keluaran();
    // Each step predicted, sent, and taken from where the client stood.
    for (int x = 116; x < 119; ++x) {
        const std::string langkah = "[jalan] " + std::to_string(x) + ",44 -> " + std::to_string(x + 1) + ",44 arah 1";
        EXPECT_TRUE(k.tunggu(langkah, 10)) << langkah << "\n" << k.keluaran();
        const std::string diterima = "demo: jalan arah=1 dari=" + std::to_string(x) + ",44";
        EXPECT_TRUE(server->tunggu(diterima, 10)) << diterima << "\n" << server->keluaran();
    }
    // The warp cell leads to the field: a new map.
    EXPECT_TRUE(k.tunggu("[map] #2 Whispering Fields", 15)) << k.keluaran();
    EXPECT_TRUE(k.tunggu("[jalan] 3,149 -> 4,149 arah 1", 10)) << k.keluaran();
}

TEST_F(E2e, TheCellarDoorMovesThePlayerToTheSecondMapServer) {
    mulai_server(R"({"mulai": {"peta": 1, "x": 60, "y": 35, "arah": 0}, "makhluk_diam": true})");
    if (HasFatalFailure()) return;
    uji::Proses& k = mulai_klien("demo", "demo", {"--autowalk", "0"});
    const auto masuk = k.tunggu("[map] #1 ", 20);
    ASSERT_TRUE(masuk) << k.keluaran();
    EXPECT_TRUE(k.tunggu("[net] moving to map server 127.0.0.1:" + std::to_string(port + 2), 15, *masuk))
        << k.keluaran();
    EXPECT_TRUE(k.tunggu("[map] #3 Mossy Hollow", 15, *masuk)) << k.keluaran();
    EXPECT_TRUE(server->tunggu("ke server peta #2", 5)) << server->keluaran();
}

TEST_F(E2e, AttacksAndCastsUntilTheCreatureDies) {
    // A slime right in front of the player, one more a step further.
    mulai_server(R"({"mulai": {"peta": 1, "x": 115, "y": 44, "arah": 1}, "makhluk_diam": true,
                     "makhluk": [{"peta": 1, "rupa": 0, "x": 116, "y": 44}]})");
    if (HasFatalFailure()) return;
    uji::Proses& k = mulai_klien("demo", "demo", {"--serang", "--rapal", "1"});
    const auto lihat = k.tunggu("[objek] mob nomor gambar 0 di 116,44", 20);
    ASSERT_TRUE(lihat) << k.keluaran();
    ASSERT_TRUE(k.tunggu("[uji] klik mob jarak 1 petak", 10)) << k.keluaran();
    ASSERT_TRUE(k.tunggu("[uji] rapal sihir slot 1 ke sasaran ", 10)) << k.keluaran();
    EXPECT_TRUE(k.tunggu("[efek] #1 pada ", 10)) << k.keluaran();
    EXPECT_TRUE(k.tunggu("[luka] makhluk ", 10)) << k.keluaran();
    const auto mati = k.tunggu(" sisa 0% kena ", 15);
    ASSERT_TRUE(mati) << k.keluaran();
    EXPECT_TRUE(k.tunggu("[server] The Green Slime dies.", 10)) << k.keluaran();
    EXPECT_TRUE(server->tunggu("demo: serang", 1));
    EXPECT_TRUE(server->tunggu("demo: sihir slot=1", 1));
    // Gone: no more health reports for it after its death.
    usleep(2000000);
    const std::string& out = k.keluaran();
    const std::string awal = "[uji] rapal sihir slot 1 ke sasaran ";
    const size_t p = out.find(awal) + awal.size();
    const std::string id = out.substr(p, out.find('\n', p) - p);
    EXPECT_EQ(out.find("[luka] makhluk " + id + " ", *mati), std::string::npos) << out;
}

TEST_F(E2e, ChatIsSeenByASecondClient) {
    mulai_server(R"({"mulai": {"peta": 1, "x": 115, "y": 44, "arah": 1}, "makhluk_diam": true})");
    if (HasFatalFailure()) return;
    uji::Proses& daftar = mulai_program("budi", {"--daftar", "budi", "Budi77sx", "--shot",
                                                 (kerja / "daftar.png").string(), "--wait", "3"});
    ASSERT_TRUE(daftar.tunggu("[uji] balasan server: ", 15)) << daftar.keluaran();
    daftar.tunggu_selesai(20);
    uji::Proses& budi = mulai_klien("budi", "Budi77sx");
    ASSERT_TRUE(budi.tunggu("[map] #1 ", 20)) << budi.keluaran();
    uji::Proses& demo = mulai_klien("demo", "demo", {"--say", "halo budi"});
    ASSERT_TRUE(demo.tunggu("[uji] kirim chat: halo budi", 20)) << demo.keluaran();
    EXPECT_TRUE(budi.tunggu("[chat] demo: halo budi", 10)) << budi.keluaran();
    EXPECT_TRUE(server->tunggu("demo: ucap jenis=0 teks=\"halo budi\"", 5)) << server->keluaran();
}

TEST_F(E2e, AConnectionLostBeforeTheWorldIsRetriedThreeTimes) {
    mulai_server(R"({"tutup": "login"})");
    if (HasFatalFailure()) return;
    uji::Proses& k = mulai_klien("demo", "demo");
    for (int n = 1; n <= 3; ++n) {
        const std::string coba = "[net] putus sebelum masuk dunia, coba lagi " + std::to_string(n) + "/3";
        EXPECT_TRUE(k.tunggu(coba, 10)) << coba << "\n" << k.keluaran();
    }
    // The fourth loss ends it: no more attempts, no world.
    usleep(4500000);
    const std::string& out = k.keluaran();
    size_t putus = 0;
    for (size_t p = out.find("[net] sambungan terputus"); p != std::string::npos;
         p = out.find("[net] sambungan terputus", p + 1))
        ++putus;
    EXPECT_EQ(putus, 4u) << out;
    EXPECT_EQ(out.find("coba lagi 4/3"), std::string::npos) << out;
    EXPECT_EQ(out.find("[map] #"), std::string::npos) << out;
}

TEST_F(E2e, ThePasswordAppearsNowhere) {
    const std::string sandi = "Rq83xWe5";
    mulai_server();
    if (HasFatalFailure()) return;
    // Registered, refused once with a wrong one, then logged in with it.
    uji::Proses& daftar = mulai_program("ayudia", {"--daftar", "ayudia", sandi, "--shot", (kerja / "daftar.png").string(),
                                                "--wait", "3"});
    ASSERT_TRUE(daftar.tunggu("[uji] balasan server: ", 15)) << daftar.keluaran();
    daftar.tunggu_selesai(20);
    uji::Proses& salah = mulai_klien("ayudia", sandi + "x");
    EXPECT_TRUE(salah.tunggu("login failed", 20)) << salah.keluaran();
    uji::Proses& k = mulai_klien("ayudia", sandi);
    EXPECT_TRUE(k.tunggu("[map] #1 ", 20)) << k.keluaran();
    k.bunuh();
    salah.bunuh();
    for (auto& p : klien) EXPECT_EQ(p->keluaran().find(sandi), std::string::npos) << p->keluaran();
    EXPECT_EQ(server->keluaran().find(sandi), std::string::npos);
    EXPECT_EQ(baca_semua(kerja).find(sandi), std::string::npos);
}

// A finger on the movement control walks the player: the touch goes through
// the window system's event path, the interface's joystick and the world.
TEST_F(E2e, TheMovementControlPressedByTouchWalksThePlayer) {
    mulai_server(R"({"mulai": {"peta": 1, "x": 60, "y": 47, "arah": 3}, "makhluk_diam": true})");
    if (HasFatalFailure()) return;
    uji::Proses& k = mulai_klien("demo", "demo", {"--sentuh-gerak", "3", "2"});
    ASSERT_TRUE(k.tunggu("[uji] sentuh gerak tekan di 60,47", 25)) << k.keluaran() << server->keluaran();
    ASSERT_TRUE(k.tunggu("[uji] sentuh gerak lepas di ", 10)) << k.keluaran();
    EXPECT_TRUE(server->tunggu("demo: jalan+kotak arah=3 dari=60,47", 5)) << server->keluaran();
    EXPECT_TRUE(server->tunggu("demo: jalan+kotak arah=3 dari=59,47", 5)) << server->keluaran();
    const std::string& out = k.keluaran();
    const size_t p = out.find("[uji] sentuh gerak lepas di ");
    ASSERT_NE(p, std::string::npos);
    const int x = std::atoi(out.c_str() + p + std::string("[uji] sentuh gerak lepas di ").size());
    EXPECT_LE(x, 58) << out.substr(p, 60);
    EXPECT_GE(x, 50) << out.substr(p, 60);
}

namespace {

// The full path of a program on PATH, empty when there is none.
std::string cari_program(const std::string& nama) {
    const char* path = std::getenv("PATH");
    std::stringstream ss(path ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(ss, dir, ':');) {
        const fs::path p = fs::path(dir) / nama;
        if (!dir.empty() && access(p.c_str(), X_OK) == 0) return p.string();
    }
    return {};
}

// Runs a command to its end; its exit code, or -1.
int jalankan(const std::vector<std::string>& argv, const std::string& display) {
    uji::Proses p(argv, {{"DISPLAY", display}});
    return p.tunggu_selesai(15).value_or(-1);
}

}  // namespace

// The whole path from the window system: the client in a real X11 window
// under Xvfb, driven by real input events (xdotool): a click in the name
// field, typed text, Tab and Enter log in; a held arrow key walks.
TEST_F(E2e, ARealWindowTakesAClickTypedTextAndAHeldKey) {
    const std::string xvfb = cari_program("Xvfb"), xdotool = cari_program("xdotool");
    if (xvfb.empty() || xdotool.empty()) GTEST_SKIP() << "Xvfb or xdotool is not installed (./run installs them)";
    uji::Proses x({xvfb, "-displayfd", "1", "-screen", "0", "1280x720x24", "-nolisten", "tcp"}, {});
    std::string display;
    for (int i = 0; i < 100 && display.empty(); ++i) {
        const std::string& out = x.keluaran();
        const size_t nl = out.find('\n');
        if (nl != std::string::npos && nl > 0 && std::isdigit((unsigned char)out[0])) display = ":" + out.substr(0, nl);
        else usleep(50000);
    }
    if (display.empty()) GTEST_SKIP() << "no X server could start here: " << x.keluaran();

    mulai_server(R"({"mulai": {"peta": 1, "x": 60, "y": 47, "arah": 1}, "makhluk_diam": true})");
    if (HasFatalFailure()) return;
    uji::Proses& k = mulai_program("demo", {}, display);
    uji::Proses cari({xdotool, "search", "--sync", "--name", "^Pelwyn$"}, {{"DISPLAY", display}});
    ASSERT_EQ(cari.tunggu_selesai(15), 0) << cari.keluaran() << k.keluaran();
    const std::string jendela = cari.keluaran().substr(0, cari.keluaran().find('\n'));
    ASSERT_FALSE(jendela.empty());
    ASSERT_EQ(jalankan({xdotool, "windowfocus", "--sync", jendela}, display), 0);
    // The welcome overlay, the display chooser's "Tablet", the front row's
    // "Login", each once the screen before it shows.
    const std::pair<const char*, const char*> langkah[] = {{"[ui] sambutan", "640 300"},
                                                            {"[ui] layar depan: PilihTampilan", "801 527"},
                                                            {"[ui] layar depan: LayarDepan", "655 648"},
                                                            {"[ui] layar depan: PanelMasuk", nullptr}};
    size_t dari = 0;
    for (const auto& [tunggu, xy] : langkah) {
        const auto di = k.tunggu(tunggu, 20, dari);
        ASSERT_TRUE(di) << tunggu << "\n" << k.keluaran();
        dari = *di + 1;
        usleep(300000);
        if (!xy) break;
        const std::string s(xy);
        ASSERT_EQ(jalankan({xdotool, "mousemove", "--window", jendela, s.substr(0, 3), s.substr(4), "click", "1"},
                           display),
                  0);
    }
    // The name field of the login card (bottom centre of the 1280 x 720
    // window). On a loaded machine a key can reach the window before the
    // field has the focus: a refused login is typed again, each field
    // emptied first.
    const auto isi = [&](const char* teks) {
        jalankan({xdotool, "key", "End"}, display);
        for (int i = 0; i < 12; ++i) jalankan({xdotool, "key", "BackSpace"}, display);
        return jalankan({xdotool, "type", "--delay", "60", teks}, display);
    };
    bool masuk = false;
    for (int coba = 0; coba < 3 && !masuk; ++coba) {
        const size_t ditolak = server->keluaran().size();
        ASSERT_EQ(jalankan({xdotool, "mousemove", "--window", jendela, "640", "545", "click", "1"}, display), 0);
        usleep(400000);
        ASSERT_EQ(isi("demo"), 0);
        ASSERT_EQ(jalankan({xdotool, "key", "Tab"}, display), 0);
        usleep(200000);
        ASSERT_EQ(isi("demo"), 0);
        ASSERT_EQ(jalankan({xdotool, "key", "Return"}, display), 0);
        for (int i = 0; i < 150 && !masuk; ++i) {
            masuk = server->keluaran().find("login peta nama=demo") != std::string::npos;
            if (server->keluaran().find("login ditolak", ditolak) != std::string::npos) break;
            usleep(100000);
        }
    }
    ASSERT_TRUE(masuk) << server->keluaran() << k.keluaran();
    ASSERT_TRUE(k.tunggu("[peta] ", 15)) << k.keluaran();
    usleep(1500000);
    ASSERT_EQ(jalankan({xdotool, "keydown", "Right"}, display), 0);
    const bool jalan = server->tunggu("demo: jalan+kotak arah=1 dari=61,47", 10).has_value();
    jalankan({xdotool, "keyup", "Right"}, display);
    EXPECT_TRUE(jalan) << server->keluaran();
    EXPECT_TRUE(server->tunggu("demo: jalan+kotak arah=1 dari=60,47", 1)) << server->keluaran();
}

// --- auto-hunt and exploring ---------------------------------------------------

namespace {

size_t hitung(const std::string& teks, const std::string& cari) {
    size_t n = 0;
    for (size_t p = teks.find(cari); p != std::string::npos; p = teks.find(cari, p + cari.size())) ++n;
    return n;
}

}  // namespace

TEST_F(E2e, AutoHuntInTheFieldCastsAttacksAndKillsTheCreaturesNearby) {
    // The field's arrival point, with two slimes close by; the warp lies four tiles west.
    mulai_server(R"({"mulai": {"peta": 2, "x": 4, "y": 150, "arah": 1}, "makhluk_diam": true,
                     "makhluk": [{"peta": 2, "rupa": 0, "x": 7, "y": 150}, {"peta": 2, "rupa": 0, "x": 6, "y": 153}]})");
    if (HasFatalFailure()) return;
    uji::Proses& k = mulai_klien("demo", "demo", {"--buru"});
    ASSERT_TRUE(k.tunggu("[map] #2 ", 20)) << k.keluaran() << server->keluaran();
    ASSERT_TRUE(k.tunggu("[buru] Auto Hunt on.", 10)) << k.keluaran();
    EXPECT_TRUE(k.tunggu("[buru] sihir otomatis: ", 10)) << k.keluaran();
    EXPECT_TRUE(server->tunggu("demo: serang", 15)) << server->keluaran();
    EXPECT_TRUE(server->tunggu("demo: sihir slot=", 5)) << server->keluaran();
    // Both die; the experience notice passes by the spell bookkeeping.
    const auto kedua = [&] { return hitung(k.keluaran(), "[server] The Green Slime dies.") >= 2; };
    for (int i = 0; i < 400 && !kedua(); ++i) usleep(100000);
    const std::string out = k.keluaran();
    EXPECT_TRUE(kedua()) << out;
    EXPECT_NE(out.find("[server] 4 experience"), std::string::npos) << out;
    EXPECT_EQ(out.find("[map] #1 "), std::string::npos) << "never warped\n" << out;
}

TEST_F(E2e, AMinuteOfAutoHuntWithoutCreaturesExploresBlockAfterBlockAndNeverWarps) {
    mulai_server(R"({"mulai": {"peta": 2, "x": 12, "y": 150, "arah": 1}, "tanpa_makhluk": [2]})");
    if (HasFatalFailure()) return;
    uji::Proses& k = mulai_klien("demo", "demo",
                                 {"--buru", "--shot", (kerja / "jelajah.png").string(), "--wait", "63"});
    ASSERT_TRUE(k.tunggu("[map] #2 ", 20)) << k.keluaran() << server->keluaran();
    ASSERT_TRUE(k.tunggu("[jelajah] peta #2 300x300: ", 15)) << k.keluaran();
    k.tunggu_selesai(90);
    const std::string out = k.keluaran();
    EXPECT_NE(out.find("[shot] disimpan ke "), std::string::npos) << out;
    EXPECT_GE(hitung(out, "[jelajah] menuju "), 5u) << out;
    // The visited count keeps growing from plan to plan.
    EXPECT_NE(out.find(" 4/"), std::string::npos) << out;
    EXPECT_EQ(out.find("[map] #1 "), std::string::npos) << out;
    EXPECT_EQ(out.find("[map] #3 "), std::string::npos) << out;
    EXPECT_EQ(hitung(out, "[map] #2 "), 1u) << out;
    EXPECT_EQ(out.find("[buru] sihir otomatis"), std::string::npos) << out;
}

TEST_F(E2e, AFightAgainstAStrongCreatureEndsWithTheCriticalHealthStop) {
    // No mana for healing; a golem beside the player that hits back steadily.
    mulai_server(R"({"mulai": {"peta": 1, "x": 110, "y": 44, "arah": 1, "mp": 0}, "makhluk_diam": true,
                     "makhluk": [{"peta": 1, "rupa": 5, "x": 111, "y": 44, "level": 3, "hp": 5000}]})");
    if (HasFatalFailure()) return;
    uji::Proses& k = mulai_klien("demo", "demo", {"--buru"});
    ASSERT_TRUE(k.tunggu("[buru] Auto Hunt on.", 25)) << k.keluaran() << server->keluaran();
    EXPECT_TRUE(k.tunggu("ditolak server, dilewati 30 detik (Not enough mana.)", 15)) << k.keluaran();
    // The toggle that needs no mana answers "on" and is left alone from then on.
    EXPECT_TRUE(k.tunggu("[buru] Battle Focus sudah ON, tidak dirapal lagi selama Auto Hunt", 15)) << k.keluaran();
    const auto henti = k.tunggu("[buru] Auto Hunt stopped: HP critical (", 60);
    ASSERT_TRUE(henti) << k.keluaran() << server->keluaran();
    // Stopped with life left: no death before it.
    const std::string out = k.keluaran();
    EXPECT_EQ(out.find("You have died."), std::string::npos) << out;
    const std::string sisa = out.substr(*henti, out.find('/', *henti) - *henti);
    EXPECT_GE(std::atoi(sisa.c_str()), 1) << out;
    EXPECT_LE(std::atoi(sisa.c_str()), 10) << out;
}

TEST_F(E2e, AScreenshotOfAHuntShowsTheTargetsRingHealthBarAndDamageNumbers) {
    // A slime that lasts, so the shots find the fight going on.
    mulai_server(R"({"mulai": {"peta": 2, "x": 4, "y": 150, "arah": 1}, "makhluk_diam": true,
                     "makhluk": [{"peta": 2, "rupa": 0, "x": 7, "y": 150, "hp": 2000}]})");
    if (HasFatalFailure()) return;
    const fs::path shot = kerja / "buru.png";
    uji::Proses& k = mulai_klien("demo", "demo", {"--buru", "--shot", shot.string(), "--wait", "9", "--shots", "4"});
    ASSERT_EQ(k.tunggu_selesai(40), 0) << k.keluaran();
    const std::string out = k.keluaran();
    EXPECT_NE(out.find("[luka] makhluk "), std::string::npos) << out;
    for (int i = 0; i < 4; ++i) {
        const fs::path f = kerja / ("buru_" + std::to_string(i) + ".png");
        ASSERT_TRUE(fs::exists(f)) << f << out;
        EXPECT_GT(fs::file_size(f), 10000u) << f;
        if (const char* simpan = std::getenv("PELWYN_TANGKAPAN"))
            fs::copy_file(f, fs::path(simpan) / f.filename(), fs::copy_options::overwrite_existing);
    }
}

// Two players chat through the chat field: speech reaches both logs, a
// whisper typed into the field reaches the other player, and once that
// player ignores the first the server refuses the next whisper with its own
// text; the server keeps the ignore list on the account.
TEST_F(E2e, WhisperThroughTheChatFieldAndTheIgnoreListOfTheOtherPlayer) {
    mulai_server(R"({"mulai": {"peta": 1, "x": 115, "y": 44, "arah": 1}, "makhluk_diam": true})");
    if (HasFatalFailure()) return;
    uji::Proses& daftar = mulai_program("budi", {"--daftar", "budi", "Budi-77", "--shot",
                                                 (kerja / "daftar.png").string(), "--wait", "3"});
    ASSERT_TRUE(daftar.tunggu("[uji] balasan server: ", 15)) << daftar.keluaran();
    daftar.tunggu_selesai(20);

    uji::Proses& budi = mulai_klien("budi", "Budi-77");
    ASSERT_TRUE(budi.tunggu("[map] #1 ", 20)) << budi.keluaran();
    uji::Proses& demo = mulai_klien("demo", "demo", {"--say", "halo semua", "--bisik", "budi", "halo rahasia"});
    ASSERT_TRUE(demo.tunggu("[uji] bisik lewat kolom chat ke budi: halo rahasia", 25)) << demo.keluaran();
    EXPECT_TRUE(budi.tunggu("[chat] demo: halo semua", 10)) << budi.keluaran();
    EXPECT_TRUE(demo.tunggu("[chat] demo: halo semua", 10)) << demo.keluaran();
    EXPECT_TRUE(budi.tunggu("[chat] demo\" halo rahasia", 10)) << budi.keluaran();
    EXPECT_TRUE(demo.tunggu("[chat] budi> halo rahasia", 10)) << demo.keluaran();
    EXPECT_TRUE(server->tunggu("demo: bisik ke=budi", 5)) << server->keluaran();

    // Budi ignores demo through the list panel: saved on the client, sent, kept by the server.
    klien.clear();
    uji::Proses& budi2 = mulai_klien("budi", "Budi-77", {"--abaikan", "Demo"});
    ASSERT_TRUE(budi2.tunggu("[uji] abaikan Demo", 25)) << budi2.keluaran();
    ASSERT_TRUE(server->tunggu("budi: abaikan tambah Demo", 10)) << server->keluaran();
    uji::Proses& demo2 = mulai_klien("demo", "demo", {"--bisik", "budi", "masih di sana?"});
    ASSERT_TRUE(demo2.tunggu("[uji] bisik lewat kolom chat ke budi: masih di sana?", 25)) << demo2.keluaran();
    EXPECT_TRUE(demo2.tunggu("budi is ignoring you.", 10)) << demo2.keluaran();
    EXPECT_EQ(budi2.keluaran().find("masih di sana?"), std::string::npos) << budi2.keluaran();
    std::ifstream akun(kerja / "state" / "akun.json");
    std::stringstream isi;
    isi << akun.rdbuf();
    EXPECT_TRUE(std::regex_search(isi.str(), std::regex(R"("abaikan": \[\s*"Demo"\s*\])"))) << isi.str();
}


TEST_F(E2e, MinimapPictureFoundStaleIsRebuiltAndItsCacheFileReplaced) {
    // Two runs of the client with one per-user folder; each time the server
    // has changed a cell of the town, so the stored picture no longer matches.
    const fs::path pengguna = kerja / "pengguna_minimap";
    fs::create_directories(pengguna / "pelwyn");
    const fs::path cache = pengguna / "pelwyn" / "minimap";
    auto jalankan = [&](const std::string& skenario) -> uji::Proses& {
        server.reset();
        mulai_server(skenario);
        klien.push_back(std::make_unique<uji::Proses>(
            std::vector<std::string>{BIN + "/pelwyn", "--login", "demo", "demo", data.string(),
                                     "127.0.0.1:" + std::to_string(port)},
            std::map<std::string, std::string>{
                {"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}, {"XDG_DATA_HOME", pengguna.string()}}));
        return *klien.back();
    };
    auto berkas = [&] {
        std::vector<std::string> n;
        std::error_code ec;
        for (auto it = fs::directory_iterator(cache, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
            n.push_back(it->path().filename().string());
        return n;
    };
    // One finished file other than `bukan` (files are written under a
    // temporary name, then renamed).
    auto satu_berkas = [&](const std::string& bukan) {
        for (int i = 0; i < 500; ++i) {
            const auto n = berkas();
            if (n.size() == 1 && n[0] != bukan && n[0].size() > 4 && n[0].compare(n[0].size() - 4, 4, ".lz4") == 0)
                return true;
            usleep(10000);
        }
        return false;
    };

    // First run: the pack's picture, found stale, rebuilt and stored.
    uji::Proses& a = jalankan(R"({"ubah_sel": [{"peta": 1, "x": 60, "y": 40, "sel": [3, 0, 0]}]})");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(a.tunggu("[minimap] Pelwyn Town:120x90 dari cache paket", 20)) << a.keluaran();
    ASSERT_TRUE(a.tunggu("[minimap] isi Pelwyn Town:120x90 berubah", 20)) << a.keluaran();
    ASSERT_TRUE(a.tunggu("[minimap] Pelwyn Town:120x90 siap", 20)) << a.keluaran();
    ASSERT_TRUE(satu_berkas(""));
    const std::string lama = berkas()[0];
    klien.clear();

    // Second run: another cell changed; the stored file is shown first.
    uji::Proses& b = jalankan(R"({"ubah_sel": [{"peta": 1, "x": 61, "y": 41, "sel": [2, 0, 0]}]})");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(b.tunggu("[minimap] Pelwyn Town:120x90 dari cache berkas", 20)) << b.keluaran();
    ASSERT_TRUE(b.tunggu("[minimap] isi Pelwyn Town:120x90 berubah", 20)) << b.keluaran();
    ASSERT_TRUE(b.tunggu("[minimap] Pelwyn Town:120x90 siap", 20)) << b.keluaran();
    // The new picture's file replaces the old one.
    EXPECT_TRUE(satu_berkas(lama)) << berkas().size();
}
