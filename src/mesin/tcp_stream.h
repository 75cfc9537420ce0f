// A TCP client stream that never blocks the frame loop, and a loopback
// listener for local servers and tests.
//
// TcpStream connects without blocking: connect_to() starts the connection and
// poll(), called once per frame, moves it on. Numeric addresses (IPv4 or
// IPv6) are used at once; a host name is resolved with getaddrinfo on a
// worker of Tasks::main(), and poll() picks the answer up when it is there
// (no pump of the task pool is needed for that).
//
// States: None (no connection: never started, closed, or closed by the peer
// after every received byte was read), Connecting (resolving or connecting),
// Connected, Error (resolution, connection or a later read or write failed).
//
// Written bytes that the socket cannot take at once are kept and sent by the
// next write() or poll(). poll() also reads what has arrived into the stream's
// own buffer; read_available() hands it over. When the peer closes, the
// stream stays Connected until every byte received before the close has been
// read, and only then reports None.
//
// The class is virtual so that tests can stand in a scripted stream.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mesin {

class TcpStream {
public:
    enum class Status { None, Connecting, Connected, Error };

    TcpStream();
    virtual ~TcpStream();
    TcpStream(const TcpStream&) = delete;
    TcpStream& operator=(const TcpStream&) = delete;

    // Starts connecting to host:port (a previous connection is closed first).
    // False when it cannot even be started (empty host, port outside 1 to
    // 65535, no socket, an address refused at once); the status is then None.
    virtual bool connect_to(std::string_view host, int port);
    // Moves the connection on: finishes connecting, flushes pending writes,
    // reads what has arrived. Returns the status afterwards.
    virtual Status poll();
    virtual Status status() const { return _status; }
    // Sends the bytes (kept and sent later when the socket is full). False
    // when the stream is not connected or has failed.
    virtual bool write(std::span<const uint8_t> bytes);
    // Appends every received byte to out and returns how many.
    virtual size_t read_available(std::vector<uint8_t>& out);
    // Closes the connection; the status becomes None.
    virtual void close();

    // TCP no-delay (on by default; applied when the socket is made).
    void set_no_delay(bool on);
    bool no_delay() const { return _no_delay; }

    // Streams accepted by a TcpListener start connected.
    static std::unique_ptr<TcpStream> from_connected_socket(int fd);

    // Upper bound of the bytes kept for sending; beyond it the stream fails.
    static constexpr size_t MAX_PENDING_WRITE = 8u << 20;
    // Upper bound of the bytes read into the stream's buffer by one poll().
    static constexpr size_t MAX_READ_PER_POLL = 1u << 20;

protected:
    Status _status = Status::None;

private:
    struct Resolve;
    bool _start_socket(const void* addr, unsigned addr_len, int family);
    void _fail();
    void _flush();
    void _read_in();

    int _fd = -1;
    bool _no_delay = true;
    bool _peer_closed = false;
    int _port = 0;
    std::shared_ptr<Resolve> _resolve;
    std::vector<uint8_t> _wbuf;
    size_t _wpos = 0;
    std::vector<uint8_t> _rbuf;
};

// A listening socket on a loopback address with non-blocking accept.
class TcpListener {
public:
    TcpListener() = default;
    ~TcpListener();
    TcpListener(const TcpListener&) = delete;
    TcpListener& operator=(const TcpListener&) = delete;

    // Listens on 127.0.0.1:port (0 picks a free port). False on failure.
    bool listen(int port = 0, std::string_view address = "127.0.0.1");
    // The port actually bound, 0 when not listening.
    int port() const { return _port; }
    bool listening() const { return _fd >= 0; }
    // A waiting connection as a connected stream, or null when none waits.
    std::unique_ptr<TcpStream> accept();
    void close();

private:
    int _fd = -1;
    int _port = 0;
};

}  // namespace mesin
