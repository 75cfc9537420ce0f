// A small plain-HTTP server on loopback for tests (development builds may
// speak http to loopback). Each connection gets one answer from the route
// function, on its own thread.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace uji {

struct Jawaban {
    int status = 200;
    std::string body;
    std::string headers;  // extra header lines, each ending in "\r\n"
    // Above 0: announce this many bytes but send only the body, then close
    // (a transfer cut half-way).
    int64_t panjang_diumumkan = 0;
};

// The route function runs on the answer threads without _mu held, so requests that overlap can
// call it at the same time; state it shares needs its own guard.
class TinyHttp {
public:
    using Route = std::function<Jawaban(const std::string& path)>;

    explicit TinyHttp(Route route) : _route(std::move(route)) {
        _fd = socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        setsockopt(_fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(_fd, (sockaddr*)&a, sizeof a);
        socklen_t len = sizeof a;
        getsockname(_fd, (sockaddr*)&a, &len);
        _port = ntohs(a.sin_port);
        listen(_fd, 16);
        _thread = std::thread([this] { _serve(); });
    }
    // The accept thread is joined first because it is the one that appends to _answers. The joins
    // below are done without _mu: _answer locks it to record its path and would wait forever if it
    // were held here.
    ~TinyHttp() {
        shutdown(_fd, SHUT_RDWR);
        close(_fd);
        _thread.join();
        for (auto& t : _answers) t.join();
    }
    std::string url(const std::string& path = "") const {
        return "http://127.0.0.1:" + std::to_string(_port) + path;
    }
    // Returns a copy taken under the lock, since answer threads may be appending.
    std::vector<std::string> requested() {
        std::lock_guard<std::mutex> lock(_mu);
        return _paths;
    }

private:
    void _serve() {
        for (;;) {
            int c = accept(_fd, nullptr, nullptr);
            if (c < 0) return;
            std::lock_guard<std::mutex> lock(_mu);
            _answers.emplace_back([this, c] { _answer(c); });
        }
    }
    void _answer(int c) {
        std::string req;
        char buf[4096];
        // Searches all that has arrived, so a blank line split over two reads is still found. A
        // request body isn't waited for.
        while (req.find("\r\n\r\n") == std::string::npos) {
            ssize_t n = recv(c, buf, sizeof buf, 0);
            if (n <= 0) break;
            req.append(buf, (size_t)n);
        }
        size_t sp = req.find(' ');
        // The path lies between the first two spaces: in "GET /a HTTP/1.1" they are at 3 and 6,
        // which gives two characters from 4, "/a". Without both spaces the path is empty.
        size_t sp2 = sp == std::string::npos ? sp : req.find(' ', sp + 1);
        std::string path = sp2 == std::string::npos ? "" : req.substr(sp + 1, sp2 - sp - 1);
        {
            std::lock_guard<std::mutex> lock(_mu);
            // Recorded before the answer is sent, so a client that has its answer finds the path
            // in requested().
            _paths.push_back(path);
        }
        Jawaban j = _route(path);
        // With 1000 announced and a body of 10 bytes, the client gets 10 and then the close.
        int64_t len = j.panjang_diumumkan > 0 ? j.panjang_diumumkan : (int64_t)j.body.size();
        std::string all = "HTTP/1.1 " + std::to_string(j.status) + " X\r\nContent-Length: " + std::to_string(len) +
                          "\r\nConnection: close\r\n" + j.headers + "\r\n" + j.body;
        size_t off = 0;
        // send may take only part of the data, so the rest is sent from `off` on; a failure gives
        // up quietly.
        while (off < all.size()) {
            ssize_t n = send(c, all.data() + off, all.size() - off, MSG_NOSIGNAL);
            if (n <= 0) break;
            off += (size_t)n;
        }
        close(c);
    }
    Route _route;
    int _fd = -1;
    int _port = 0;
    std::mutex _mu;
    std::vector<std::string> _paths;
    std::vector<std::thread> _answers;
    std::thread _thread;
};

}  // namespace uji
