// The map handler and the world messages: objects, players, steps, state and
// looks, actions, effects, sounds, health; the redirect taken in the clear
// and the keep-alive answer, end to end through the cipher.
#include <gtest/gtest.h>

#include <memory>

#include "mesin/clock.h"
#include "peristiwa_uji.h"
#include "protokol/baca_pesan.h"

using protokol::Asal;
using protokol::Bytes;
using protokol::QvBaca;
using protokol::QvClient;
using protokol::QvKunci;
using protokol::QvProto;
using namespace uji;

namespace {

// Checks the world messages in two ways. Table rows give one plain frame to a new client and
// compare the event lines, where an empty list means that nothing may be raised. The fixture at
// the end instead drives a client through login and redirect over an in-memory stream, so frames
// pass through the cipher. There the order counts: the redirect sets the table with which later
// frames are built and read.
const QvKunci K = QvKunci::bawaan();

struct Kasus {
    const char* nama;
    Bytes frame;
    // The lines must match in number and order, so an extra event fails a row just as a missing
    // one does.
    Baris harap;
};

void jalankan(const std::vector<Kasus>& kasus) {
    for (const Kasus& k : kasus) {
        // Client and recorder are made anew per row, so no state or line carries over from the row
        // before.
        QvClient c{K};
        Perekam r(c);
        c.dispatch(k.frame);
        EXPECT_EQ(r.baris, k.harap) << k.nama;
    }
}

// One object record: x, y, type byte, id, look word, colour, direction, one
// byte not used, then the effects.
Bytes objek(int x, int y, int tipe, uint32_t id, int kata, std::vector<std::pair<int, int>> efek = {}) {
    // A record takes 15 bytes plus 4 per effect pair.
    Bytes d;
    u16be(d, x);
    u16be(d, y);
    d.push_back((uint8_t)tipe);
    u32(d, id);
    u16be(d, kata);
    // The count of effects always matches the list passed in. A test that wants a cut list has to
    // shorten the finished data.
    tambah(d, b({7, 2, 0, (int)efek.size()}));
    for (auto [n, s] : efek) {
        u16be(d, n);
        u16be(d, s);
    }
    return d;
}

// The data of a player record (offsets 5 to 56) with its name.
Bytes data_pemain(std::string_view nama, int helm_ada = 1) {
    // The fixed part is 52 bytes, so the name's length byte sits at index 52, offset 57. Other
    // tests rely on these indexes: state at 11 and the shoes' colour at 50.
    Bytes d;
    u16be(d, 12);                                   // x
    u16be(d, 34);                                   // y
    d.push_back(3);                               // dir
    u32(d, 0x01020304);                           // id
    tambah(d, b({0, 0, 2}));                      // not used, state
    u16be(d, 600);                                  // disguise
    tambah(d, b({80, 0, 203, 9, 4, 5, 6}));       // speed, not used, face, hair, colours, skin
    u16be(d, 1001);                                 // armor
    d.push_back(11);
    u16be(d, 1002);                                 // senjata
    d.push_back(12);
    u16be(d, 65535);                                // perisai
    d.push_back(13);
    // The helm is one byte and depends on the flag before it, whereas the other worn items are
    // two-byte numbers without a flag.
    tambah(d, b({helm_ada, 77, 14}));             // helm flag, helm, colour
    u16be(d, 1003);                                 // jenggot
    d.push_back(15);
    u16be(d, 1004);                                 // mahkota
    d.push_back(16);
    tambah(d, b({0, 0, 0}));
    u16be(d, 1005);                                 // jubah
    d.push_back(17);
    tambah(d, b({0, 0, 0}));
    u16be(d, 1006);                                 // sepatu
    tambah(d, b({18, 0}));
    teks8(d, nama);
    return d;
}

}  // namespace

TEST(PesanDunia, ObjectsStopAtTheFirstRecordThatDoesNotFit) {
    // Four records announced, three whole ones present (the first with two
    // effects), then the start of a fourth.
    Bytes d;
    u16be(d, 4);
    tambah(d, objek(5, 6, 3, 102, 0x8000 + 5, {{31, 10}, {32, 65535}}));
    tambah(d, objek(1, 2, 0, 100, 0xC000 + 5));
    tambah(d, objek(3, 4, 12, 101, 0x8000 + 5));
    // Seven bytes, where even a record without effects needs 15. The frame is sent without a tail
    // so that nothing else can fill the gap.
    tambah(d, b({0, 9, 0, 9, 0, 0, 0}));
    QvClient c{K};
    Perekam r(c);
    c.dispatch(bingkai(7, d, {}));
    EXPECT_EQ(r.baris, (Baris{"entity_seen mob 102", "entity_seen item 100", "entity_seen npc 101"}));
    ASSERT_EQ(r.entitas.size(), 3u);
    EXPECT_EQ(r.entitas[0].x, 5);
    EXPECT_EQ(r.entitas[0].y, 6);
    EXPECT_EQ(r.entitas[0].color, 7);
    EXPECT_EQ(r.entitas[0].dir, 2);
    // The second number of a pair stays 65535 here; only the separate effect message turns such a
    // value into -1.
    EXPECT_EQ(r.entitas[0].efek, (std::vector<protokol::EfekEntitas>{{31, 10}, {32, 65535}}));
    EXPECT_TRUE(r.entitas[1].efek.empty());  // nothing left over from the record before
}

