/*
 * Builds, enciphers, deciphers and cuts the frames exchanged between client and server, and
 * converts texts to and from wire bytes. Building writes the header, the sequence byte, the data
 * and the tail in the clear, then chooses a key and enciphers the data in place; deciphering makes
 * the same choice and runs the same cipher again. That choice depends on the sender, the opcode
 * and whether a table is given, so both ends must agree on all three. Received bytes are first cut
 * into whole frames, then deciphered, and can then be read through the bounds-checked reader.
 */
#include "protokol/qvproto.h"

#include <random>

#include "mesin/digest.h"
#include "mesin/log.h"
#include "mesin/settings.h"

namespace protokol {

namespace {

constexpr uint8_t STATIC_KEY_BAWAAN[9] = {'P', 'w', '9', 'L', 'k', '3', 'Q', 'v', '7'};

// Each thread has its own generator, seeded on first use, so calls need no lock. It supplies the
// tail bytes of build().
uint8_t acak_byte() {
    thread_local std::mt19937 gen{std::random_device{}()};
    return (uint8_t)(gen() & 0xFF);
}

// Reads the big-endian length, so bytes 1 and 2 mean 258. A frame without a whole header counts as
// length 0, which callers must expect.
size_t panjang_field(std::span<const uint8_t> frame) {
    return frame.size() < 3 ? 0 : (size_t)frame[1] * 256 + frame[2];
}

// The marker, the 16-bit body length and the opcode; false (nothing written)
// when the body does not fit the length field.
bool mulai_bingkai(Bytes& f, int cmd, size_t body, size_t data) {
    if (body > 0xFFFF) {
        mesin::log_line(mesin::strf("[net] perintah %d terlalu panjang (%zu byte), tidak dikirim", cmd, data));
        return false;
    }
    f.reserve(3 + body);
    f.push_back(QvProto::MARKER);
    f.push_back((uint8_t)(body >> 8));
    f.push_back((uint8_t)(body & 0xFF));
    f.push_back((uint8_t)(cmd & 0xFF));
    return true;
}

}  // namespace

QvKunci QvKunci::bawaan() {
    QvKunci k;
    for (size_t i = 0; i < 9; ++i) k.statis[i] = STATIC_KEY_BAWAAN[i];
    k.k1_klien = 0xAC;
    k.k2_klien = 0x2B69;
    k.k1_server = 0xB3;
    k.k2_server = 0x16D8;
    return k;
}

QvKunci QvKunci::dari_pengaturan() {
    QvKunci k = bawaan();
    mesin::SettingsFile& s = mesin::settings();
    mesin::SettingsData data = s.load();
    auto sec = data.find("protokol");
    if (sec == data.end()) return k;
    auto tolak = [](const char* key) {
        std::string line = "[net] pengaturan protokol.";
        line += key;
        line += " tidak sah, memakai nilai bawaan";
        mesin::log_line(line);
    };
    auto it = sec->second.find("kunci_statis");
    if (it != sec->second.end()) {
        const std::string& t = it->second.as_text();
        // The key is taken as nine raw bytes. Any other length is refused as a whole, leaving the
        // default key untouched.
        if (it->second.is_text() && t.size() == 9) {
            for (size_t i = 0; i < 9; ++i) k.statis[i] = (uint8_t)t[i];
        } else {
            tolak("kunci_statis");
        }
    }
    // Reads one number into a field of either width. The range is tested before the narrowing
    // cast, so 300 for k1_klien is refused and logged instead of turning into 44. An absent key
    // keeps the default silently.
    auto angka = [&](const char* key, int64_t maks, auto& field) {
        auto f = sec->second.find(key);
        if (f == sec->second.end()) return;
        if (f->second.is_int() && f->second.as_int() >= 0 && f->second.as_int() <= maks) {
            field = (std::remove_reference_t<decltype(field)>)f->second.as_int();
        } else {
            tolak(key);
        }
    };
    angka("k1_klien", 0xFF, k.k1_klien);
    angka("k2_klien", 0xFFFF, k.k2_klien);
    angka("k1_server", 0xFF, k.k1_server);
    angka("k2_server", 0xFFFF, k.k2_server);
    return k;
}

// The two directions have separate sets: 10 is listed only here, 4 only for the client, while 2, 3
// and 98 are in both. A change made on one end alone makes the ends pick different keys.
bool QvProto::server_static(int op) {
    switch (op) {
    case 2: case 3: case 10: case 64: case 68: case 94: case 96: case 98: case 102: case 111:
        return true;
    default:
        return false;
    }
}

bool QvProto::client_static(int op) {
    switch (op) {
    case 2: case 3: case 4: case 11: case 21: case 38: case 58: case 66: case 67: case 75: case 80: case 87:
    case 98: case 113: case 115: case 123:
        return true;
    default:
        return false;
    }
}

void QvProto::xor_crypt_di_tempat(std::span<uint8_t> frame, std::span<const uint8_t, 9> key) {
    if (frame.size() < 5) return;
    // L counts the opcode, the sequence byte, the data and three tail bytes, so L is also the
    // index where the data ends. With 4 data bytes L is 9: the data sits at 5 to 8 and the tail at
    // 9 to 11 stays in the clear.
    size_t end = std::min(panjang_field(frame), frame.size());
    if (end <= 5) return;
    uint8_t s = frame[4];
    for (size_t i = 0; i < end - 5; ++i) {
        uint8_t g = (uint8_t)((i / 9) & 0xFF);
        uint8_t b = frame[5 + i] ^ key[i % 9];
        // Each byte is mixed with a key byte, its 9-byte block number and the sequence byte,
        // except that the block number is skipped when it equals the sequence byte. Byte 20 uses
        // key[2] and block 2; with sequence 7 it is XORed with key[2], 2 and 7, with sequence 2
        // only with key[2] and 2.
        if (g != s) b ^= g;
        frame[5 + i] = b ^ s;
    }
}

Bytes QvProto::xor_crypt(std::span<const uint8_t> frame, std::span<const uint8_t, 9> key) {
    Bytes out(frame.begin(), frame.end());
    xor_crypt_di_tempat(out, key);
    return out;
}

std::string QvProto::_md5_hex(std::span<const uint8_t> bytes) { return mesin::md5_hex(bytes); }

Bytes QvProto::enc_table(std::span<const uint8_t> name) {
    // Starts with 32 hex digits, and each of the 32 rounds appends the digest of everything so
    // far: 32 + 32 * 32 = 1056 bytes. A different name therefore changes the whole table.
    std::string t = mesin::md5_hex(mesin::md5_hex(name));
    t.reserve(1056);
    for (int i = 0; i < 32; ++i) t += mesin::md5_hex(std::string_view(t));
    return Bytes(t.begin(), t.end());
}

std::array<uint8_t, 9> QvProto::dyn_key(std::span<const uint8_t> frame, std::span<const uint8_t> table,
                                        bool from_client, const QvKunci& kunci) {
    std::array<uint8_t, 9> key{};
    size_t l = panjang_field(frame);
    if (frame.size() < 3 || frame.size() < l + 3 || table.size() < 1024) return key;
    // The middle tail byte gives k1; the last and the first, in that order, give the high and low
    // half of k2. The size test above keeps these three reads inside the frame.
    uint32_t k1 = frame[l + 1];
    uint32_t k2 = (uint32_t)frame[l + 2] * 256 + frame[l];
    k1 ^= from_client ? kunci.k1_klien : kunci.k1_server;
    k2 ^= from_client ? kunci.k2_klien : kunci.k2_server;
    k1 = k1 * k1;
    for (uint32_t i = 0; i < 9; ++i) {
        // k1 grows by 3 after each byte. With k1 = 4 and k2 = 10 at the start, the indexes are 10,
        // then 7 * 1 + 10 = 17, then 10 * 2 + 10 = 30.
        key[i] = table[(k1 * i + k2) % 1024];
        k1 += 3;
    }
    return key;
}

Bytes QvProto::build_dari(Asal asal, int cmd, int seq, std::span<const uint8_t> data, std::span<const uint8_t> table,
                          const QvKunci& kunci, std::array<uint8_t, 3> ekor) {
    Bytes f;
    if (!mulai_bingkai(f, cmd, 2 + data.size() + 3, data.size())) return {};
    f.push_back((uint8_t)(seq & 0xFF));
    f.insert(f.end(), data.begin(), data.end());
    // The tail must be in place before the key is chosen, because dyn_key reads it from the
    // finished frame.
    f.insert(f.end(), ekor.begin(), ekor.end());
    if (table.empty() || pakai_statis(asal, cmd & 0xFF)) {
        xor_crypt_di_tempat(f, kunci.statis);
    } else {
        std::array<uint8_t, 9> key = dyn_key(f, table, asal == Asal::KLIEN, kunci);
        xor_crypt_di_tempat(f, key);
    }
    return f;
}

Bytes QvProto::build(int cmd, int seq, std::span<const uint8_t> data, std::span<const uint8_t> table,
                     const QvKunci& kunci) {
    return build_dari(Asal::KLIEN, cmd, seq, data, table, kunci, {acak_byte(), acak_byte(), acak_byte()});
}

Bytes QvProto::build_plain(int cmd, std::span<const uint8_t> data) {
    Bytes f;
    if (!mulai_bingkai(f, cmd, 1 + data.size(), data.size())) return {};
    f.insert(f.end(), data.begin(), data.end());
    return f;
}

void QvProto::decrypt_di_tempat(Asal asal, std::span<uint8_t> frame, std::span<const uint8_t> table,
                                const QvKunci& kunci) {
    if (frame.size() < 4) return;
    // The opcode and the tail are never enciphered, so the key can be found from the frame as
    // received. This test must mirror the one in build_dari.
    if (table.empty() || pakai_statis(asal, frame[3])) {
        xor_crypt_di_tempat(frame, kunci.statis);
    } else {
        std::array<uint8_t, 9> key = dyn_key(frame, table, asal == Asal::KLIEN, kunci);
        xor_crypt_di_tempat(frame, key);
    }
}

Bytes QvProto::decrypt_dari(Asal asal, std::span<const uint8_t> frame, std::span<const uint8_t> table,
                            const QvKunci& kunci) {
    Bytes out(frame.begin(), frame.end());
    decrypt_di_tempat(asal, out, table, kunci);
    return out;
}

Bytes QvProto::decrypt_server(std::span<const uint8_t> frame, std::span<const uint8_t> table, const QvKunci& kunci) {
    return decrypt_dari(Asal::SERVER, frame, table, kunci);
}

QvProto::Potong QvProto::potong(std::span<const uint8_t> buf, size_t& pos, size_t& start, size_t& len) {
    while (pos < buf.size() && buf[pos] != MARKER) ++pos;
    start = pos;
    len = 0;
    if (pos >= buf.size()) return Potong::KOSONG;
    size_t left = buf.size() - pos;
    if (left < 3) return Potong::KURANG;
    // The length field leaves out the marker and itself, hence the 3: a length of 2 means a frame
    // of 5 bytes.
    size_t n = (size_t)buf[pos + 1] * 256 + buf[pos + 2] + 3;
    if (left < n) return Potong::KURANG;
    len = n;
    pos += n;
    return Potong::FRAME;
}

HasilPotong QvProto::split_packets(std::span<const uint8_t> buffer) {
    HasilPotong h;
    size_t pos = 0, start = 0, len = 0;
    for (;;) {
        Potong p = potong(buffer, pos, start, len);
        if (p == Potong::FRAME) {
            h.packets.emplace_back(buffer.begin() + (long)start, buffer.begin() + (long)(start + len));
            continue;
        }
        // A partial frame is handed back from its marker on, to be put in front of the next bytes
        // received. With no marker left, rest stays empty and the stray bytes are dropped.
        if (p == Potong::KURANG) h.rest.assign(buffer.begin() + (long)start, buffer.end());
        return h;
    }
}

Bytes QvProto::_key_bytes(std::string_view s) {
    Bytes out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        uint8_t c = (uint8_t)s[i];
        // The lead byte tells how many bytes the character takes; 0 marks a byte that cannot start
        // one.
        size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        bool ok = n > 0 && i + n <= s.size();
        uint32_t cp = 0;
        if (ok) {
            cp = n == 1 ? c : n == 2 ? (c & 0x1Fu) : n == 3 ? (c & 0x0Fu) : (c & 0x07u);
            for (size_t j = 1; j < n; ++j) {
                uint8_t d = (uint8_t)s[i + j];
                if ((d & 0xC0) != 0x80) {
                    ok = false;
                    break;
                }
                cp = (cp << 6) | (d & 0x3Fu);
            }
        }
        if (!ok) {  // not UTF-8: the byte stands for itself
            out.push_back(c);
            ++i;
            continue;
        }
        // C3 A9 decodes to 0xE9 and becomes that single byte, while the euro sign, 0x20AC, becomes
        // '?'.
        out.push_back(cp <= 0xFF ? (uint8_t)cp : (uint8_t)'?');
        i += n;
    }
    return out;
}

