// The client and the local game server as real programs on loopback ports,
// headless: what a player would see happen, read from the lines both print.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/proses.h"

namespace fs = std::filesystem;

namespace {

const std::string BIN = PELWYN_BIN_DIR;

bool port_bebas(int port) {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) return false;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons((uint16_t)port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = bind(s, (sockaddr*)&a, sizeof a) == 0;
    close(s);
    return ok;
}

bool bisa_sambung(int port) {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) return false;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons((uint16_t)port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = connect(s, (sockaddr*)&a, sizeof a) == 0;
    close(s);
    return ok;
}

// A login port with the map ports after it free as well.
int cari_port() {
    for (int coba = 0; coba < 200; ++coba) {
        const int p = 20000 + (int)(((unsigned)getpid() * 7919u + (unsigned)coba * 104729u) % 30000u);
        bool ok = true;
        for (int k = 0; k < 4 && ok; ++k) ok = port_bebas(p + k);
        if (ok) return p;
    }
    return 0;
}

std::string baca_semua(const fs::path& folder) {
    std::string isi;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        std::ifstream f(it->path(), std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        isi += ss.str();
    }
    return isi;
}

class E2e : public testing::Test {
protected:
    void SetUp() override {
        const char* d = std::getenv("PELWYN_E2E_DATA");
        ASSERT_TRUE(d && fs::exists(fs::path(d) / "peta.pwpeta")) << "no sample data (PELWYN_E2E_DATA)";
        data = d;
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        kerja = fs::path(testing::TempDir()) / (std::string("e2e_") + info->name() + "_" + std::to_string(getpid()));
        fs::remove_all(kerja);
        fs::create_directories(kerja / "state");
        port = cari_port();
        ASSERT_NE(port, 0);
    }
    void TearDown() override {
        klien.clear();
        server.reset();
        if (!HasFailure()) fs::remove_all(kerja);
    }

    void mulai_server(std::vector<std::string> opsi = {}) {
        std::vector<std::string> argv{BIN + "/pelwyn-server", "--data", data.string(), "--port", std::to_string(port),
                                      "--state", (kerja / "state").string()};
        argv.insert(argv.end(), opsi.begin(), opsi.end());
        server = std::make_unique<uji::Proses>(argv, std::map<std::string, std::string>{});
        for (int i = 0; i < 500 && !bisa_sambung(port); ++i) usleep(10000);
        ASSERT_TRUE(bisa_sambung(port)) << server->keluaran();
    }

    // A client logged in as NAME with PASS, headless, with its own per-user folder.
    uji::Proses& mulai_klien(const std::string& nama, const std::string& sandi, std::vector<std::string> opsi = {}) {
        const fs::path pengguna = kerja / ("pengguna_" + nama + std::to_string(klien.size()));
        fs::create_directories(pengguna);
        std::vector<std::string> argv{BIN + "/pelwyn", "--login", nama, sandi, data.string(),
                                      "127.0.0.1:" + std::to_string(port)};
        argv.insert(argv.end(), opsi.begin(), opsi.end());
        std::map<std::string, std::string> env{{"SDL_VIDEODRIVER", "offscreen"},
                                               {"SDL_AUDIODRIVER", "dummy"},
                                               {"XDG_DATA_HOME", pengguna.string()}};
        klien.push_back(std::make_unique<uji::Proses>(argv, env));
        return *klien.back();
    }

    fs::path data;
    fs::path kerja;
    int port = 0;
    std::unique_ptr<uji::Proses> server;
    std::vector<std::unique_ptr<uji::Proses>> klien;
};

}  // namespace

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

TEST_F(E2e, ThePasswordAppearsNowhere) {
    const std::string sandi = "Sandi-E2e-Rahasia-5183";
    mulai_server();
    if (HasFatalFailure()) return;
    uji::Proses& k = mulai_klien("demo", sandi);
    // A wrong password: the server refuses it and the client says so.
    EXPECT_TRUE(k.tunggu("login failed", 20)) << k.keluaran();
    k.bunuh();
    EXPECT_EQ(k.keluaran().find(sandi), std::string::npos);
    EXPECT_EQ(server->keluaran().find(sandi), std::string::npos);
    EXPECT_EQ(baca_semua(kerja).find(sandi), std::string::npos);
}
