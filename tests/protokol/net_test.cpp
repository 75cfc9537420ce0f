// The network client against a scripted stream: login flow, redirects,
// connection failures, map transfer and the command layouts.
#include "protokol/net.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "mesin/clock.h"
#include "mesin/crc_peta.h"
#include "mesin/log.h"
#include "mesin/settings.h"

using mesin::TcpStream;
using protokol::Asal;
using protokol::Bytes;
using protokol::Phase;
using protokol::QvClient;
using protokol::QvKunci;
using protokol::QvProto;

namespace {

// The settings of these tests live in a folder of their own, set before
// anything reads them and removed at exit.
struct DataSendiri {
    // Kept so that the destructor removes exactly the folder the constructor made, whatever the
    // environment says by then.
    std::filesystem::path dir;
    // The process id in the folder name keeps two runs of the test program at the same time from
    // sharing settings.
    DataSendiri() {
        dir = std::filesystem::temp_directory_path() / mesin::strf("pelwyn-net-test-%d", (int)getpid());
        std::filesystem::create_directories(dir);
        // The last argument 1 replaces a value already in the environment. With 0, a developer who
        // has the variable set would run these tests on their own data folder.
        setenv("XDG_DATA_HOME", dir.c_str(), 1);
    }
    // Uses the overload with an error_code, because an exception leaving a destructor would end
    // the program. A folder that can't be removed is simply left behind.
    ~DataSendiri() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};
// A namespace-scope object, so its constructor runs before main starts the tests, and before K
// below, since objects in one source file are initialised in the order they are defined.
const DataSendiri DATA_SENDIRI;

// The client under test and the helpers that play the server must share one key set, or neither
// could read the other's frames.
const QvKunci K = QvKunci::bawaan();

// The state of one scripted connection, shared by the test and the StreamSkrip the client owns. It
// is separate from the stream so that a test can still inspect what was written after the client
// has closed or destroyed the stream.
struct Skrip {
    // Starts as Connecting, so nothing can be written until a test calls sambung().
    TcpStream::Status status = TcpStream::Status::Connecting;
    // When false, connect_to fails at once: it returns false and leaves the status at None.
    bool bisa_mulai = true;
    std::string host;
    int port = 0;
    bool no_delay = false;
    Bytes masuk;             // bytes the "server" has sent
    std::vector<Bytes> keluar;  // frames written by the client, one per write
};

// Stands in for a socket by reading and writing a Skrip. Nothing happens by itself: the state
// stays as the test last set it, so each step of a connection is under the test's control.
class StreamSkrip : public TcpStream {
public:
    explicit StreamSkrip(std::shared_ptr<Skrip> s) : _s(std::move(s)) {}
    bool connect_to(std::string_view host, int port) override {
        _s->host = host;
        _s->port = port;
        // Copied at the moment of connecting, so a client that set the option afterwards would
        // leave false here and fail the check in the first test.
        _s->no_delay = no_delay();
        // None is also the state of a connection that was lost, so the client has to tell the two
        // apart by itself. ConnectionFailures checks that it does.
        if (!_s->bisa_mulai) _s->status = Status::None;
        return _s->bisa_mulai;
    }
    Status poll() override { return _s->status; }
    Status status() const override { return _s->status; }
    bool write(std::span<const uint8_t> b) override {
        // Refuses bytes before the connection stands, so a client that writes too early leaves
        // nothing in keluar and a frame it failed to queue shows up as missing.
        if (_s->status != Status::Connected) return false;
        // The span only refers to the client's buffer, so the bytes are copied to outlive the
        // call.
        _s->keluar.emplace_back(b.begin(), b.end());
        return true;
    }
    // Hands over everything queued so far in a single read and appends to out without clearing it.
    // Frames queued before the same poll therefore arrive together, which the tests on redirects
    // and on the order of signals depend on.
    size_t read_available(std::vector<uint8_t>& out) override {
        size_t n = _s->masuk.size();
        out.insert(out.end(), _s->masuk.begin(), _s->masuk.end());
        _s->masuk.clear();
        return n;
    }
    // Leaves masuk and keluar alone, so frames written before the close can still be checked.
    void close() override { _s->status = Status::None; }

private:
    std::shared_ptr<Skrip> _s;
};

// Keeps the low 8 bits of each number, so callers can mix character literals and split values: 300
// is passed as 300 >> 8 and 300 & 255, giving 1 and 44.
Bytes bytes_of(std::initializer_list<int> v) {
    Bytes b;
    for (int x : v) b.push_back((uint8_t)x);
    return b;
}

Bytes ascii(std::string_view s) { return Bytes(s.begin(), s.end()); }

// The two arguments must be different vectors, because insert may not read from the vector it is
// growing.
void tambah(Bytes& b, const Bytes& more) { b.insert(b.end(), more.begin(), more.end()); }

// Connects a client to scripted streams and plays the server by hand. Helpers that only queue
// bytes (kirim_server, server_enc, map_info, posisi, sel) have no effect until the next c.poll(),
// while sambung, sapa and hasil include that poll. The client's signals are collected in logs,
// pesan and putus for the tests to compare.
class NetTest : public testing::Test {
protected:
    void SetUp() override {
        // With the manual clock, time passes only through Clock::advance, so the retry test needs
        // no real waiting and a slow machine can't trigger a retry.
        mesin::Clock::set_manual(true);
        // Must be in place before the first connect. Every stream the client asks for gets a Skrip
        // of its own at the end of streams, so the number of entries also counts the connection
        // attempts.
        c.set_stream_factory([this] {
            streams.push_back(std::make_shared<Skrip>());
            // The flag is read when the stream is made, so a test has to change it before the call
            // that connects.
            if (!bisa_mulai_berikut) streams.back()->bisa_mulai = false;
            return std::make_unique<StreamSkrip>(streams.back());
        });
        c.log_line.connect([this](const std::string& s) { logs.push_back(s); });
        c.akun_pesan.connect([this](const std::string& s) { pesan.push_back(s); });
        c.terputus.connect([this] { ++putus; });
    }
    // The clock setting is global to the process and would otherwise carry over into tests outside
    // this fixture.
    void TearDown() override { mesin::Clock::set_manual(false); }

    // The newest stream, so after a redirect this means the map server. It needs at least one
    // connection attempt first. The reference stays valid when streams grows, since the Skrip
    // itself lives on the heap.
    Skrip& s() { return *streams.back(); }

    // The server's frames: login-phase results and redirects are built as the
    // server does; map-phase frames with the client's table.
    void kirim_server(const Bytes& f) { tambah(s().masuk, f); }
    // Takes the client's table at the time of the call, so a frame meant for after a redirect must
    // be built after the poll that handles the redirect. Pass false for login results, which are
    // built without a table. The tail bytes 11, 22, 33 are fixed because two tests below count on
    // them being read as data.
    void server_enc(int op, const Bytes& data, bool table = true) {
        kirim_server(QvProto::build_dari(Asal::SERVER, op, 0, data, table ? c.table() : Bytes{}, K, {11, 22, 33}));
    }

