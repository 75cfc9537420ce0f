// The fixture of the end-to-end tests: the client and the local game server
// as real programs on loopback ports, headless, each test in its own folder.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/proses.h"

namespace fs = std::filesystem;

namespace e2e {

inline const std::string BIN = PELWYN_BIN_DIR;

// A login port with the map ports after it free as well.
inline int cari_port() {
    for (int coba = 0; coba < 200; ++coba) {
        const int p = 20000 + (int)(((unsigned)getpid() * 7919u + (unsigned)coba * 104729u) % 30000u);
        bool ok = true;
        for (int k = 0; k < 4 && ok; ++k) ok = uji::port_bebas(p + k);
        if (ok) return p;
    }
    return 0;
}

inline std::string baca_semua(const fs::path& folder) {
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

    // The server on the test's ports, scripted by a scenario when one is given.
    void mulai_server(const std::string& skenario = "") {
        std::vector<std::string> argv{BIN + "/pelwyn-server", "--data", data.string(), "--port", std::to_string(port),
                                      "--state", (kerja / "state").string()};
        if (!skenario.empty()) {
            std::ofstream(kerja / "skenario.json") << skenario;
            argv.insert(argv.end(), {"--scenario", (kerja / "skenario.json").string()});
        }
        server = std::make_unique<uji::Proses>(argv, std::map<std::string, std::string>{});
        for (int i = 0; i < 500 && !uji::bisa_sambung(port); ++i) usleep(10000);
        ASSERT_TRUE(uji::bisa_sambung(port)) << server->keluaran();
    }

    // A client logged in as NAME with PASS, headless, with its own per-user folder.
    uji::Proses& mulai_klien(const std::string& nama, const std::string& sandi, std::vector<std::string> opsi = {}) {
        std::vector<std::string> argv{"--login", nama, sandi, data.string(), "127.0.0.1:" + std::to_string(port)};
        argv.insert(argv.end(), opsi.begin(), opsi.end());
        return mulai_program(nama, argv);
    }
    // The client with these arguments; its per-user folder's settings point
    // it at the test's server.
    // With a display it runs in a real window on that X server, and its
    // per-user data folder holds the sample data (the folder it guesses).
    uji::Proses& mulai_program(const std::string& nama, const std::vector<std::string>& opsi,
                               const std::string& display = "") {
        const fs::path pengguna = kerja / ("pengguna_" + nama + std::to_string(klien.size()));
        fs::create_directories(pengguna / "pelwyn");
        std::ofstream(pengguna / "pelwyn" / "pengaturan.cfg")
            << "[akun]\nserver = \"127.0.0.1:" << port << "\"\n" << pengaturan_tambahan;
        std::vector<std::string> argv{BIN + "/pelwyn"};
        argv.insert(argv.end(), opsi.begin(), opsi.end());
        std::map<std::string, std::string> env{{"SDL_VIDEODRIVER", "offscreen"},
                                               {"SDL_AUDIODRIVER", "dummy"},
                                               {"XDG_DATA_HOME", pengguna.string()}};
        if (!display.empty()) {
            // A complete downloaded copy: the sample files and a manifest listing them.
            const fs::path dd = pengguna / "pelwyn" / "Data";
            fs::create_directories(dd);
            std::string manifest = "{\"berkas\": [";
            for (const auto& e : fs::directory_iterator(data)) {
                if (!e.is_regular_file()) continue;
                fs::create_symlink(fs::absolute(e.path()), dd / e.path().filename());
                manifest += std::string(manifest.back() == '[' ? "" : ", ") + "{\"nama\": \"" +
                            e.path().filename().string() + "\", \"ukuran\": " + std::to_string(e.file_size()) + "}";
            }
            std::ofstream(dd / "manifest.json") << manifest << "]}";
            env["SDL_VIDEODRIVER"] = "x11";
            env["DISPLAY"] = display;
        }
        klien.push_back(std::make_unique<uji::Proses>(argv, env));
        return *klien.back();
    }

    // Settings written after the server's address into every client's file.
    std::string pengaturan_tambahan;
    fs::path data;
    fs::path kerja;
    int port = 0;
    std::unique_ptr<uji::Proses> server;
    std::vector<std::unique_ptr<uji::Proses>> klien;
};

}  // namespace e2e

using e2e::E2e;
