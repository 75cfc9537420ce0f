// A program started by a test, its standard output and error gathered
// through a pipe, so the test can wait for the lines it prints.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace uji {

class Proses {
public:
    // Starts `argv[0]` with the arguments and the environment of the test
    // plus `env` (NAME=VALUE entries, overriding).
    Proses(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env) {
        int fd[2];
        if (pipe(fd) != 0) return;
        posix_spawn_file_actions_t aksi;
        posix_spawn_file_actions_init(&aksi);
        posix_spawn_file_actions_adddup2(&aksi, fd[1], 1);
        posix_spawn_file_actions_adddup2(&aksi, fd[1], 2);
        posix_spawn_file_actions_addclose(&aksi, fd[0]);
        posix_spawn_file_actions_addclose(&aksi, fd[1]);
        std::vector<std::string> envs;
        for (char** e = environ; *e; ++e) {
            std::string s = *e;
            const std::string nama = s.substr(0, s.find('='));
            if (!env.count(nama)) envs.push_back(s);
        }
        for (const auto& [k, v] : env) envs.push_back(k + "=" + v);
        std::vector<char*> a, e;
        for (const std::string& s : argv) a.push_back(const_cast<char*>(s.c_str()));
        a.push_back(nullptr);
        for (const std::string& s : envs) e.push_back(const_cast<char*>(s.c_str()));
        e.push_back(nullptr);
        if (posix_spawn(&_pid, a[0], &aksi, nullptr, a.data(), e.data()) != 0) _pid = -1;
        posix_spawn_file_actions_destroy(&aksi);
        close(fd[1]);
        _fd = fd[0];
        fcntl(_fd, F_SETFL, fcntl(_fd, F_GETFL) | O_NONBLOCK);
    }
    ~Proses() {
        bunuh(SIGKILL);
        if (_fd >= 0) close(_fd);
    }
    Proses(const Proses&) = delete;
    Proses& operator=(const Proses&) = delete;

    bool jalan() const { return _pid > 0 && !_kode; }
    pid_t pid() const { return _pid; }

    // Everything printed so far.
    const std::string& keluaran() {
        baca();
        return _keluaran;
    }

    // Waits until the output holds `teks` (after position `dari`), the
    // program ends or `detik` pass; the position after the match, or none.
    std::optional<size_t> tunggu(const std::string& teks, double detik, size_t dari = 0) {
        const auto akhir = std::chrono::steady_clock::now() + std::chrono::duration<double>(detik);
        for (;;) {
            baca();
            const size_t p = _keluaran.find(teks, dari);
            if (p != std::string::npos) return p + teks.size();
            if (!cek_selesai().has_value() && std::chrono::steady_clock::now() < akhir) {
                pollfd pfd{_fd, POLLIN, 0};
                poll(&pfd, 1, 20);
                continue;
            }
            baca();
            const size_t q = _keluaran.find(teks, dari);
            if (q != std::string::npos) return q + teks.size();
            return std::nullopt;
        }
    }

    // The exit code once the program has ended (128 + signal when killed).
    std::optional<int> cek_selesai() {
        if (_kode || _pid <= 0) return _kode;
        int status = 0;
        if (waitpid(_pid, &status, WNOHANG) == _pid) {
            _kode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        return _kode;
    }
    // Waits for the end of the program for at most `detik`.
    std::optional<int> tunggu_selesai(double detik) {
        const auto akhir = std::chrono::steady_clock::now() + std::chrono::duration<double>(detik);
        while (!cek_selesai() && std::chrono::steady_clock::now() < akhir) {
            baca();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        baca();
        return _kode;
    }
    void bunuh(int sinyal = SIGTERM) {
        if (_pid <= 0 || cek_selesai()) return;
        kill(_pid, sinyal);
        tunggu_selesai(5);
        if (!_kode) {
            kill(_pid, SIGKILL);
            tunggu_selesai(5);
        }
    }

private:
    void baca() {
        if (_fd < 0) return;
        char buf[8192];
        for (;;) {
            const ssize_t n = read(_fd, buf, sizeof buf);
            if (n <= 0) break;
            _keluaran.append(buf, (size_t)n);
        }
    }

    pid_t _pid = -1;
    int _fd = -1;
    std::optional<int> _kode;
    std::string _keluaran;
};

// A loopback TCP port: whether it can be bound (free) or connected to (a
// server listens there).
inline bool port_loopback(int port, bool sambung) {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) return false;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons((uint16_t)port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = sambung ? connect(s, (sockaddr*)&a, sizeof a) == 0 : bind(s, (sockaddr*)&a, sizeof a) == 0;
    close(s);
    return ok;
}
inline bool port_bebas(int port) { return port_loopback(port, false); }
inline bool bisa_sambung(int port) { return port_loopback(port, true); }

}  // namespace uji
