// The keyboard shortcuts from the window system: the client in a real X11
// window under Xvfb, keys pressed with xdotool (so the system splits each
// press from its typed text the way a player's keyboard does), against the
// local server.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/e2e_uji.h"

namespace fs = std::filesystem;

namespace {

class PintasanX11 : public e2e::E2e {
protected:
    void SetUp() override {
        E2e::SetUp();
        if (HasFatalFailure()) return;
        for (const char* p : {"/usr/bin/Xvfb", "/usr/bin/xdotool"})
            if (access(p, X_OK) != 0) GTEST_SKIP() << p << " is not installed (./run installs it)";
        x = std::make_unique<uji::Proses>(
            std::vector<std::string>{"/usr/bin/Xvfb", "-displayfd", "1", "-screen", "0", "1280x720x24", "-nolisten", "tcp"},
            std::map<std::string, std::string>{});
        for (int i = 0; i < 100 && display.empty(); ++i) {
            const std::string& out = x->keluaran();
            const size_t nl = out.find('\n');
            if (nl != std::string::npos && nl > 0 && std::isdigit((unsigned char)out[0])) display = ":" + out.substr(0, nl);
            else usleep(50000);
        }
        if (display.empty()) GTEST_SKIP() << "no X server could start here: " << x->keluaran();
    }
    void TearDown() override {
        E2e::TearDown();
        x.reset();
    }
    int xdotool(std::vector<std::string> argv) {
        argv.insert(argv.begin(), "/usr/bin/xdotool");
        uji::Proses p(argv, {{"DISPLAY", display}});
        return p.tunggu_selesai(15).value_or(-1);
    }
    std::unique_ptr<uji::Proses> x;
    std::string display;
};

TEST_F(PintasanX11, DThenBDropsSlotTwoAndScrollLockWritesAPicture) {
    mulai_server(R"({"mulai": {"peta": 1, "x": 60, "y": 47, "arah": 2}, "makhluk_diam": true})");
    if (HasFatalFailure()) return;
    uji::Proses& k =
        mulai_program("demo", {"--login", "demo", "demo", data.string(), "127.0.0.1:" + std::to_string(port)}, display);
    ASSERT_TRUE(k.tunggu("[minimap] ", 30)) << k.keluaran() << server->keluaran();
    uji::Proses cari({"/usr/bin/xdotool", "search", "--sync", "--name", "^Pelwyn$"}, {{"DISPLAY", display}});
    ASSERT_EQ(cari.tunggu_selesai(15), 0) << cari.keluaran();
    const std::string jendela = cari.keluaran().substr(0, cari.keluaran().find('\n'));
    ASSERT_EQ(xdotool({"windowfocus", "--sync", jendela}), 0);
    usleep(1000000);
    // Enter puts the keyboard in the chat field; a press on the map takes it
    // out again. Typed characters must still reach the shortcuts after that.
    ASSERT_EQ(xdotool({"key", "Return"}), 0);
    usleep(300000);
    ASSERT_EQ(xdotool({"mousemove", "--window", jendela, "400", "250", "click", "1"}), 0);
    usleep(500000);
    const size_t awal = server->keluaran().size();
    ASSERT_EQ(xdotool({"type", "--delay", "150", "d"}), 0);
    ASSERT_TRUE(k.tunggu("[chat] Drop what?", 10)) << k.keluaran();
    ASSERT_EQ(xdotool({"type", "--delay", "150", "b"}), 0);
    ASSERT_TRUE(server->tunggu("demo: buang slot=2 semua=0", 10)) << server->keluaran();
    usleep(500000);
    // One drop and no other item command (the "d" was not an answer of its own).
    const std::string sesudah = server->keluaran().substr(awal);
    size_t buang = 0;
    for (size_t p = sesudah.find("demo: buang"); p != std::string::npos; p = sesudah.find("demo: buang", p + 1)) ++buang;
    EXPECT_EQ(buang, 1u) << sesudah;
    for (const char* lain : {"demo: pakai", "demo: makan", "demo: lempar", "demo: beri"})
        EXPECT_EQ(sesudah.find(lain), std::string::npos) << sesudah;
    EXPECT_EQ(k.keluaran().find("No item at letter d"), std::string::npos);

    ASSERT_EQ(xdotool({"key", "Scroll_Lock"}), 0);
    ASSERT_TRUE(k.tunggu("[chat] Screenshot saved: ", 10)) << k.keluaran();
    const fs::path folder = kerja / "pengguna_demo0" / "pelwyn" / "tangkapan";
    std::vector<fs::path> gambar;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) gambar.push_back(e.path());
    ASSERT_EQ(gambar.size(), 1u);
    EXPECT_EQ(gambar[0].extension(), ".png");
    EXPECT_GT(fs::file_size(gambar[0]), 1000u);
}

}  // namespace
