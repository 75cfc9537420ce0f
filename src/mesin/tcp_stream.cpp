/*
 * Drives a non-blocking TCP socket through connecting, buffered sending and buffered receiving,
 * and accepts connections on a listening socket. connect_to() opens the socket at once for a
 * numeric address, or leaves a shared lookup answer for poll() to pick up and start the socket
 * from. After that write() and poll() drain the send buffer, while poll() and read_available()
 * fill the receive buffer. The stream has no lock of its own, so its methods belong on one thread;
 * only the lookup answer is shared with a worker.
 */
#include "mesin/tcp_stream.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <mutex>

#include "mesin/tasks.h"

namespace mesin {

// The answer of a name lookup, written by the worker and read by poll().
struct TcpStream::Resolve {
    // Guards the fields below. Stream and worker job each hold the struct by shared_ptr, so
    // closing the stream during a lookup leaves the worker a valid place to write.
    std::mutex mu;
    bool done = false;
    bool ok = false;
    sockaddr_storage addr{};
    socklen_t addr_len = 0;
    int family = 0;
};

namespace {

// A numeric address with the port filled in, without any lookup.
bool numeric_address(const std::string& host, int port, sockaddr_storage& out, socklen_t& len, int& family) {
    std::string h = host;
    // A bracketed IPv6 literal loses its brackets, because inet_pton does not accept them.
    if (h.size() >= 2 && h.front() == '[' && h.back() == ']') h = h.substr(1, h.size() - 2);
    sockaddr_in v4{};
    if (inet_pton(AF_INET, h.c_str(), &v4.sin_addr) == 1) {
        v4.sin_family = AF_INET;
        v4.sin_port = htons((uint16_t)port);
        std::memcpy(&out, &v4, sizeof v4);
        len = sizeof v4;
        family = AF_INET;
        return true;
    }
    sockaddr_in6 v6{};
    if (inet_pton(AF_INET6, h.c_str(), &v6.sin6_addr) == 1) {
        v6.sin6_family = AF_INET6;
        v6.sin6_port = htons((uint16_t)port);
        std::memcpy(&out, &v6, sizeof v6);
        len = sizeof v6;
        family = AF_INET6;
        return true;
    }
    return false;
}

}  // namespace

TcpStream::TcpStream() = default;

TcpStream::~TcpStream() { close(); }

void TcpStream::set_no_delay(bool on) {
    _no_delay = on;
    if (_fd >= 0) {
        int v = on ? 1 : 0;
        setsockopt(_fd, IPPROTO_TCP, TCP_NODELAY, &v, sizeof v);
    }
}

// Takes ownership of fd. O_NONBLOCK is added because the send and receive loops run until the
// socket reports EAGAIN; on a blocking socket they would stall the frame.
std::unique_ptr<TcpStream> TcpStream::from_connected_socket(int fd) {
    auto s = std::make_unique<TcpStream>();
    int flags = fcntl(fd, F_GETFL, 0);
    if (flags >= 0) fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    s->_fd = fd;
    s->set_no_delay(true);
    s->_status = Status::Connected;
    return s;
}

void TcpStream::close() {
    // Only lets go of the answer: a running lookup finishes on its own and its result is ignored.
    _resolve.reset();
    if (_fd >= 0) ::close(_fd);
    _fd = -1;
    _peer_closed = false;
    _wbuf.clear();
    _wpos = 0;
    _rbuf.clear();
    _status = Status::None;
}

// Unlike close(), this keeps _rbuf, so bytes received before the failure can still be taken with
// read_available().
void TcpStream::_fail() {
    if (_fd >= 0) ::close(_fd);
    _fd = -1;
    _resolve.reset();
    _wbuf.clear();
    _wpos = 0;
    _status = Status::Error;
}

bool TcpStream::_start_socket(const void* addr, unsigned addr_len, int family) {
    int fd = ::socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    _fd = fd;
    // Needs _fd to be set already, since set_no_delay() touches the socket only when there is one.
    set_no_delay(_no_delay);
    int r = ::connect(fd, (const sockaddr*)addr, (socklen_t)addr_len);
    if (r == 0) {
        _status = Status::Connected;
        return true;
    }
    // A connect interrupted by a signal carries on in the background just like EINPROGRESS, so
    // both are left for poll() to finish.
    if (errno == EINPROGRESS || errno == EINTR) {
        _status = Status::Connecting;
        return true;
    }
    ::close(fd);
    _fd = -1;
    return false;
}

bool TcpStream::connect_to(std::string_view host_in, int port) {
    close();
    std::string host(host_in);
    if (host.empty() || port < 1 || port > 65535) return false;
    _port = port;
    sockaddr_storage addr{};
    socklen_t len = 0;
    int family = 0;
    if (numeric_address(host, port, addr, len, family)) {
        if (_start_socket(&addr, len, family)) return true;
        _status = Status::None;
        return false;
    }
    // A host name: look it up on a worker so that the frame loop never waits.
    auto res = std::make_shared<Resolve>();
    _resolve = res;
    // Connecting with _resolve set is the lookup phase, with no socket yet; with _resolve null a
    // socket is connecting. poll() tells the two apart this way.
    _status = Status::Connecting;
    Tasks::main().start<std::string, int>(
        0, host,
        [res, port](std::string& name) {
            addrinfo hints{};
            hints.ai_family = AF_UNSPEC;
            hints.ai_socktype = SOCK_STREAM;
            addrinfo* list = nullptr;
            int rc = getaddrinfo(name.c_str(), nullptr, &hints, &list);
            // Taken only after getaddrinfo returns, so poll() never waits for the lookup itself.
            // Setting done before the address is filled in is fine, as poll() cannot look until
            // the lock is released.
            std::lock_guard lock(res->mu);
            res->done = true;
            if (rc != 0 || !list) return 0;
            // IPv4 first: a local server usually listens on 127.0.0.1 only.
            addrinfo* pick = nullptr;
            for (addrinfo* a = list; a && !pick; a = a->ai_next)
                if (a->ai_family == AF_INET && a->ai_addrlen <= sizeof res->addr) pick = a;
            for (addrinfo* a = list; a && !pick; a = a->ai_next)
                if (a->ai_family == AF_INET6 && a->ai_addrlen <= sizeof res->addr) pick = a;
            if (pick) {
                std::memcpy(&res->addr, pick->ai_addr, pick->ai_addrlen);
                res->addr_len = pick->ai_addrlen;
                res->family = pick->ai_family;
                // The lookup was given no service name, so the port has to be filled in here.
                if (pick->ai_family == AF_INET) ((sockaddr_in*)&res->addr)->sin_port = htons((uint16_t)port);
                else ((sockaddr_in6*)&res->addr)->sin6_port = htons((uint16_t)port);
                res->ok = true;
            }
            freeaddrinfo(list);
            return 0;
        },
        [](uint64_t, int&&) {});
    return true;
}

void TcpStream::_flush() {
    while (_fd >= 0 && _wpos < _wbuf.size()) {
        // With MSG_NOSIGNAL, sending to a closed peer gives an EPIPE error instead of a SIGPIPE
        // that would by default end the process.
        ssize_t n = ::send(_fd, _wbuf.data() + _wpos, _wbuf.size() - _wpos, MSG_NOSIGNAL);
        if (n > 0) {
            _wpos += (size_t)n;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        _fail();
        return;
    }
    if (_wpos >= _wbuf.size()) {
        _wbuf.clear();
        _wpos = 0;
    } else if (_wpos > (1u << 16) && _wpos * 2 > _wbuf.size()) {
        // Sent bytes are cut off only when they exceed 64 KiB and half the buffer, so each move
        // copies less than was sent. With 70,000 sent of 100,000 the last 30,000 move down; with
        // 70,000 of 200,000 nothing moves yet.
        _wbuf.erase(_wbuf.begin(), _wbuf.begin() + (long)_wpos);
        _wpos = 0;
    }
}

void TcpStream::_read_in() {
    size_t got = 0;
    // The cap keeps a fast sender from holding the frame: 16 full reads of 64 KiB reach 1 MiB and
    // end the loop, and the rest waits for the next call.
    while (_fd >= 0 && !_peer_closed && got < MAX_READ_PER_POLL) {
        size_t old = _rbuf.size();
        _rbuf.resize(old + 65536);
        ssize_t n = ::recv(_fd, _rbuf.data() + old, 65536, 0);
        // Cuts the buffer back to what arrived; a close or an error restores the old size.
        _rbuf.resize(old + (n > 0 ? (size_t)n : 0));
        if (n > 0) {
            got += (size_t)n;
            continue;
        }
        if (n == 0) {
            _peer_closed = true;
            break;
        }
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) break;
        _fail();
        return;
    }
}

TcpStream::Status TcpStream::poll() {
    if (_status == Status::Connecting && _resolve) {
        // This copy keeps the mutex alive after _resolve is reset below, until the lock guard has
        // released it.
        std::shared_ptr<Resolve> res = _resolve;
        std::lock_guard lock(res->mu);
        if (!res->done) return _status;
        _resolve.reset();
        if (!res->ok || !_start_socket(&res->addr, res->addr_len, res->family)) _fail();
        // A connection that completed at once falls through to the first flush and read; one still
        // in progress is checked on the next poll().
        if (_status != Status::Connected) return _status;
    }
    if (_status == Status::Connecting) {
        pollfd p{_fd, POLLOUT, 0};
        int r = ::poll(&p, 1, 0);
        if (r < 0 && errno != EINTR) {
            _fail();
            return _status;
        }
        if (r <= 0) return _status;
        int err = 0;
        socklen_t len = sizeof err;
        // Being writable only says that the attempt has ended; SO_ERROR tells success from
        // refusal.
        if (getsockopt(_fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0 || err != 0) {
            _fail();
            return _status;
        }
        _status = Status::Connected;
    }
    if (_status == Status::Connected) {
        _flush();
        if (_status == Status::Connected) _read_in();
        // The peer's close is reported only after read_available() has emptied _rbuf. The poll()
        // that reads the last bytes still returns Connected.
        if (_status == Status::Connected && _peer_closed && _rbuf.empty()) {
            ::close(_fd);
            _fd = -1;
            _wbuf.clear();
            _wpos = 0;
            _status = Status::None;
        }
    }
    return _status;
}

bool TcpStream::write(std::span<const uint8_t> bytes) {
    if (_status != Status::Connected || _fd < 0) return false;
    // Counts unsent bytes only, leaving out the part before _wpos. Going over the limit fails the
    // whole stream, as skipping bytes would leave a gap in what the peer receives.
    if (_wbuf.size() - _wpos + bytes.size() > MAX_PENDING_WRITE) {
        _fail();
        return false;
    }
    _wbuf.insert(_wbuf.end(), bytes.begin(), bytes.end());
    _flush();
    // True means accepted, not delivered: some bytes may still wait in _wbuf.
    return _status == Status::Connected;
}

size_t TcpStream::read_available(std::vector<uint8_t>& out) {
    // Picks up bytes that came in after the last poll(). In the Error state only what was already
    // buffered is handed over.
    if (_status == Status::Connected) _read_in();
    size_t n = _rbuf.size();
    out.insert(out.end(), _rbuf.begin(), _rbuf.end());
    _rbuf.clear();
    return n;
}

TcpListener::~TcpListener() { close(); }

void TcpListener::close() {
    if (_fd >= 0) ::close(_fd);
    _fd = -1;
    _port = 0;
}

bool TcpListener::listen(int port, std::string_view address) {
    close();
    if (port < 0 || port > 65535) return false;
    sockaddr_storage addr{};
    socklen_t len = 0;
    int family = 0;
    // The address must be numeric; a host name makes listen() return false.
    if (!numeric_address(std::string(address), port, addr, len, family)) return false;
    int fd = ::socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (::bind(fd, (const sockaddr*)&addr, len) != 0 || ::listen(fd, 16) != 0) {
        ::close(fd);
        return false;
    }
    sockaddr_storage bound{};
    socklen_t blen = sizeof bound;
    if (getsockname(fd, (sockaddr*)&bound, &blen) != 0) {
        ::close(fd);
        return false;
    }
    // Read back from the socket, because with port 0 the system picks the number.
    _port = family == AF_INET ? ntohs(((sockaddr_in*)&bound)->sin_port) : ntohs(((sockaddr_in6*)&bound)->sin6_port);
    _fd = fd;
    return true;
}

std::unique_ptr<TcpStream> TcpListener::accept() {
    if (_fd < 0) return nullptr;
    // The flags are given here because on Linux an accepted socket does not inherit O_NONBLOCK
    // from the listener. No waiting connection and a real error both give null.
    int fd = ::accept4(_fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return nullptr;
    return TcpStream::from_connected_socket(fd);
}

}  // namespace mesin