    // Every frame the client wrote on the current stream since the last call.
    struct Keluar {
        int op;
        int seq;  // -1 for plain frames
        Bytes data;
    };
    // Empties the list it reads, so a second call returns just the newer frames. SIZE_MAX stands
    // for the current stream. Frames keyed by the table are opened with the one the client holds
    // now, so they have to be collected before a redirect replaces it.
    std::vector<Keluar> keluar(bool plain_expected = false, size_t stream = SIZE_MAX) {
        Skrip& sk = stream == SIZE_MAX ? s() : *streams[stream];
        std::vector<Keluar> out;
        for (const Bytes& f : sk.keluar) {
            // One write must hold one whole frame: a joined or split write fails here rather than
            // as a puzzling payload later.
            auto h = QvProto::split_packets(f);
            EXPECT_EQ(h.packets.size(), 1u);
            EXPECT_TRUE(h.rest.empty());
            out.push_back(urai(f));
        }
        sk.keluar.clear();
        return out;
    }
    // The op is at offset 3. Plain frames (0 and 16) carry their payload from offset 4. In the
    // others offset 4 is the sequence number, the payload starts at 5 and the last three bytes are
    // the tail. An enciphered frame of 8 bytes thus has an empty payload, as with send_attack.
    Keluar urai(const Bytes& f) {
        int op = f[3];
        if (op == 0 || op == 16) return {op, -1, Bytes(f.begin() + 4, f.end())};
        Bytes d = QvProto::decrypt_dari(Asal::KLIEN, f, c.table(), K);
        return {op, d[4], Bytes(d.begin() + 5, d.end() - 3)};
    }

    // Login up to the greeting, on a connected stream.
    void sambung() {
        // The status alone changes nothing for the client. It is the poll that notices the
        // connection and sends what waits in the outbox.
        s().status = TcpStream::Status::Connected;
        c.poll();
    }
    void sapa() {
        // The server's greeting. The client answers it with the request that belongs to its
        // current mode.
        kirim_server(QvProto::build_plain(126, {}));
        c.poll();
    }
    void hasil(int code, std::string_view msg) {
        // A result is a code, a one-byte length and the text, so msg can be at most 255 bytes
        // long.
        Bytes d = bytes_of({code, (int)msg.size()});
        tambah(d, ascii(msg));
        server_enc(2, d, false);
        c.poll();
    }
    Bytes redirect_frame(std::initializer_list<int> addr, int port, const Bytes& key, std::string_view name,
                         const Bytes& token) {
        // The address bytes come in reverse order, so {4, 3, 2, 1} means 1.2.3.4. The port and the
        // key length are written high byte first: 2001 becomes 7, 209. The name has a one-byte
        // length, and the token follows it without one.
        Bytes d(addr.begin(), addr.end());
        d.push_back((uint8_t)(port >> 8));
        d.push_back((uint8_t)port);
        d.push_back(0);
        d.push_back((uint8_t)(key.size() >> 8));
        d.push_back((uint8_t)key.size());
        tambah(d, key);
        d.push_back((uint8_t)name.size());
        tambah(d, ascii(name));
        tambah(d, token);
        return QvProto::build_plain(3, d);
    }
    // Logged in and in the map phase on a connected map-server stream.
    void ke_peta(std::string_view name = "Rahmat") {
        c.connect_to_server(name, "rahasia");
        sambung();
        sapa();
        // The name does more than fill the frame: the client derives its table from it, so a
        // different name gives differently keyed map frames.
        kirim_server(redirect_frame({4, 3, 2, 1}, 2001, ascii("KEY"), name, bytes_of({9, 8, 7, 6})));
        // This poll handles the redirect and opens the second stream, so the sambung() after it
        // connects the map server and not the login server.
        c.poll();
        sambung();
        // Throws away the map login, so that a test sees just the frames its own calls cause.
        keluar();
    }
    void map_info(int id, int w, int h, std::string_view title = "Desa") {
        // All three numbers are two bytes, high byte first, so width and height reach up to 65535.
        // The title has a one-byte length.
        Bytes d = bytes_of({id >> 8, id & 255, w >> 8, w & 255, h >> 8, h & 255, 0, 0, (int)title.size()});
        tambah(d, ascii(title));
        server_enc(21, d);
    }
    void posisi(int x, int y) { server_enc(4, bytes_of({x >> 8, x & 255, y >> 8, y & 255})); }
    // Here values counts the two-byte numbers in the reply. A full reply has three per cell, 3 * w
    // * h; a smaller count makes a reply that is cut short.
    void sel(int x0, int y0, int w, int h, int values) {
        Bytes d = bytes_of({0, x0 >> 8, x0 & 255, y0 >> 8, y0 & 255, w, h});
        for (int i = 0; i < values; ++i) {
            d.push_back(0);
            // The values repeat 0 to 6, so the high byte pushed before them is zero throughout.
            d.push_back((uint8_t)(i % 7));
        }
        server_enc(6, d);
    }
    // Decodes the nine payload bytes of a map request into x, y, width, height, one byte that the
    // download test expects to be 0, and the checksum. For example {0, 17, 0, 0, 1, 19, 0, 0, 0}
    // gives {17, 0, 1, 19, 0, 0}.
    static std::vector<int> chunk_of(const Keluar& k) {
        const Bytes& d = k.data;
        return {d[0] * 256 + d[1], d[2] * 256 + d[3], d[4], d[5], d[6], d[7] * 256 + d[8]};
    }

    QvClient c{K};
    // Entries are not removed during a test, so an index keeps naming the same connection.
    std::vector<std::shared_ptr<Skrip>> streams;
    // Applies to streams made from now on; those already in the list keep the value they were
    // given.
    bool bisa_mulai_berikut = true;
    std::vector<std::string> logs;
    std::vector<std::string> pesan;
    int putus = 0;
};

// Name and password, each after a one-byte length: ("Sri", "pw1") becomes 3, S, r, i, 3, p, w, 1.
Bytes credentials(std::string_view name, std::string_view pw) {
    Bytes d;
    d.push_back((uint8_t)name.size());
    tambah(d, ascii(name));
    d.push_back((uint8_t)pw.size());
    tambah(d, ascii(pw));
    return d;
}

}  // namespace

TEST_F(NetTest, VersionFrameWaitsForTheConnectionThenOneRequestPerGreetingByMode) {
    struct Case {
        const char* mode;
        int op;
        Bytes data;
    } cases[] = {
        {"login", 3, credentials("Sri", "pw1")},
        {"daftar", 2, credentials("Sri", "pw1")},
        {"ganti", 38, [] { Bytes d = credentials("Sri", "pw1"); d.push_back(4); tambah(d, ascii("baru")); return d; }()},
    };
    // All three modes run on one client, so each round also shows that a new connection drops the
    // mode of the round before.
    for (const Case& k : cases) {
        std::string mode = k.mode;
        if (mode == "login") c.connect_to_server("Sri", "pw1");
        if (mode == "daftar") c.daftar("Sri", "pw1");
        if (mode == "ganti") c.ganti_sandi("Sri", "pw1", "baru");
        EXPECT_EQ(c.phase(), Phase::LOGIN);
        EXPECT_TRUE(s().no_delay);
        EXPECT_EQ(s().host, "127.0.0.1");
        EXPECT_EQ(s().port, 2000);
        // The stream is still connecting, so this poll must leave the version frame in the outbox
        // and write nothing.
        c.poll();  // still connecting
        EXPECT_TRUE(s().keluar.empty());
        EXPECT_EQ(c.outbox_size(), 1u);
        sambung();
        auto v = keluar();
        // Exactly one frame at this point also proves that the request is held back until the
        // greeting.
        ASSERT_EQ(v.size(), 1u) << mode;
        EXPECT_EQ(v[0].op, 0);
        EXPECT_EQ(v[0].data, bytes_of({2, 237, 197, 0, 0, 1, 0}));
        sapa();
        auto r = keluar();
        ASSERT_EQ(r.size(), 1u) << mode;
        EXPECT_EQ(r[0].op, k.op) << mode;
        // Built without a table: the static key opens it.
        EXPECT_EQ(r[0].data, k.data) << mode;
        EXPECT_EQ(logs.back(), "Connected to login server");
    }
}