TEST(PesanDunia, LookWordGivesKindAndLook) {
    // The top two bits of the word pick the kind and are removed from the look, so 0xC005, 0x8005
    // and 5 all give look 5. 0xC000 means an item whatever the type byte says. With 0x8000, type
    // 12 is an npc and type 3 a mob. Without either bit, even type 12 is a mob.
    struct {
        int kata, tipe;
        const char* kind;
    } kasus[] = {{0xC000 + 5, 12, "item"}, {0x8000 + 5, 12, "npc"}, {0x8000 + 5, 3, "mob"}, {5, 12, "mob"}};
    for (auto& k : kasus) {
        Bytes d;
        u16be(d, 1);
        tambah(d, objek(0, 0, k.tipe, 1, k.kata));
        QvClient c{K};
        Perekam r(c);
        c.dispatch(bingkai(7, d));
        ASSERT_EQ(r.entitas.size(), 1u) << k.kata;
        EXPECT_EQ(r.entitas[0].kind, k.kind) << k.kata;
        EXPECT_EQ(r.entitas[0].look, 5) << k.kata;
    }
}

TEST(PesanDunia, ObjectEffectPairThatDoesNotFitEndsTheList) {
    Bytes d;
    u16be(d, 1);
    tambah(d, objek(0, 0, 0, 9, 1, {{40, 3}, {41, 4}}));
    // Two pairs take 8 bytes and 5 remain: the pair 40, 3 and one byte of the next. The object is
    // still raised with the pair that fits, while an object whose fixed part is cut is not.
    d.resize(d.size() - 3);  // the second pair is cut
    QvClient c{K};
    Perekam r(c);
    c.dispatch(bingkai(7, d, {}));
    ASSERT_EQ(r.entitas.size(), 1u);
    EXPECT_EQ(r.entitas[0].efek, (std::vector<protokol::EfekEntitas>{{40, 3}}));
}

TEST(PesanDunia, PlayerRecord) {
    QvClient c{K};
    Perekam r(c);
    // The worn items are numbered 1001 to 1006 and the colours 11 to 18, so a field read from its
    // neighbour's place shows up as a wrong number.
    c.dispatch(bingkai(51, data_pemain("Sri")));
    ASSERT_EQ(r.entitas.size(), 1u);
    const protokol::InfoEntitas& e = r.entitas[0];
    EXPECT_EQ(e.kind, "player");
    EXPECT_EQ(e.id, 0x01020304u);
    EXPECT_EQ(e.x, 12);
    EXPECT_EQ(e.y, 34);
    EXPECT_EQ(e.dir, 3);
    EXPECT_EQ(e.state, 2);
    EXPECT_EQ(e.disguise, 600);
    EXPECT_EQ(e.speed, 80);
    EXPECT_EQ(e.face, 3);  // 203 on the wire
    EXPECT_EQ(e.hair, 9);
    EXPECT_EQ(e.hair_color, 4);
    EXPECT_EQ(e.face_color, 5);
    EXPECT_EQ(e.skin, 6);
    EXPECT_EQ(e.armor, 1001);
    EXPECT_EQ(e.armor_color, 11);
    EXPECT_EQ(e.senjata, 1002);
    EXPECT_EQ(e.senjata_warna, 12);
    EXPECT_EQ(e.perisai, 65535);
    EXPECT_EQ(e.perisai_warna, 13);
    EXPECT_EQ(e.helm, 77);
    EXPECT_EQ(e.helm_warna, 14);
    EXPECT_EQ(e.jenggot, 1003);
    EXPECT_EQ(e.jenggot_warna, 15);
    EXPECT_EQ(e.mahkota, 1004);
    EXPECT_EQ(e.mahkota_warna, 16);
    EXPECT_EQ(e.jubah, 1005);
    EXPECT_EQ(e.jubah_warna, 17);
    EXPECT_EQ(e.sepatu, 1006);
    EXPECT_EQ(e.sepatu_warna, 18);
    EXPECT_EQ(e.name, "Sri");
}

