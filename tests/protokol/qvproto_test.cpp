/*
 * Checks the QvProto wire format, cipher, keys, stream splitter and field reader against
 * hand-worked bytes and against each other. A built frame is 170, a two-byte length with the high
 * byte first, an opcode, a sequence byte, the data and a three-byte tail; a plain frame leaves out
 * the sequence and the tail. Encryption is an XOR over the data alone, so applying it again with
 * the same key decrypts. That key is either the static one in K or one drawn from a name's table
 * by the tail and the direction. Passing a fixed tail keeps the encrypted bytes repeatable.
 */
#include "protokol/qvproto.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "mesin/digest.h"

using protokol::Asal;
using protokol::Bytes;
using protokol::QvBaca;
using protokol::QvKunci;
using protokol::QvProto;

namespace {

const QvKunci K = QvKunci::bawaan();
// The nine characters of the static key that K carries, written out so that the cipher test has
// its own expectation. A change of the default key has to be made here as well.
const std::string STATIS = "Pw9Lk3Qv7";

// Takes ints so that one list can mix numbers and character literals. Each value is cut to its low
// eight bits, so 256 would become 0.
Bytes bytes_of(std::initializer_list<int> v) {
    Bytes b;
    for (int x : v) b.push_back((uint8_t)x);
    return b;
}

// A real table for tests in which the name does not matter. An empty Bytes in its place means
// there is no table, and the builders then use the static key.
Bytes tabel() { return QvProto::enc_table(std::string_view("Rahmat")); }

}  // namespace

TEST(QvProtoFrame, CommandWithoutDataIsEightBytesAndCipherChangesNothing) {
    for (const Bytes& table : {Bytes{}, tabel()}) {
        // The length 5 counts what follows the length field: opcode, sequence and three tail
        // bytes. With no data there is nothing to encrypt, so both tables must give the same eight
        // bytes.
        Bytes f = QvProto::build_dari(Asal::KLIEN, 19, 7, {}, table, K, {9, 8, 7});
        EXPECT_EQ(f, bytes_of({170, 0, 5, 19, 7, 9, 8, 7}));
    }
    // No tail is given here, so only the size and the sequence byte are compared; 300 is cut to
    // 44.
    Bytes r = QvProto::build(24, 300, {}, {}, K);
    ASSERT_EQ(r.size(), 8u);
    EXPECT_EQ(r[4], 300 % 256);
}

// The length counts the opcode and the data only: 1 + 3 = 4 in the first case, 1 for a lone
// opcode.
TEST(QvProtoFrame, PlainFrameHasNoSequenceNorTail) {
    EXPECT_EQ(QvProto::build_plain(16, bytes_of({1, 2, 3})), bytes_of({170, 0, 4, 16, 1, 2, 3}));
    EXPECT_EQ(QvProto::build_plain(0, {}), bytes_of({170, 0, 1, 0}));
}

// Zero data bytes show the key stream itself: K[i % 9], XOR the block number
// unless it equals the sequence byte, XOR the sequence byte.
TEST(QvProtoCipher, BlockNumberAndSequenceByte) {
    struct Case {
        int seq;
        size_t index;
        int expect_xor;  // what the static key byte is XORed with
    } cases[] = {
        {0, 0, 0},          // block 0 equals sequence 0: the block step is skipped
        {0, 8, 0},
        {0, 9, 1},          // block 1 applies
        {0, 17, 1},
        {1, 0, 1},          // block 0 with sequence 1: only the sequence byte
        {1, 9, 1},          // block 1 equals sequence 1: skipped, then XOR 1
        {1, 18, 2 ^ 1},
        {3, 2295, 255 ^ 3}, // block 255
        {3, 2304, 0 ^ 3},   // block 256 wraps to 0
        {0, 2304, 0},       // wrapped block 0 equals sequence 0 again
        {0, 2313, 1},
    };
    // Long enough for the highest index in the cases: 2313 / 9 is block 257, which wraps to 1.
    Bytes zeros(2320, 0);
    for (const Case& c : cases) {
        Bytes f = QvProto::build_dari(Asal::KLIEN, 14, c.seq, zeros, {}, K, {0, 0, 0});
        ASSERT_EQ(f.size(), 5 + zeros.size() + 3);
        // Data starts at offset 5. For sequence 1 and index 18 the block is 2 and the key position
        // 0, so the byte is the first key character XOR 2 XOR 1.
        EXPECT_EQ(f[5 + c.index], (uint8_t)STATIS[c.index % 9] ^ c.expect_xor) << "seq " << c.seq << " index " << c.index;
    }
}