// The first accepted result moves the registration on to the look, which goes out on the same
// connection. The second one completes it and puts the client back in login mode.
TEST_F(NetTest, RegistrationInTwoSteps) {
    protokol::Tampilan t;
    t.wajah = 3;
    t.rambut = 7;
    t.warna_rambut = 2;
    t.sex = 1;
    c.daftar("Baru", "pw", t);
    sambung();
    sapa();
    keluar();
    hasil(0, "");
    EXPECT_EQ(c.langkah_daftar(), "tampilan");
    auto look = keluar();
    ASSERT_EQ(look.size(), 1u);
    EXPECT_EQ(look[0].op, 4);
    // The face is sent with 200 added, so 3 becomes 203. Hair 7, hair colour 2 and sex 1 follow at
    // offsets 2, 4 and 5, and a field left unset goes out as 0.
    EXPECT_EQ(look[0].data, bytes_of({0, 203, 7, 0, 2, 1, 0, 0, 0}));
    hasil(0, "");
    EXPECT_EQ(pesan, std::vector<std::string>{"Character created. Please log in."});
    EXPECT_EQ(c.mode(), "login");
    EXPECT_EQ(c.langkah_daftar(), "");
    EXPECT_TRUE(keluar().empty());
}

// After a refusal the client must not go on to the look step, and the registration must not leak
// into the next connection, which has to send a login (3) and not a registration (2).
TEST_F(NetTest, RefusedRegistrationSendsNothingAndTheNextLoginLogsIn) {
    c.daftar("Baru", "pw");
    sambung();
    sapa();
    keluar();
    // Without a text from the server the client supplies its own sentence; the second result shows
    // that a text from the server replaces it.
    hasil(1, "");
    hasil(1, "Name taken");
    EXPECT_EQ(pesan, (std::vector<std::string>{"Registration rejected by the server.", "Name taken"}));
    EXPECT_TRUE(keluar().empty());
    c.connect_to_server("Baru", "pw");
    sambung();
    sapa();
    auto r = keluar();
    // Nothing was collected between connecting and greeting, so the list holds the version frame
    // and then the request.
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[1].op, 3);
}

// Leaving the mode at "ganti" after a failure would turn the next greeting into another password
// change, so the mode goes back for code 5 as well as for code 0.
TEST_F(NetTest, PasswordChangeResultReturnsToLoginWhateverTheCode) {
    struct Case {
        int code;
        const char* msg;
        const char* expect;
    } cases[] = {{0, "", "Password changed."}, {5, "", "Failed to change password."}, {5, "Too short", "Too short"}};
    for (const Case& k : cases) {
        pesan.clear();
        c.ganti_sandi("Sri", "lama", "baru");
        sambung();
        sapa();
        EXPECT_EQ(c.mode(), "ganti");
        hasil(k.code, k.msg);
        EXPECT_EQ(c.mode(), "login");
        EXPECT_EQ(pesan, std::vector<std::string>{k.expect});
    }
}

TEST_F(NetTest, LoginResultsAndVersionReply) {
    c.connect_to_server("Sri", "pw");
    sambung();
    sapa();
    // Drops the line about reaching the login server, so the comparison below covers just the
    // results.
    logs.clear();
    hasil(1, "Wrong password");
    hasil(0, "Welcome");
    // Success without a text has nothing to show, so this result must add no line.
    hasil(0, "");
    kirim_server(QvProto::build_plain(0, bytes_of({2})));
    kirim_server(QvProto::build_plain(0, bytes_of({1})));
    c.poll();
    EXPECT_EQ(logs, (std::vector<std::string>{"login failed: Wrong password", "Welcome",
                                              "server requested a patch: wrong client version"}));
    // Login results go to the log line; akun_pesan carries the outcome of registrations and
    // password changes.
    EXPECT_TRUE(pesan.empty());
    EXPECT_EQ(c.phase(), Phase::LOGIN);  // connection left open
}

TEST_F(NetTest, ResultMessageIsCutAtTheFrameEnd) {
    c.connect_to_server("Sri", "pw");
    sambung();
    sapa();
    logs.clear();
    server_enc(2, bytes_of({1, 200, 'n', 'o'}), false);  // claims 200 bytes
    kirim_server(QvProto::build_plain(2, {}));            // no code at all: nothing
    c.poll();
    // The tail bytes (11, 22, 33) belong to the frame; nothing beyond it is read.
    EXPECT_EQ(logs, std::vector<std::string>{"login failed: no\x0B\x16!"});
}

TEST_F(NetTest, RedirectEntersTheMapServer) {
    c.connect_to_server("Rahmat", "rahasia");
    sambung();
    sapa();
    keluar();
    kirim_server(redirect_frame({4, 3, 2, 1}, 2001, ascii("KEY"), "Rahmat", bytes_of({9, 8, 7, 6})));
    c.poll();
    EXPECT_EQ(logs.back(), "entering map server 1.2.3.4:2001");
    EXPECT_EQ(c.phase(), Phase::MAP);
    ASSERT_EQ(streams.size(), 2u);
    EXPECT_EQ(s().host, "1.2.3.4");
    EXPECT_EQ(s().port, 2001);
    EXPECT_EQ(c.table(), QvProto::enc_table(std::string_view("Rahmat")));
    EXPECT_EQ(c.redirect().token, bytes_of({9, 8, 7, 6}));
    // The map login waits for the new stream, then goes out first.
    c.send_attack();
    sambung();
    auto v = keluar();
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].op, 16);
    // The map login hands back what the redirect brought: the key after a two-byte length, the
    // name after a one-byte length, then the token and a closing zero.
    Bytes login = bytes_of({0, 3, 'K', 'E', 'Y', 6});
    tambah(login, ascii("Rahmat"));
    tambah(login, bytes_of({9, 8, 7, 6, 0}));
    EXPECT_EQ(v[0].data, login);
    EXPECT_EQ(v[1].op, 19);
    EXPECT_TRUE(v[1].data.empty());
}

// A client already on a map can be sent on to another server. The size, the active chunk and the
// queue all belong to the old map, and keeping any of them would ask the new server for cells of
// the wrong map.
TEST_F(NetTest, RedirectInTheMapPhaseBuildsANewTableAndResetsTheMap) {
    ke_peta("Rahmat");
    map_info(1, 40, 40);
    posisi(3, 3);
    c.poll();
    EXPECT_EQ(c.map_w(), 40);
    EXPECT_TRUE(c.chunk_aktif().has_value());
    // Read in the clear although a table exists.
    kirim_server(redirect_frame({10, 0, 0, 127}, 2002, ascii("K2"), "Rahmat2", bytes_of({1, 1, 1, 1})));
    c.poll();
    EXPECT_EQ(logs.back(), "moving to map server 127.0.0.10:2002");
    EXPECT_EQ(c.table(), QvProto::enc_table(std::string_view("Rahmat2")));
    EXPECT_EQ(c.map_w(), 0);
    EXPECT_EQ(c.map_h(), 0);
    EXPECT_FALSE(c.asked());
    // The request was still unanswered when the redirect came, so it has to be dropped as well and
    // not just the waiting ones.
    EXPECT_FALSE(c.chunk_aktif().has_value());
    EXPECT_EQ(c.chunk_antre(), 0u);
    EXPECT_EQ(s().port, 2002);
}