TEST(PesanDunia, PlayerNameAndShortFrames) {
    // The bytes up to the shoes' colour are required, the name is not. Cutting to 52 data bytes
    // removes only the name's length and gives an empty name. Cutting to 50 removes the shoes'
    // colour at index 50, and no event may come.
    struct {
        const char* nama;
        Bytes frame;
        std::optional<std::string> harap;  // none: no event
    } kasus[] = {
        // The name's length says 10, the frame holds 4 of its bytes.
        {"name cut at the end", [] { Bytes d = data_pemain("Rahmatulla"); d.resize(d.size() - 6); return bingkai(51, d, {}); }(),
         "Rahm"},
        {"ends before the name", [] { Bytes d = data_pemain(""); d.resize(52); return bingkai(51, d, {}); }(), ""},
        {"ends before the shoes' colour", [] { Bytes d = data_pemain(""); d.resize(50); return bingkai(51, d, {}); }(),
         std::nullopt},
    };
    for (auto& k : kasus) {
        QvClient c{K};
        Perekam r(c);
        c.dispatch(k.frame);
        // An unset expectation means no event at all, which differs from an event with an empty
        // name.
        if (!k.harap) {
            EXPECT_TRUE(r.entitas.empty()) << k.nama;
            continue;
        }
        ASSERT_EQ(r.entitas.size(), 1u) << k.nama;
        EXPECT_EQ(r.entitas[0].name, *k.harap) << k.nama;
    }
    // A helmet flag other than 1: nothing worn.
    std::optional<protokol::InfoEntitas> e = protokol::baca_pemain(QvBaca(bingkai(51, data_pemain("x", 0))));
    ASSERT_TRUE(e);
    // The frame carries helm 77, but with the flag at 0 that number must not get through.
    EXPECT_EQ(e->helm, 65535);
}

TEST(PesanDunia, StateAndLooks) {
    // The looks follow the player record's layout shifted by five bytes.
    Bytes pemain = data_pemain("");
    // 4 bytes of id, 2 zeros and 40 copied bytes make 46, so a complete frame has 51 bytes. State
    // moves from offset 16 in the player record to offset 11 here.
    Bytes d;
    u32(d, 77);  // id at 5
    tambah(d, b({0, 0}));
    d.insert(d.end(), pemain.begin() + 11, pemain.begin() + 51);  // state .. shoes' colour
    // Works on a copy, so one case's state does not reach the next. Index 6 is the state byte, and
    // total then cuts or lengthens the frame.
    auto dengan_state = [&](int state, size_t total) {
        Bytes x = d;
        x[6] = (uint8_t)state;
        return bingkai_n(29, x, total);
    };
    // The state event needs id, state, disguise and speed, which end at offset 14, hence at least
    // 15 bytes. The looks need the shoes' colour at offset 50, hence 51. State 4 suppresses the
    // looks even in a frame of 60 bytes.
    jalankan({
        {"state 4 raises only keadaan", dengan_state(4, 60), {"keadaan 77 4 600 80"}},
        {"state 2 with 51 bytes", dengan_state(2, 51), {"keadaan 77 2 600 80", "penampilan 77"}},
        {"50 bytes: no looks", dengan_state(2, 50), {"keadaan 77 2 600 80"}},
        {"14 bytes: nothing", dengan_state(2, 14), {}},
        {"15 bytes", dengan_state(2, 15), {"keadaan 77 2 600 80"}},
    });
    QvClient c{K};
    Perekam r(c);
    c.dispatch(dengan_state(2, 51));
    ASSERT_EQ(r.rupa.size(), 1u);
    std::optional<protokol::InfoEntitas> e = protokol::baca_pemain(QvBaca(bingkai(51, pemain)));
    ASSERT_TRUE(e);
    // Only the shared looks are compared; position, id and name exist in the player record alone.
    // Equal results show that both messages decode the same 40 bytes alike.
    EXPECT_EQ(static_cast<const protokol::RupaPemain&>(r.rupa[0]), static_cast<const protokol::RupaPemain&>(*e));
}