TEST(QvProtoCipher, TwiceRestoresTheFrameAndLeavesHeaderAndTail) {
    Bytes data;
    // The product passes 255 from i = 7 on (259 becomes 3), which gives forty different bytes,
    // including some above 127.
    for (int i = 0; i < 40; ++i) data.push_back((uint8_t)(i * 37));
    Bytes plain = QvProto::build_plain(0, {});  // just for the marker
    Bytes f = QvProto::build_dari(Asal::KLIEN, 50, 200, data, tabel(), K, {1, 2, 3});
    std::array<uint8_t, 9> key{1, 2, 3, 4, 5, 6, 7, 8, 9};
    Bytes once = QvProto::xor_crypt(f, key);
    // Without this check a cipher that did nothing would pass the round trip below.
    EXPECT_NE(once, f);
    // The first five bytes and the tail have to stay readable, because the receiver needs the
    // opcode, sequence and tail to choose and derive the key before it can decrypt.
    EXPECT_TRUE(std::equal(f.begin(), f.begin() + 5, once.begin()));
    EXPECT_TRUE(std::equal(f.end() - 3, f.end(), once.end() - 3));
    EXPECT_EQ(QvProto::xor_crypt(once, key), f);
    EXPECT_EQ(plain[0], 170);
}

TEST(QvProtoCipher, FrameShorterThanItsLengthIsNotReadPastItsEnd) {
    // The length field claims 200 bytes, but only four follow it.
    Bytes f = bytes_of({170, 0, 200, 5, 0, 1, 2});
    Bytes out = QvProto::xor_crypt(f, std::array<uint8_t, 9>{});
    EXPECT_EQ(out.size(), f.size());
    // Two bytes do not even hold a whole length field, so the input comes back unchanged.
    Bytes tiny = bytes_of({170, 0});
    EXPECT_EQ(QvProto::xor_crypt(tiny, std::array<uint8_t, 9>{}), tiny);
}

TEST(QvProtoTable, Is1056HexDigitsAndDependsOnlyOnTheName) {
    Bytes a = QvProto::enc_table(std::string_view("Sri Ayu"));
    // 1056 is 33 digests of 32 hex digits: the starting one and 32 appended ones.
    ASSERT_EQ(a.size(), 1056u);
    EXPECT_TRUE(std::all_of(a.begin(), a.end(), [](uint8_t c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }));
    EXPECT_EQ(a, QvProto::enc_table(std::string_view("Sri Ayu")));
    EXPECT_NE(a, QvProto::enc_table(std::string_view("Sri Ayo")));
    // md5(md5(name)), then each step appends the digest of everything so far.
    std::string s(a.begin(), a.end());
    EXPECT_EQ(s.substr(0, 32), mesin::md5_hex(mesin::md5_hex(std::string_view("Sri Ayu"))));
    EXPECT_EQ(s.substr(32, 32), mesin::md5_hex(std::string_view(s).substr(0, 32)));
    // The last digest covers the 1024 digits before it, which shows that each step hashes the
    // whole text so far and not just the previous digest.
    EXPECT_EQ(s.substr(1024, 32), mesin::md5_hex(std::string_view(s).substr(0, 1024)));
}

TEST(QvProtoKey, PerFrameKeyFromTheTail) {
    Bytes t = tabel();
    // A frame without data: 170, 0, 5, opcode, sequence, tail. The second tail
    // byte 0xAC gives k1 = 0, and k2 = (third * 256 + first) ^ 0x2B69 = 0; then
    // key[i] = table[3 i^2 mod 1024].
    Bytes f = bytes_of({170, 0, 5, 1, 0, 0x69, 0xAC, 0x2B});
    auto key = QvProto::dyn_key(f, t, true, K);
    // These are 3 * i * i for i = 0 to 8; the largest is 192, so the modulus does not come into
    // play.
    const int idx[9] = {0, 3, 12, 27, 48, 75, 108, 147, 192};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(key[i], t[idx[i]]) << i;
    // k1 squared before the loop: second tail byte 0xAC ^ 2 gives k1 = 4.
    f[6] = 0xAC ^ 2;
    key = QvProto::dyn_key(f, t, true, K);
    // Here k1 = 4 adds a linear term: i = 1 reads table position 7 and i = 8 reads (4 + 24) * 8 =
    // 224.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(key[i], t[((4 + 3 * i) * i) % 1024]) << i;
}