#ifdef PELWYN_DEV
TEST_F(NetTest, DevelopmentBuildsTakeTheMapServerFromTheSettings) {
    // Has to be set before ke_peta(), because the redirect is handled in there.
    ASSERT_TRUE(mesin::settings().set("akun", "peta_server", "10.0.0.9"));
    ke_peta();
    // Settings are shared by the whole process, so the entry is removed before the checks and
    // can't redirect the tests that follow.
    mesin::settings().erase("akun", "peta_server");
    EXPECT_EQ(s().host, "10.0.0.9");
    EXPECT_EQ(s().port, 2001);
    // The setting replaces just the host that is dialled. The port still comes from the redirect,
    // and the log line shows the address the server sent.
    EXPECT_EQ(logs.back(), "entering map server 1.2.3.4:2001");
}
#endif

TEST_F(NetTest, TruncatedRedirectIsIgnored) {
    c.connect_to_server("Rahmat", "rahasia");
    sambung();
    sapa();
    Bytes f = redirect_frame({4, 3, 2, 1}, 2001, ascii("KEY"), "Rahmat", bytes_of({9, 8, 7, 6}));
    f.resize(f.size() - 2);
    // The length in the frame header is lowered to match the two bytes cut off the token.
    // Otherwise the frame would count as incomplete and wait for more bytes, and the check for a
    // short redirect would not be reached.
    f[2] -= 2;
    kirim_server(f);
    c.poll();
    EXPECT_EQ(c.phase(), Phase::LOGIN);
    EXPECT_EQ(streams.size(), 1u);
}

TEST_F(NetTest, FramesAfterARedirectInTheSameReadAreDropped) {
    c.connect_to_server("Rahmat", "rahasia");
    sambung();
    sapa();
    kirim_server(redirect_frame({4, 3, 2, 1}, 2001, ascii("KEY"), "Rahmat", bytes_of({9, 8, 7, 6})));
    // Queued before the same poll, so the client reads both frames at once. Acting on this
    // greeting would put a login request on the new connection.
    kirim_server(QvProto::build_plain(126, {}));  // from the old connection
    c.poll();
    sambung();
    auto v = keluar();
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].op, 16);
}

TEST_F(NetTest, ConnectionFailures) {
    // Fails before it ever connected: a line, no terputus.
    c.connect_to_server("Sri", "pw");
    // Set without ever passing through Connected, which is what makes this a failed attempt and
    // not a lost connection.
    s().status = TcpStream::Status::Error;
    c.poll();
    EXPECT_EQ(logs, std::vector<std::string>{"failed to connect to the server"});
    EXPECT_EQ(putus, 0);
    EXPECT_EQ(c.phase(), Phase::IDLE);
    EXPECT_FALSE(c.ada_stream());

    // Lost after connecting: terputus, no line; later frames wait in the outbox.
    logs.clear();
    c.connect_to_server("Sri", "pw");
    sambung();
    // The same stream had been Connected, so None now means the server went away.
    s().status = TcpStream::Status::None;
    c.poll();
    EXPECT_EQ(putus, 1);
    EXPECT_TRUE(logs.empty());
    EXPECT_EQ(c.phase(), Phase::IDLE);
    c.send_attack();
    EXPECT_EQ(c.outbox_size(), 1u);
    // With no stream left, polling again must not report the same loss twice.
    c.poll();
    EXPECT_EQ(putus, 1);

    // Cannot even start: the address in the line, the stream kept, nothing more.
    bisa_mulai_berikut = false;
    c.host = "10.9.8.7";
    c.port = 2100;
    c.connect_to_server("Sri", "pw");
    EXPECT_EQ(c.outbox_size(), 1u);  // only the version frame: the old outbox was dropped
    EXPECT_EQ(logs, std::vector<std::string>{"failed to connect to 10.9.8.7:2100"});
    // The stream that failed to start is kept with status None. Polling it must neither repeat the
    // line nor mistake it for a connection that was lost.
    c.poll();
    c.poll();
    EXPECT_EQ(logs.size(), 1u);
    EXPECT_EQ(putus, 1);
    EXPECT_TRUE(c.ada_stream());
}

// A disconnect the caller asked for is not a loss, so neither terputus nor a log line may follow,
// not even at the next poll. Frames still queued are dropped with the connection.
TEST_F(NetTest, PutuskanRaisesNothing) {
    c.connect_to_server("Sri", "pw");
    sambung();
    c.send_attack();
    c.putuskan();
    c.poll();
    EXPECT_EQ(putus, 0);
    EXPECT_TRUE(logs.empty());
    EXPECT_EQ(c.phase(), Phase::IDLE);
    EXPECT_EQ(c.outbox_size(), 0u);
}

TEST_F(NetTest, SequenceCounterAdvancesOnEncipheredFramesOnlyAndWraps) {
    c.connect_to_server("Sri", "pw");  // the plain version frame does not count
    sambung();
    keluar();
    EXPECT_EQ(c.seq(), 0);
    // The counter is raised before use and is one byte wide: the first frame carries 1, the 255th
    // carries 255 and the 256th wraps to 0.
    for (int i = 0; i < 256; ++i) c.send_attack();
    auto v = keluar();
    ASSERT_EQ(v.size(), 256u);
    EXPECT_EQ(v[0].seq, 1);
    EXPECT_EQ(v[254].seq, 255);
    EXPECT_EQ(v[255].seq, 0);
    c.connect_to_server("Sri", "pw");  // a new connection keeps the counter
    sambung();
    c.send_attack();
    // The version frame of the new connection is plain and takes no number, so the count goes on
    // from 0 to 1.
    EXPECT_EQ(keluar().back().seq, 1);
}

// A chunk covers at most 17 by 19 cells. A map 18 cells wide therefore needs a second chunk that
// is one cell wide, and the chunks of a row come before those of the next row. A map with no width
// or no height needs none.
TEST_F(NetTest, MapChunksAreRequestedOneAtATimeInRowOrder) {
    struct Case {
        int w, h;
        std::vector<std::vector<int>> chunks;
    } cases[] = {
        {17, 19, {{0, 0, 17, 19}}},
        {18, 19, {{0, 0, 17, 19}, {17, 0, 1, 19}}},
        {34, 38, {{0, 0, 17, 19}, {17, 0, 17, 19}, {0, 19, 17, 19}, {17, 19, 17, 19}}},
        {0, 19, {}},
        {20, 0, {}},
    };
    ke_peta();
    int entered = 0;
    c.entered_world.connect([&] { ++entered; });
    for (const Case& k : cases) {
        map_info(7, k.w, k.h);
        c.poll();
        EXPECT_TRUE(keluar().empty()) << "nothing before the first position";
        posisi(1, 1);
        c.poll();
        std::vector<std::vector<int>> got;
        // Plays the server: answers the request just seen, polls, and looks for the next one,
        // until a round brings no request.
        for (;;) {
            auto v = keluar();
            int any = 0;
            for (auto& f : v) {
                // Entering the world also sends a profile frame, which is not a chunk request.
                if (f.op != 5) continue;
                std::vector<int> ch = chunk_of(f);
                EXPECT_EQ(ch[4], 0);
                EXPECT_EQ(ch[5], 0);
                got.push_back({ch[0], ch[1], ch[2], ch[3]});
                // A full reply, three values per cell: 969 values for a chunk of 17 by 19.
                sel(ch[0], ch[1], ch[2], ch[3], 3 * ch[2] * ch[3]);
                ++any;
            }
            if (!any) break;
            EXPECT_EQ(any, 1) << "one request at a time";
            c.poll();
        }
        EXPECT_EQ(got, k.chunks) << k.w << " x " << k.h;
    }
    // One entry for each of the five maps, the two without cells included: entering doesn't depend
    // on having anything to download.
    EXPECT_EQ(entered, 5);
}

