// A TCP relay on loopback that passes a connection on to another loopback
// port and sends the answer back slowly (about `byte_per_detik`), so that a
// test sees a download half-way. TLS passes through untouched: the client
// still talks to the real server's certificate.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace uji {

// One thread accepts connections and starts a further thread for each, which relays both
// directions until either side ends or the destructor raises _henti.
class ProksiLambat {
public:
    ProksiLambat(int port_tujuan, int byte_per_detik) : _tujuan(port_tujuan), _laju(byte_per_detik) {
        _fd = socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        setsockopt(_fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port in the address is still 0, so the system picks a free one; getsockname then
        // tells which, for port() and url().
        bind(_fd, (sockaddr*)&a, sizeof a);
        socklen_t len = sizeof a;
        getsockname(_fd, (sockaddr*)&a, &len);
        _port = ntohs(a.sin_port);
        listen(_fd, 16);
        _thread = std::thread([this] { _layani(); });
    }
    // The order matters. _henti ends the relay loops and the shutdown wakes the blocked accept;
    // _thread is joined before _jalur is walked, so no relay can be added meanwhile. Holding _mu
    // during the joins can't deadlock, as _relai never takes it.
    ~ProksiLambat() {
        _henti = true;
        shutdown(_fd, SHUT_RDWR);
        close(_fd);
        _thread.join();
        std::lock_guard<std::mutex> lock(_mu);
        for (auto& t : _jalur) t.join();
    }
    int port() const { return _port; }
    std::string url(const std::string& path = "") const {
        return "https://127.0.0.1:" + std::to_string(_port) + path;
    }

private:
    void _layani() {
        for (;;) {
            int c = accept(_fd, nullptr, nullptr);
            if (c < 0) return;
            std::lock_guard<std::mutex> lock(_mu);
            _jalur.emplace_back([this, c] { _relai(c); });
        }
    }
    // Owns the accepted socket c and closes it on each way out.
    void _relai(int c) {
        int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons((uint16_t)_tujuan);
        if (connect(s, (sockaddr*)&a, sizeof a) != 0) {
            close(s);
            close(c);
            return;
        }
        // Pieces of a tenth of the rate, ten a second.
        const size_t potong = (size_t)std::max(1, _laju / 10);
        // At least 4096 bytes so that requests aren't cut to the slow piece size; answers are read
        // at most `potong` at a time. A rate of 20000 gives pieces of 2000, and a rate below 10
        // gives pieces of 1.
        std::vector<char> buf(std::max<size_t>(potong, 4096));
        pollfd p[2] = {{c, POLLIN, 0}, {s, POLLIN, 0}};
        while (!_henti) {
            // The 50 ms limit lets an idle connection notice _henti.
            if (poll(p, 2, 50) < 0) break;
            bool habis = false;
            if (p[0].revents & (POLLIN | POLLHUP | POLLERR)) {
                ssize_t n = recv(c, buf.data(), buf.size(), 0);
                // MSG_NOSIGNAL makes a send to a closed peer fail here, where SIGPIPE would by
                // default end the whole test process. A short send also ends the relay.
                if (n <= 0 || send(s, buf.data(), (size_t)n, MSG_NOSIGNAL) != n) habis = true;
            }
            if (!habis && (p[1].revents & (POLLIN | POLLHUP | POLLERR))) {
                ssize_t n = recv(s, buf.data(), potong, 0);
                // The pause after each piece sets the rate; it holds up the client's bytes too,
                // since one thread serves both directions.
                if (n <= 0 || send(c, buf.data(), (size_t)n, MSG_NOSIGNAL) != n) habis = true;
                else std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            if (habis) break;
        }
        close(s);
        close(c);
    }

    int _fd = -1;
    int _port = 0;
    int _tujuan;
    int _laju;
    std::atomic<bool> _henti{false};
    std::thread _thread;
    std::mutex _mu;
    std::vector<std::thread> _jalur;
};

}  // namespace uji
