// An HTTPS server on loopback for tests: the openssl command's test server,
// with a certificate for 127.0.0.1 made for the test. It serves the files of
// a folder as bodies (Isi::Berkas, -WWW: always status 200, a missing file
// gives an error text), or each file as the whole HTTP answer, status line and
// headers included (Isi::Utuh, -HTTP: how a test serves a 404 or a body
// shorter than its Content-Length). ok() is false when the openssl command is
// missing.
#pragma once

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "support/proses.h"

namespace uji {

class TlsServer {
public:
    enum class Isi { Berkas, Utuh };

    explicit TlsServer(const std::filesystem::path& served, Isi isi = Isi::Berkas) {
        if (std::system("command -v openssl >/dev/null 2>&1") != 0) return;
        _keys = std::filesystem::temp_directory_path() /
                ("pelwyn-tls-" + std::to_string(getpid()) + "-" + std::to_string(_seq()++));
        std::filesystem::create_directories(_keys);
        std::string k = _keys.string();
        std::string make = "cd '" + k +
                           "' && openssl req -x509 -newkey rsa:2048 -nodes -keyout key.pem -out cert.pem -days 1 "
                           "-subj /CN=localhost -addext subjectAltName=DNS:localhost,IP:127.0.0.1 >/dev/null 2>&1";
        if (std::system(make.c_str()) != 0) return;
        // A port no other test holds (they run side by side).
        for (int coba = 0; coba < 50; ++coba) {
            _port = 20000 + (int)((getpid() * 7 + _seq() * 131 + coba * 7919) % 20000);
            if (port_bebas(_port)) break;
        }
        std::string serve = "cd '" + served.string() + "' && (openssl s_server -accept 127.0.0.1:" +
                            std::to_string(_port) + " -cert '" + k + "/cert.pem' -key '" + k +
                            "/key.pem' " + (isi == Isi::Utuh ? "-HTTP" : "-WWW") +
                            " -quiet >/dev/null 2>&1 & echo $! > '" + k + "/pid')";
        if (std::system(serve.c_str()) != 0) return;
        // Until it listens (a server that never does fails the test's requests).
        for (int i = 0; i < 500 && !bisa_sambung(_port); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        _ok = true;
    }
    ~TlsServer() {
        if (!_keys.empty()) {
            std::system(("kill $(cat '" + _keys.string() + "/pid') 2>/dev/null").c_str());
            std::error_code ec;
            std::filesystem::remove_all(_keys, ec);
        }
    }
    bool ok() const { return _ok; }
    std::string url(const std::string& path = "") const { return "https://127.0.0.1:" + std::to_string(_port) + path; }
    std::string ca_file() const { return (_keys / "cert.pem").string(); }

private:
    static int& _seq() {
        static int s = 0;
        return s;
    }
    std::filesystem::path _keys;
    int _port = 0;
    bool _ok = false;
};

}  // namespace uji