// 3855 * 3450 is 13,299,750 chunks. One of them is active and the rest are counted as waiting, so
// the count has to come out right without the test taking time or memory for millions of stored
// entries.
TEST_F(NetTest, AHugeAnnouncedMapQueuesItsChunksLazily) {
    ke_peta();
    // 65535 = 3855 columns of 17; 3450 rows of 19, the last one 4 cells high.
    map_info(1, 65535, 65535);
    posisi(0, 0);
    c.poll();
    EXPECT_EQ(c.chunk_aktif(), (protokol::Chunk{0, 0, 17, 19}));
    EXPECT_EQ(c.chunk_antre(), 3855u * 3450u - 1);
    map_info(2, 18, 65535);
    posisi(0, 0);
    c.poll();
    // A new map replaces the queue instead of adding to it: 18 cells need two columns, so 6900
    // chunks less the active one remain.
    EXPECT_EQ(c.chunk_antre(), 2u * 3450u - 1);
}

// Handlers of entered_world can rely on the map and the position being known, since both signals
// come first. The second position moves the player but doesn't enter again.
TEST_F(NetTest, FirstPositionEntersTheWorldWithTheEmptyProfile) {
    ke_peta();
    std::vector<std::string> order;
    c.map_info.connect([&](int id, const std::string& t, int w, int h) {
        order.push_back(mesin::strf("map_info %d %s %d %d", id, t.c_str(), w, h));
    });
    c.moved.connect([&](int x, int y) { order.push_back(mesin::strf("moved %d %d", x, y)); });
    c.entered_world.connect([&] { order.push_back("entered"); });
    map_info(300, 17, 19, "Kota");
    posisi(5, 6);
    posisi(5, 7);
    c.poll();
    EXPECT_EQ(order, (std::vector<std::string>{"map_info 300 Kota 17 19", "moved 5 6", "entered", "moved 5 7"}));
    auto v = keluar();
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].op, 79);
    EXPECT_EQ(v[0].data, bytes_of({0, 0, 0}));
    // The profile goes out before the first chunk request, although one poll causes both.
    EXPECT_EQ(v[1].op, 5);
}

TEST_F(NetTest, SkippingTheDownloadStillEntersTheWorld) {
    ke_peta();
    // The flag is set from inside the signal, so the client has to read it after the handlers have
    // run. That gives a handler the chance to decide once it knows which map is coming.
    c.map_info.connect([&](int, const std::string&, int, int) { c.lewati_unduh_peta = true; });
    int entered = 0;
    c.entered_world.connect([&] { ++entered; });
    c.paksa_muat_peta = true;
    map_info(1, 40, 40);
    c.poll();
    // The request to force a load holds for one map: the map info uses it up.
    EXPECT_FALSE(c.paksa_muat_peta);
    posisi(1, 1);
    c.poll();
    EXPECT_EQ(entered, 1);
    auto v = keluar();
    ASSERT_EQ(v.size(), 1u);
    // The profile is sent but no chunk request, although a map of 40 by 40 would need several.
    EXPECT_EQ(v[0].op, 79);
}

// The first chunk is asked for once and repeated three times. At the fourth timeout the client
// gives up on it and moves to the next, so a silent server can't hold up the rest of the map.
TEST_F(NetTest, UnansweredChunkIsRetriedThreeTimesThenAbandoned) {
    ke_peta();
    map_info(1, 18, 19);
    posisi(0, 0);
    testing::internal::CaptureStdout();
    c.poll();
    // Discards the first request, so sends holds just what the timeouts cause.
    keluar();
    std::vector<int> sends;
    for (int step = 0; step < 5; ++step) {
        // 2.4 s is just short of the limit and the further 0.2 s passes it, at 2.6 s. A repeat
        // restarts the wait, which is why the same two steps work in every round.
        mesin::Clock::advance(2.4);
        c.poll();
        EXPECT_TRUE(keluar().empty()) << "not before 2.5 s";
        mesin::Clock::advance(0.2);
        c.poll();
        for (auto& f : keluar()) sends.push_back(chunk_of(f)[0]);
    }
    std::string out = testing::internal::GetCapturedStdout();
    // Three re-sends of the first chunk, then the second chunk and its own retries.
    ASSERT_GE(sends.size(), 4u);
    // The fourth timeout brings the request for x = 17 instead of another one for x = 0.
    EXPECT_EQ(std::vector<int>(sends.begin(), sends.begin() + 4), (std::vector<int>{0, 0, 0, 17}));
    EXPECT_NE(out.find("[map] potongan 0,0 tidak dijawab, diminta ulang (1)\n"), std::string::npos);
    EXPECT_NE(out.find("[map] potongan 0,0 tidak dijawab, diminta ulang (3)\n"), std::string::npos);
    EXPECT_EQ(out.find("diminta ulang (4)"), std::string::npos);
    EXPECT_NE(out.find("[map] potongan 0,0 menyerah setelah 3 kali\n"), std::string::npos);
    EXPECT_EQ(c.chunk_aktif(), (protokol::Chunk{17, 0, 1, 19}));
}

TEST_F(NetTest, CellsMessages) {
    ke_peta();
    std::vector<std::string> seen;
    c.map_cells.connect([&](int x0, int y0, int w, int h, const std::vector<int32_t>& v) {
        seen.push_back(mesin::strf("%d,%d %dx%d n=%zu", x0, y0, w, h, v.size()));
    });
    map_info(1, 34, 19);
    posisi(0, 0);
    c.poll();
    keluar();
    testing::internal::CaptureStdout();
    // A reply outside the map still counts as the answer to the active request. It raises no
    // map_cells, but ignoring it altogether would leave the queue waiting for the timeout.
    sel(40, 0, 17, 19, 3);  // outside the map: ignored, the queue moves on
    c.poll();
    auto v = keluar();
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(chunk_of(v[0])[0], 17);
    sel(17, 0, 17, 19, 10);  // short: only the values it holds (the tail bytes count as data)
    c.poll();
    std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(seen.size(), 1u);
    // Ten values are 20 bytes, and the three tail bytes make 23. That is 11 whole values; the odd
    // byte left over is dropped.
    EXPECT_EQ(seen[0], "17,0 17x19 n=11");
    EXPECT_NE(out.find("[map] potongan peta selesai diminta (3 sel)\n"), std::string::npos);
    EXPECT_FALSE(c.chunk_aktif().has_value());
}

TEST_F(NetTest, ValidationWaitsForTheFirstPositionThenGoesEightPerFrame) {
    ke_peta();
    // Keeps the download out of this test, as its requests use the same op 5 and would be counted
    // among the validation requests.
    c.map_info.connect([&](int, const std::string&, int, int) { c.lewati_unduh_peta = true; });
    map_info(1, 170, 38);
    c.poll();
    std::vector<protokol::Validasi> list;
    // Covers the map of 170 by 38 with ten columns and two rows. The checksums 1000 to 1019 are
    // made up so that each request can be traced back to its place in the list.
    for (int i = 0; i < 20; ++i) list.push_back({(i % 10) * 17, (i / 10) * 19, 17, 19, 1000 + i});
    c.minta_validasi(list);
    c.poll();
    c.poll();
    // Two polls without a position must send nothing, even though the list is already waiting.
    EXPECT_TRUE(keluar().empty());
    posisi(0, 0);
    testing::internal::CaptureStdout();
    c.poll();  // the position arrives after this frame's validation step
    std::vector<size_t> per_frame;
    std::vector<int> crcs;
    for (int i = 0; i < 4; ++i) {
        c.poll();
        size_t n = 0;
        for (auto& f : keluar()) {
            if (f.op != 5) continue;
            ++n;
            crcs.push_back(chunk_of(f)[5]);
        }
        per_frame.push_back(n);
    }
    // An answer to a validation request means that the server's cells differ, so it is reported as
    // an update of that chunk.
    sel(17, 0, 17, 19, 3 * 17 * 19);  // the server differs for this one
    c.poll();
    std::string out = testing::internal::GetCapturedStdout();
    // Twenty requests at no more than eight per poll give 8, 8 and 4. The 0 shows that the list is
    // not started again.
    EXPECT_EQ(per_frame, (std::vector<size_t>{8, 8, 4, 0}));
    ASSERT_EQ(crcs.size(), 20u);
    EXPECT_EQ(crcs[0], 1000);
    EXPECT_EQ(crcs[19], 1019);
    EXPECT_NE(out.find("[peta] 20 potongan dicocokkan dengan server\n"), std::string::npos);
    EXPECT_NE(out.find("[peta] potongan 17,0 berbeda di server, diperbarui\n"), std::string::npos);
}