TEST(PesanDunia, StepsTurnsRemovalActionsHealth) {
    // Numbers are big-endian: 0, 0, 1, 2 is id 258, and 1, 44 is 300. The health amount is signed,
    // so 255, 255, 255, 251 is -5, a healing. Opcodes 14 and 95 raise the same removal. A frame of
    // three bytes ends before the opcode at index 3 and is ignored.
    jalankan({
        {"entity step", bingkai(12, b({0, 0, 1, 2, 0, 3, 0, 4, 1})), {"entity_moved 258 3 4 1"}},
        {"entity step cut", bingkai_n(12, b({0, 0, 1, 2, 0, 3, 0, 4, 1}), 13), {}},
        {"turned", bingkai(17, b({0, 0, 0, 5, 2})), {"entity_turned 5 2"}},
        {"removed 14", bingkai(14, b({0, 0, 0, 6})), {"entity_gone 6"}},
        {"removed 95", bingkai(95, b({0, 0, 0, 7})), {"entity_gone 7"}},
        {"removed, id cut", bingkai_n(95, b({0, 0, 0, 7}), 8), {}},
        {"own step", bingkai(38, b({2, 0, 10, 0, 11})), {"self_walked 2 10 11"}},
        {"action", bingkai(26, b({0, 0, 0, 8, 2, 0, 1, 44})), {"aksi 8 2 300"}},
        {"health, a critical hit", bingkai(19, b({0, 0, 0, 9, 1, 40, 0, 0, 1, 0})), {"mob_health 9 40 256 1"}},
        {"health, healing", bingkai(19, b({0, 0, 0, 9, 0, 90, 255, 255, 255, 251})), {"mob_health 9 90 -5 0"}},
        {"unknown opcode", bingkai(200, b({1, 2, 3, 4, 5, 6})), {}},
        {"no opcode", b({170, 0, 0}), {}},
    });
}

TEST(PesanDunia, EffectsAndSounds) {
    // Entity id 0 selects the tile form, which needs 17 bytes. For sounds the first byte tells
    // sound (0) from music (1). The byte at offset 9 is the volume, and a frame that ends before
    // it gets 100, which is why those rows fix the exact length.
    jalankan({
        {"effect on an entity", bingkai(41, b({0, 0, 0, 3, 0, 50, 0, 20})), {"efek 3 50 20"}},
        {"seconds 65535 are -1", bingkai(41, b({0, 0, 0, 3, 0, 50, 255, 255})), {"efek 3 50 -1"}},
        {"tile effect", bingkai_n(41, b({0, 0, 0, 0, 0, 51, 0, 9, 0, 4, 0, 5}), 17), {"efek_petak 51 9 4 5"}},
        {"tile effect of 16 bytes", bingkai_n(41, b({0, 0, 0, 0, 0, 51, 0, 9, 0, 4, 0, 5}), 16), {}},
        {"sound without volume", bingkai_n(25, b({0, 0, 0, 12}), 9), {"suara 12 100"}},
        {"sound with volume", bingkai_n(25, b({0, 0, 0, 12, 40}), 10), {"suara 12 40"}},
        {"music", bingkai(25, b({1, 0, 0, 3})), {"musik 3"}},
        {"sound of 8 bytes", bingkai_n(25, b({0, 0, 0}), 8), {}},
    });
}

// --- end to end: the map phase over a scripted stream ------------------------

namespace {

// Shared by a test and the stream that the client owns: the test sets the status and the incoming
// bytes, and the stream adds what the client writes. It stays readable after the client has
// dropped the stream.
struct Skrip {
    mesin::TcpStream::Status status = mesin::TcpStream::Status::Connecting;
    Bytes masuk;
    std::vector<Bytes> keluar;
};

class StreamSkrip : public mesin::TcpStream {
public:
    explicit StreamSkrip(std::shared_ptr<Skrip> s) : _s(std::move(s)) {}
    // Reports success but leaves the status at Connecting, so the connection is complete only once
    // the test says so through sambung.
    bool connect_to(std::string_view, int) override { return true; }
    Status poll() override { return _s->status; }
    Status status() const override { return _s->status; }
    bool write(std::span<const uint8_t> f) override {
        // One entry per write call, so the size of the list is also the number of writes.
        _s->keluar.emplace_back(f.begin(), f.end());
        return true;
    }
    size_t read_available(std::vector<uint8_t>& out) override {
        out.insert(out.end(), _s->masuk.begin(), _s->masuk.end());
        size_t n = _s->masuk.size();
        // Without this the same bytes would be delivered again at the next poll.
        _s->masuk.clear();
        return n;
    }
    void close() override { _s->status = Status::None; }

private:
    std::shared_ptr<Skrip> _s;
};

class PetaTest : public testing::Test {
protected:
    void SetUp() override {
        // 5,000,000 on the manual clock is the 5000 ms that the keep-alive answers must contain.
        mesin::Clock::set_manual(true, 5'000'000);
        // Must be set before connecting. Each new connection adds a script, so streams.back() is
        // the current server: the first one at login, the second after the redirect.
        c.set_stream_factory([this] {
            streams.push_back(std::make_shared<Skrip>());
            return std::make_unique<StreamSkrip>(streams.back());
        });
        c.connect_to_server("Rahmat", "pw");
        sambung();
        tambah(s().masuk, QvProto::build_plain(126, {}));
        c.poll();
        tambah(s().masuk, redirect("Rahmat"));
        c.poll();
        // The redirect made s() refer to a new script that is still connecting, so it has to be
        // connected as well.
        sambung();
        // Drops what the client sent on arrival, so that a test counts only the frames it causes
        // itself.
        s().keluar.clear();
    }
    // The clock is shared by the whole test program; leaving it manual would stop time for the
    // tests that run later.
    void TearDown() override { mesin::Clock::set_manual(false); }