TEST(QvProtoKey, DependsOnlyOnTailDirectionAndTable) {
    Bytes t = tabel();
    Bytes a = QvProto::build_dari(Asal::KLIEN, 50, 1, bytes_of({1, 2, 3}), {}, K, {10, 20, 30});
    // Differs from the first frame in opcode, sequence and data length but has the same tail, so
    // the key must be equal even though the tail sits at another offset.
    Bytes b = QvProto::build_dari(Asal::KLIEN, 17, 99, bytes_of({9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9}), {}, K, {10, 20, 30});
    Bytes c = QvProto::build_dari(Asal::KLIEN, 50, 1, bytes_of({1, 2, 3}), {}, K, {10, 20, 31});
    EXPECT_EQ(QvProto::dyn_key(a, t, true, K), QvProto::dyn_key(b, t, true, K));
    EXPECT_NE(QvProto::dyn_key(a, t, true, K), QvProto::dyn_key(a, t, false, K));
    EXPECT_NE(QvProto::dyn_key(a, t, true, K), QvProto::dyn_key(c, t, true, K));
    EXPECT_NE(QvProto::dyn_key(a, t, true, K), QvProto::dyn_key(a, QvProto::enc_table(std::string_view("x")), true, K));
}

TEST(QvProtoKey, WhichKeyEachOpcodeUses) {
    Bytes t = tabel();
    // Twelve bytes reach past the nine-byte key into the second block.
    Bytes data = bytes_of({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    auto data_of = [](const Bytes& f) { return Bytes(f.begin() + 5, f.end() - 3); };
    // The choice depends on the sender as well as the opcode: 67 is static from the client but
    // uses the per-frame key from the server. Without a table the static key is used whatever the
    // opcode.
    struct Case {
        Asal asal;
        int op;
        bool with_table;
        bool expect_static;
    } cases[] = {
        {Asal::KLIEN, 50, true, false}, {Asal::KLIEN, 67, true, true}, {Asal::KLIEN, 58, true, true},
        {Asal::KLIEN, 50, false, true}, {Asal::SERVER, 4, true, false}, {Asal::SERVER, 10, true, true},
        {Asal::SERVER, 111, true, true}, {Asal::SERVER, 4, false, true}, {Asal::SERVER, 67, true, false},
    };
    for (const Case& c : cases) {
        Bytes table = c.with_table ? t : Bytes{};
        Bytes f = QvProto::build_dari(c.asal, c.op, 5, data, table, K, {4, 5, 6});
        // Decrypting with the static key gives the data back exactly when the frame was built with
        // it, so this comparison reveals which key was chosen.
        EXPECT_EQ(data_of(QvProto::xor_crypt(f, K.statis)) == data, c.expect_static) << "op " << c.op;
        // The receiving side always gets the data back.
        EXPECT_EQ(data_of(QvProto::decrypt_dari(c.asal, f, table, K)), data) << "op " << c.op;
    }
    Bytes s = QvProto::build_dari(Asal::SERVER, 21, 5, data, t, K, {4, 5, 6});
    EXPECT_EQ(QvProto::decrypt_server(s, t, K), QvProto::decrypt_dari(Asal::SERVER, s, t, K));
}

TEST(QvProtoSplit, CutsFramesFromTheStream) {
    Bytes a = QvProto::build_dari(Asal::SERVER, 4, 1, bytes_of({0, 3, 0, 4}), {}, K, {1, 2, 3});
    Bytes b = QvProto::build_plain(126, bytes_of({170, 170}));  // markers inside a frame are data
    auto cat = [](std::initializer_list<Bytes> parts) {
        Bytes r;
        for (const Bytes& p : parts) r.insert(r.end(), p.begin(), p.end());
        return r;
    };
    // A frame takes 3 + length bytes, so 170, 0, 0 is complete by itself. Bytes that cannot begin
    // a frame are dropped, while an unfinished frame is kept in rest from its marker on.
    struct Case {
        const char* what;
        Bytes buffer;
        std::vector<Bytes> frames;
        Bytes rest;
    } cases[] = {
        {"two frames in one read", cat({a, b}), {a, b}, {}},
        {"frame cut in the middle", cat({a, Bytes(b.begin(), b.begin() + 4)}), {a}, Bytes(b.begin(), b.begin() + 4)},
        {"only the marker and one length byte", bytes_of({170, 0}), {}, bytes_of({170, 0})},
        {"garbage before and between", cat({bytes_of({1, 2, 3}), a, bytes_of({9, 9}), b}), {a, b}, {}},
        {"no marker at all", bytes_of({1, 2, 3, 4, 5}), {}, {}},
        {"garbage after the last frame", cat({a, bytes_of({7, 7})}), {a}, {}},
        {"length 0 frame", bytes_of({170, 0, 0, 170, 0, 1, 9}), {bytes_of({170, 0, 0}), bytes_of({170, 0, 1, 9})}, {}},
    };
    for (const Case& c : cases) {
        auto h = QvProto::split_packets(c.buffer);
        EXPECT_EQ(h.packets, c.frames) << c.what;
        EXPECT_EQ(h.rest, c.rest) << c.what;
    }
    // The cut frame comes out whole after the next read.
    Bytes first = cat({a, Bytes(b.begin(), b.begin() + 4)});
    auto h1 = QvProto::split_packets(first);
    // The caller has to put rest in front of the next read. Here it holds the first four of b's
    // six bytes.
    Bytes next = h1.rest;
    next.insert(next.end(), b.begin() + 4, b.end());
    auto h2 = QvProto::split_packets(next);
    ASSERT_EQ(h2.packets.size(), 1u);
    EXPECT_EQ(h2.packets[0], b);
    EXPECT_TRUE(h2.rest.empty());
}

TEST(QvProtoText, WireBytesAndTexts) {
    EXPECT_EQ(QvProto::_key_bytes("Abc"), bytes_of({'A', 'b', 'c'}));
    EXPECT_EQ(QvProto::_key_bytes("\xC3\xA9"), bytes_of({0xE9}));         // é is byte 233
    EXPECT_EQ(QvProto::_key_bytes("\xE2\x82\xAC!"), bytes_of({'?', '!'}));  // € has no byte
    EXPECT_EQ(QvProto::_key_bytes("\xFF"), bytes_of({0xFF}));               // not UTF-8: kept
    EXPECT_EQ(QvProto::_teks(bytes_of({'h', 0xE9})), "h\xC3\xA9");
    // Each byte maps to the code point of the same number, so even 0x80 and 0xFF survive the way
    // to UTF-8 and back.
    EXPECT_EQ(QvProto::_key_bytes(QvProto::_teks(bytes_of({0x80, 0xFF, 0x41}))), bytes_of({0x80, 0xFF, 0x41}));
}

TEST(QvBacaTest, FieldsBeyondTheEndAreAbsent) {
    Bytes f = bytes_of({170, 0, 5, 1, 2, 0x12, 0x34, 3});
    // Offsets count from the marker, so the first data byte of a frame is at 5.
    QvBaca p(f);
    EXPECT_EQ(p.u16(5), 0x1234u);
    EXPECT_EQ(p.u16(7), std::nullopt);
    EXPECT_EQ(p.u8(7), 3u);
    EXPECT_EQ(p.u8(8), std::nullopt);
    // Needs offsets 5 to 8, but the last byte is at 7; a partly present number counts as absent.
    EXPECT_EQ(p.u32(5), std::nullopt);
    EXPECT_EQ(p.u32(4), 0x02123403u);
    // Adding a width to this offset would wrap round to a small number, so the bounds check must
    // not be fooled by that.
    EXPECT_EQ(p.u8(SIZE_MAX), std::nullopt);
    // Unlike the numbers, a text is cut at the end of the frame: two of the 200 bytes asked for
    // are left.
    EXPECT_EQ(p.teks(6, 200), "\x34\x03");
    EXPECT_EQ(p.teks(100, 5), "");
}