TEST_F(NetTest, WalkCounterAndBox) {
    ke_peta();
    // The box is x, y, width, height and a 16-bit checksum.
    const int box[5] = {10, 20, 17, 2, 0xBEEF};
    c.send_walk(1, 300, 4, 80);
    c.send_walk(2, 5, 6, 40, box);
    // Four values are not a full box, so the walk goes out as the plain form (50) without any of
    // them, not as a shortened 6.
    c.send_walk(2, 5, 6, 40, std::span<const int>(box, 4));
    auto v = keluar();
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0].op, 50);
    // Direction, counter, speed, then x and y high byte first: 300 is 1, 44.
    EXPECT_EQ(v[0].data, bytes_of({1, 1, 80, 1, 44, 0, 4}));
    EXPECT_EQ(v[1].op, 6);
    EXPECT_EQ(v[1].data, bytes_of({2, 2, 40, 0, 5, 0, 6, 0, 10, 0, 20, 17, 2, 0xBE, 0xEF}));
    EXPECT_EQ(v[2].op, 50);
    EXPECT_EQ(v[2].data.size(), 7u);
    // Three walks have used 1 to 3, so these 251 walks end at 254 and the one after the loop gets
    // 255.
    for (int i = 3; i < 254; ++i) c.send_walk(0, 0, 0);
    c.send_walk(0, 0, 0);
    v = keluar();
    EXPECT_EQ(v[v.size() - 2].data[1], 254);
    EXPECT_EQ(v.back().data[1], 255);
    c.send_walk(0, 0, 0);
    // After 255 the counter goes to 1 and skips 0, unlike the sequence number of the frame, which
    // does pass through 0.
    EXPECT_EQ(keluar().back().data[1], 1);
}

// Two ways to treat long text appear here. Speech, friend names and ignored names are cut to their
// limit and sent, while a whisper or a board post that is too long is refused whole, so that its
// writer doesn't lose the end unnoticed.
TEST_F(NetTest, TextLimits) {
    ke_peta();
    std::string s150(150, 'a');
    c.send_say(s150, 1);
    auto v = keluar();
    ASSERT_EQ(v.size(), 1u);
    Bytes say = bytes_of({1, 100});
    tambah(say, Bytes(100, 'a'));
    say.push_back(0);
    EXPECT_EQ(v[0].data, say);

    // Both fields are limited: 81 bytes are too many in the text and in the name, and 80 still
    // pass.
    EXPECT_FALSE(c.send_bisik("Sri", std::string(81, 'x')));
    EXPECT_FALSE(c.send_bisik(std::string(81, 'x'), "hi"));
    EXPECT_TRUE(c.send_bisik("!!", std::string(80, 'x')));
    v = keluar();
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].op, 25);
    EXPECT_EQ(v[0].data.size(), 1u + 2 + 1 + 80);

    std::vector<std::string> teman;
    // Twenty-five names, the first 30 bytes long, test both limits at once: 20 names are sent, and
    // each is cut to 16 bytes.
    for (int i = 0; i < 25; ++i) teman.push_back(i == 0 ? std::string(30, 'q') : mesin::strf("t%d", i));
    c.send_teman(teman);
    v = keluar();
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].op, 119);
    Bytes t = bytes_of({20, 16});
    tambah(t, Bytes(16, 'q'));
    for (int i = 1; i < 20; ++i) {
        std::string n = mesin::strf("t%d", i);
        t.push_back((uint8_t)n.size());
        tambah(t, ascii(n));
    }
    EXPECT_EQ(v[0].data, t);

    EXPECT_TRUE(c.send_papan_tulis(3, "Judul", std::string(4000, 'b')));
    EXPECT_FALSE(c.send_papan_tulis(3, "Judul", std::string(4001, 'b')));
    EXPECT_FALSE(c.send_papan_tulis(3, std::string(53, 'j'), "isi"));
    v = keluar();
    ASSERT_EQ(v.size(), 1u);
    // The length of the text takes two bytes, high byte first: 4000 is 15, 160. With the title of
    // five letters the head comes to 11 bytes.
    Bytes head = bytes_of({4, 0, 3, 5, 'J', 'u', 'd', 'u', 'l', 4000 >> 8, 4000 & 255});
    EXPECT_EQ(Bytes(v[0].data.begin(), v[0].data.begin() + 11), head);
    EXPECT_EQ(v[0].data.size(), 11u + 4000);

    c.send_abaikan(std::string(20, 'z'), true);
    c.send_abaikan("Ani", false);
    v = keluar();
    // The first byte tells adding (2) from removing (3), and the name is cut to 16 bytes.
    Bytes ab = bytes_of({2, 16});
    tambah(ab, Bytes(16, 'z'));
    EXPECT_EQ(v[0].data, ab);
    EXPECT_EQ(v[1].data, bytes_of({3, 3, 'A', 'n', 'i'}));
}