    Skrip& s() { return *streams.back(); }
    void sambung() {
        s().status = mesin::TcpStream::Status::Connected;
        c.poll();
    }
    static Bytes redirect(std::string_view nama) {
        Bytes d = b({1, 0, 0, 127, 7, 209, 0, 0, 1, 75});
        teks8(d, nama);
        tambah(d, b({1, 2, 3, 4}));
        return QvProto::build_plain(3, d);
    }
    void server(int op, const Bytes& data) {
        // Uses the client's table at the moment of the call, so it belongs after the redirect has
        // set that table. The frame is only queued; poll makes the client read it.
        tambah(s().masuk, QvProto::build_dari(Asal::SERVER, op, 0, data, c.table(), K, {5, 6, 7}));
    }

    QvClient c{K};
    // Destroyed before the client, which is declared above it. The client's stream holds its own
    // shared pointer, so its script outlives this list.
    std::vector<std::shared_ptr<Skrip>> streams;
};

}  // namespace

TEST_F(PetaTest, KeepAliveIsAnsweredAtOnceWithTheClock) {
    server(104, b({1, 2, 3, 4, 5, 6, 7, 8}));
    c.poll();
    ASSERT_EQ(s().keluar.size(), 1u);
    const Bytes& f = s().keluar[0];
    // The opcode can be read from the raw frame, since it is not enciphered.
    EXPECT_EQ(f[3], 117);
    Bytes d = QvProto::decrypt_dari(Asal::KLIEN, f, c.table(), K);
    // 5000 ms since start, big-endian.
    EXPECT_EQ(Bytes(d.begin() + 5, d.end() - 3), b({1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 0, 0, 0x13, 0x88}));
    // Enciphered with the table: the static key does not open it.
    EXPECT_NE(QvProto::decrypt_dari(Asal::KLIEN, f, {}, K), d);
}

TEST_F(PetaTest, KeepAliveLeavesOutWhatTheFrameLacks) {
    // Two data bytes and the tail: offsets 5 to 9 only.
    server(104, b({1, 2}));
    c.poll();
    ASSERT_EQ(s().keluar.size(), 1u);
    Bytes d = QvProto::decrypt_dari(Asal::KLIEN, s().keluar[0], c.table(), K);
    // The answer repeats offsets 5 to 12, then offsets 5 to 8, then adds the clock. Here offsets
    // 10 to 12 do not exist, so the first part shrinks to five bytes, the tail 5, 6, 7 included,
    // with no padding.
    EXPECT_EQ(Bytes(d.begin() + 5, d.end() - 3), b({1, 2, 5, 6, 7, 1, 2, 5, 6, 0, 0, 0x13, 0x88}));
}

TEST_F(PetaTest, FramesAreDecipheredWithTheTableAndDispatched) {
    Perekam r(c);
    server(17, b({0, 0, 0, 5, 2}));
    server(41, b({0, 0, 0, 3, 0, 50, 255, 255}));
    // Both frames arrive in one read, and a single poll must handle them in order.
    c.poll();
    EXPECT_EQ(r.baris, (Baris{"entity_turned 5 2", "efek 3 50 -1"}));
}

TEST_F(PetaTest, RedirectInTheMapPhaseIsNeverDeciphered) {
    // Deciphering the plain redirect would turn its bytes into garbage; read
    // in the clear it names the new server and its character.
    tambah(s().masuk, redirect("Sri"));
    c.poll();
    // Two streams come from SetUp; the third shows that this redirect opened a new connection.
    EXPECT_EQ(streams.size(), 3u);
    EXPECT_EQ(c.redirect().name, b({'S', 'r', 'i'}));
    // The table follows the new character's name at once; frames for the next server would not
    // decipher with the old one.
    EXPECT_EQ(c.table(), QvProto::enc_table(std::string_view("Sri")));
}