std::string QvProto::_teks(std::span<const uint8_t> bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (uint8_t b : bytes) {
        if (b < 0x80) {
            out.push_back((char)b);
        } else {
            // Codes 128 to 255 take two bytes in UTF-8: 0xE9 becomes C3 A9, which _key_bytes turns
            // back into 0xE9.
            out.push_back((char)(0xC0 | (b >> 6)));
            out.push_back((char)(0x80 | (b & 0x3F)));
        }
    }
    return out;
}

std::optional<uint32_t> QvBaca::u8(size_t o) const {
    if (!ada(o, 1)) return std::nullopt;
    return _p[o];
}

std::optional<uint32_t> QvBaca::u16(size_t o) const {
    if (!ada(o, 2)) return std::nullopt;
    return (uint32_t)_p[o] << 8 | _p[o + 1];
}

std::optional<uint32_t> QvBaca::u32(size_t o) const {
    if (!ada(o, 4)) return std::nullopt;
    // The bytes are widened before the shift, so a top byte of 128 or more does not run into the
    // sign bit of an int.
    return (uint32_t)_p[o] << 24 | (uint32_t)_p[o + 1] << 16 | (uint32_t)_p[o + 2] << 8 | _p[o + 3];
}

std::span<const uint8_t> QvBaca::potongan(size_t o, size_t len) const {
    if (o >= _p.size()) return {};
    return _p.subspan(o, std::min(len, _p.size() - o));
}

}  // namespace protokol