// Fixes the bytes of each command, since the server reads fields by position. A change in the
// order or width of a field shows up as the named case that fails.
TEST_F(NetTest, CommandLayouts) {
    ke_peta();
    struct Case {
        const char* name;
        std::function<void()> send;
        int op;
        Bytes data;
    };
    // Four different bytes, so an id written in the wrong byte order can't pass by chance.
    const uint32_t ID = 0x01020304;
    // One ingredient with an amount and one without. Slots go out one higher, so the payload is
    // the count 2, then 5 and 3 for the first and just 10 for the second.
    std::vector<protokol::Bahan> bahan{{4, true, 3}, {9, false, 0}};
    // Some values change on the way out: direction 7 is sent as 3, slot 4 in a trade as 5, and
    // 70000 coins as the four bytes 0, 1, 0x11, 0x70. The lambdas hold references to ID and bahan,
    // so both must outlive this list.
    std::vector<Case> cases = {
        {"hadap", [&] { c.send_hadap(7); }, 17, bytes_of({3})},
        {"attack", [&] { c.send_attack(); }, 19, {}},
        {"klik", [&] { c.send_klik(ID); }, 67, bytes_of({1, 1, 2, 3, 4})},
        {"pakai_barang", [&] { c.send_pakai_barang(5); }, 28, bytes_of({5})},
        {"makan", [&] { c.send_makan(5); }, 26, bytes_of({5})},
        {"pegang", [&] { c.send_pegang(5); }, 18, bytes_of({5})},
        {"lempar", [&] { c.send_lempar(5); }, 23, bytes_of({0, 5})},
        {"buang_barang", [&] { c.send_buang_barang(5, 1); }, 8, bytes_of({5, 1})},
        {"beri_barang", [&] { c.send_beri_barang(5, true); }, 41, bytes_of({5, 1})},
        {"beri_gold", [&] { c.send_beri_gold(70000); }, 42, bytes_of({0, 1, 0x11, 0x70})},
        {"drop_gold", [&] { c.send_drop_gold(1); }, 36, bytes_of({0, 0, 0, 1})},
        {"pindah_barang", [&] { c.send_pindah_barang(1, 2); }, 48, bytes_of({0, 1, 2})},
        {"pindah_sihir", [&] { c.send_pindah_sihir(1, 2); }, 48, bytes_of({1, 1, 2})},
        {"pungut_jenis", [&] { c.send_pungut_jenis(0); }, 7, bytes_of({0})},
        {"pungut", [&] { c.send_pungut(); }, 7, bytes_of({3})},
        {"pungut tile", [&] { c.send_pungut(false); }, 7, bytes_of({1})},
        {"tunggang", [&] { c.send_tunggang(); }, 27, bytes_of({0, 0, 1})},
        {"pengaturan", [&] { c.send_pengaturan(14); }, 27, bytes_of({0, 14, 0})},
        {"grup_terima", [&] { c.send_grup_terima(); }, 27, bytes_of({0, 2, 0})},
        {"emosi", [&] { c.send_emosi(9); }, 29, bytes_of({9})},
        {"profil_kosong", [&] { c.send_profil_kosong(); }, 79, bytes_of({0, 0, 0})},
        {"daftar_pemain", [&] { c.send_daftar_pemain(); }, 24, {}},
        {"minta_status", [&] { c.send_minta_status(); }, 45, bytes_of({0})},
        {"grup_minta", [&] { c.send_grup_minta(); }, 45, bytes_of({1})},
        {"grup_undang", [&] { c.send_grup_undang("S\xC3\xA9"); }, 46, bytes_of({3, 'S', 0xC3, 0xA9})},
        {"lepas", [&] { c.send_lepas(6); }, 31, bytes_of({6})},
        {"sihir", [&] { c.send_sihir(2); }, 15, bytes_of({2})},
        {"sihir target", [&] { c.send_sihir(2, ID, "jawab"); }, 15, bytes_of({2, 1, 2, 3, 4})},
        {"sihir answer", [&] { c.send_sihir(2, 0, "ya"); }, 15, bytes_of({2, 'y', 'a', 0})},
        {"buka", [&] { c.send_buka(); }, 32, {}},
        {"segarkan", [&] { c.send_segarkan(); }, 56, {}},
        {"tukar_mulai", [&] { c.send_tukar_mulai(ID); }, 74, bytes_of({0, 1, 2, 3, 4})},
        {"tukar_barang", [&] { c.send_tukar_barang(ID, 4); }, 74, bytes_of({1, 1, 2, 3, 4, 5})},
        {"tukar_jumlah", [&] { c.send_tukar_jumlah(ID, 4, 12); }, 74, bytes_of({2, 1, 2, 3, 4, 5, 12})},
        {"tukar_emas", [&] { c.send_tukar_emas(ID, 258); }, 74, bytes_of({3, 1, 2, 3, 4, 0, 0, 1, 2})},
        {"tukar_batal", [&] { c.send_tukar_batal(ID); }, 74, bytes_of({4, 1, 2, 3, 4})},
        {"tukar_setuju", [&] { c.send_tukar_setuju(ID); }, 74, bytes_of({5, 1, 2, 3, 4})},
        {"dialog", [&] { c.send_dialog(ID, 2); }, 58, bytes_of({1, 1, 2, 3, 4, 0, 0, 0, 2})},
        {"dialog_menu", [&] { c.send_dialog_menu(ID, 2, 7); }, 58, bytes_of({2, 1, 2, 3, 4, 0, 0, 0, 2, 0, 7})},
        {"menu", [&] { c.send_menu(ID, 300); }, 57, bytes_of({1, 1, 2, 3, 4, 1, 44})},
        {"batal_menu", [&] { c.send_batal_menu(ID); }, 57, bytes_of({0, 1, 2, 3, 4})},
        {"beli", [&] { c.send_beli(ID, "Apel"); }, 57, bytes_of({2, 1, 2, 3, 4, 0, 0, 4, 'A', 'p', 'e', 'l'})},
        {"jual", [&] { c.send_jual(ID, 8); }, 57, bytes_of({4, 1, 2, 3, 4, 0, 0, 8})},
        {"masukan", [&] { c.send_masukan(ID, "42", "Jml"); }, 57,
         bytes_of({3, 1, 2, 3, 4, 0, 0, 3, 'J', 'm', 'l', 2, '4', '2', 0})},
        {"papan_daftar", [&] { c.send_papan_daftar(); }, 59, bytes_of({1})},
        {"papan_isi", [&] { c.send_papan_isi(258); }, 59, bytes_of({2, 1, 2, 127})},
        {"papan_baca", [&] { c.send_papan_baca(1, 513); }, 59, bytes_of({3, 0, 1, 2, 1})},
        {"papan_hapus", [&] { c.send_papan_hapus(1, 2); }, 59, bytes_of({5, 0, 1, 0, 2})},
        {"kreasi", [&] { c.send_kreasi(bahan); }, 107, bytes_of({2, 5, 3, 10})},
    };
    testing::internal::CaptureStdout();
    for (const Case& k : cases) {
        k.send();
        auto v = keluar();
        // Stops at the first command that doesn't write exactly one frame, because v[0] below
        // would not exist for an empty list.
        ASSERT_EQ(v.size(), 1u) << k.name;
        EXPECT_EQ(v[0].op, k.op) << k.name;
        EXPECT_EQ(v[0].data, k.data) << k.name;
    }
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("[isian] kirim ke npc 16909060: '42'\n"), std::string::npos);
    EXPECT_EQ(c.klik_terakhir(), ID);
    EXPECT_TRUE(c.paksa_muat_peta);
}

// A number too large for its field must stop the whole command. Cut to one byte, 300 items in a
// trade would arrive as 44, and the player would agree to something other than what was typed.
TEST_F(NetTest, NumbersThatDoNotFitTheirFieldAreNotSent) {
    ke_peta();
    const uint32_t ID = 7;
    const auto bahan = [](int slot, int jumlah, size_t n = 1) {
        return std::vector<protokol::Bahan>(n, protokol::Bahan{slot, true, jumlah});
    };
    struct Case {
        const char* name;
        std::function<bool()> send;
        bool sent;
    };
    // The cases sit on both sides of each limit. Trade and crafting slots go out one higher, so
    // 254 still fits as 255 while 255 doesn't, and -2 stays negative as -1. Menu rows have two
    // bytes and reach 65535.
    const std::vector<Case> cases = {
        {"trade amount 255", [&] { return c.send_tukar_jumlah(ID, 3, 255); }, true},
        {"trade amount 256", [&] { return c.send_tukar_jumlah(ID, 3, 256); }, false},
        {"trade amount 300", [&] { return c.send_tukar_jumlah(ID, 3, 300); }, false},
        {"trade amount -1", [&] { return c.send_tukar_jumlah(ID, 3, -1); }, false},
        {"trade amount, slot 254", [&] { return c.send_tukar_jumlah(ID, 254, 1); }, true},
        {"trade amount, slot 255", [&] { return c.send_tukar_jumlah(ID, 255, 1); }, false},
        {"trade item, slot 255", [&] { return c.send_tukar_barang(ID, 255); }, false},
        {"trade item, slot -2", [&] { return c.send_tukar_barang(ID, -2); }, false},
        {"crafting amount 255", [&] { return c.send_kreasi(bahan(4, 255)); }, true},
        {"crafting amount 300", [&] { return c.send_kreasi(bahan(4, 300)); }, false},
        {"crafting slot 255", [&] { return c.send_kreasi(bahan(255, 1)); }, false},
        {"255 ingredients", [&] { return c.send_kreasi(bahan(1, 1, 255)); }, true},
        {"256 ingredients", [&] { return c.send_kreasi(bahan(1, 1, 256)); }, false},
        {"use slot 256", [&] { return c.send_pakai_barang(256); }, false},
        {"drop slot -1", [&] { return c.send_buang_barang(-1, 0); }, false},
        {"sell slot 300", [&] { return c.send_jual(ID, 300); }, false},
        {"emote 300", [&] { return c.send_emosi(300); }, false},
        {"dialog choice 256", [&] { return c.send_dialog(ID, 256); }, false},
        {"menu row 65535", [&] { return c.send_menu(ID, 65535); }, true},
        {"menu row 65536", [&] { return c.send_menu(ID, 65536); }, false},
        {"board 70000", [&] { return c.send_papan_isi(70000); }, false},
    };
    for (const Case& k : cases) {
        // Captured for each case on its own, so a message can't be credited to the wrong command.
        testing::internal::CaptureStdout();
        const bool sent = k.send();
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(sent, k.sent) << k.name;
        EXPECT_EQ(keluar().size(), k.sent ? 1u : 0u) << k.name;
        EXPECT_EQ(out.find("tidak muat") != std::string::npos, !k.sent) << k.name << ": " << out;
    }
    // A refused command takes no sequence number.
    c.send_tukar_jumlah(ID, 3, 300);
    c.send_attack();
    c.send_attack();
    auto v = keluar();
    ASSERT_EQ(v.size(), 2u);
    // The refused trade lies before both attacks, whose numbers must follow each other. Adding 256
    // before the remainder handles the wrap: from 255 to 0 gives (0 - 255 + 256) % 256 = 1.
    EXPECT_EQ((v[1].seq - v[0].seq + 256) % 256, 1);
    testing::internal::CaptureStdout();
    c.send_tukar_jumlah(ID, 3, 300);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[net] perintah 74 tidak dikirim: nilai 300 tidak muat dalam 1 byte\n");
}

// The look goes out only in the second step, after the server has accepted the name. It is
// therefore checked before connecting, so a bad value can't leave a registration half done.
TEST_F(NetTest, ARegistrationLookThatDoesNotFitSendsNothing) {
    struct Case {
        const char* name;
        protokol::Tampilan look;
        bool ok;
    };
    const auto look = [](std::optional<int> wajah, std::optional<int> rambut, std::optional<int> sex) {
        protokol::Tampilan t;
        t.wajah = wajah;
        t.rambut = rambut;
        t.sex = sex;
        return t;
    };
    const Case cases[] = {
        {"face 55 (255 on the wire)", look(55, 255, 1), true},
        {"face 56 (256 on the wire)", look(56, 0, 0), false},
        {"hair 256", look(0, 256, 0), false},
        {"sex -1", look(0, 0, -1), false},
    };
    for (const Case& k : cases) {
        // Counted before the call, because streams keeps the connections of earlier cases.
        const size_t n = streams.size();
        testing::internal::CaptureStdout();
        const bool ok = c.daftar("Baru", "pw", k.look);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(ok, k.ok) << k.name;
        EXPECT_EQ(streams.size(), n + (k.ok ? 1 : 0)) << k.name;  // refused: no connection at all
        EXPECT_EQ(out.find("[net] pendaftaran tidak dikirim") != std::string::npos, !k.ok) << k.name << ": " << out;
        // A refused look made no new stream, so there is nothing to connect or greet.
        if (!k.ok) continue;
        sambung();
        sapa();
        keluar();
        hasil(0, "");
        auto r = keluar();
        ASSERT_EQ(r.size(), 1u) << k.name;
        // The literal payload fits the single case that gets this far: face 55 plus 200, hair 255
        // and sex 1.
        EXPECT_EQ(r[0].data, bytes_of({0, 255, 255, 0, 0, 1, 0, 0, 0})) << k.name;
    }
}

// Clicks and dialog answers are keyed without the table even when one exists. Using the table for
// them would give the server bytes it can't read.
TEST_F(NetTest, StaticKeyedCommandsUseTheStaticKeyInTheMapPhase) {
    ke_peta();
    c.send_klik(5);
    c.send_dialog(5, 1);
    c.send_attack();
    // Reads the raw frames straight from the script, because keluar() would decipher and clear
    // them.
    for (const Bytes& f : s().keluar) {
        Bytes d = QvProto::xor_crypt(f, K.statis);
        bool statis = f[3] == 67 || f[3] == 58;
        if (statis) {
            // Offset 5 is the first payload byte, which is 1 in both commands, so it comes out
            // right if the static key was the one used.
            EXPECT_EQ(d[5], 1) << (int)f[3];
        }
    }
    auto v = keluar();
    EXPECT_EQ(v[0].data, bytes_of({1, 0, 0, 0, 5}));
}

// Covers the two failures that write a line, one that can't start and one that breaks while
// connecting, and looks at standard output as well as at the log signal.
TEST_F(NetTest, PasswordNeverInALogLine) {
    testing::internal::CaptureStdout();
    c.host = "10.1.1.1";
    bisa_mulai_berikut = false;
    c.connect_to_server("Sri", "RahasiaSekali");
    c.poll();
    bisa_mulai_berikut = true;
    c.connect_to_server("Sri", "RahasiaSekali");
    s().status = TcpStream::Status::Error;
    c.poll();
    std::string out = testing::internal::GetCapturedStdout();
    // Searches for the first part of the password, so a shortened form in a line would be found
    // too.
    for (const std::string& l : logs) EXPECT_EQ(l.find("Rahasia"), std::string::npos) << l;
    EXPECT_EQ(out.find("Rahasia"), std::string::npos);
}

TEST_F(NetTest, CrcPetaIsTheMapChecksum) {
    std::vector<int32_t> v{1, 0, 2, 3, 1, 0};
    // Compares the two functions with each other, on two cells of three values, so the client and
    // the engine can't drift apart unnoticed.
    EXPECT_EQ(QvClient::crc_peta(v), mesin::crc_peta(v));
}

// Each value is judged by itself: the one out of range falls back to its default and is named in
// the output, while the valid ones beside it still apply.
TEST(QvKunciTest, SettingsOverrideTheDefaultsAndBadValuesFallBack) {
    mesin::SettingsFile& st = mesin::settings();
    // Run before anything is set, so it also shows that settings without these entries give the
    // built-in values. Entries left by another test would break it.
    EXPECT_EQ(QvKunci::dari_pengaturan().statis, QvKunci::bawaan().statis);
    ASSERT_TRUE(st.set("protokol", "kunci_statis", "ABCDEFGHI"));
    // Above 255 and still accepted, because this number is wider than the one-byte k1_klien set
    // below.
    ASSERT_TRUE(st.set("protokol", "k2_server", 0x1234));
    ASSERT_TRUE(st.set("protokol", "k1_klien", 300));  // out of range
    testing::internal::CaptureStdout();
    QvKunci k = QvKunci::dari_pengaturan();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(std::string(k.statis.begin(), k.statis.end()), "ABCDEFGHI");
    EXPECT_EQ(k.k2_server, 0x1234);
    EXPECT_EQ(k.k1_klien, 0xAC);
    EXPECT_EQ(k.k2_klien, 0x2B69);
    EXPECT_NE(out.find("k1_klien"), std::string::npos);
    // The settings object is shared by the process. Left in place, these values would change the
    // keys for any later code that reads them from there.
    st.erase("protokol", "kunci_statis");
    st.erase("protokol", "k2_server");
    st.erase("protokol", "k1_klien");
}
