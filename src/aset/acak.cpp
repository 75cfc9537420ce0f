/*
 * Scrambles 32-bit values into groups of 8 bytes and opens them again. Both directions XOR a group
 * with key bytes walked backwards from a start that depends on the group's position in the file,
 * so a group opens correctly only at the position it was closed for. The key, start and mask come
 * from the constructor, directly or through the settings.
 */
#include "aset/acak.h"

#include "mesin/settings.h"

namespace aset {

// Each key byte is the XOR of all table bytes up to it: a table starting 5, 3, 6 gives 5, 6, 0.
KunciAcak::KunciAcak(const std::array<uint8_t, PANJANG>& tabel, uint32_t s, uint32_t m) : _s(s), _m(m) {
    _kunci[0] = tabel[0];
    for (int i = 1; i < PANJANG; ++i) _kunci[i] = (uint8_t)(tabel[i] ^ _kunci[i - 1]);
}

// The table is taken whole or not at all: a wrong length or one entry outside 0 to 255 keeps the
// default. The two numbers fall back separately.
KunciAcak KunciAcak::dari_pengaturan() {
    auto& cfg = mesin::settings();
    std::array<uint8_t, PANJANG> tabel = TABEL_BAWAAN;
    auto daftar = cfg.get_list("protokol", "acak_tabel");
    if (daftar.size() == (size_t)PANJANG) {
        std::array<uint8_t, PANJANG> baru{};
        bool baik = true;
        for (int i = 0; i < PANJANG && baik; ++i) {
            const auto& v = daftar[i];
            baik = v.is_int() && v.as_int() >= 0 && v.as_int() <= 255;
            if (baik) baru[i] = (uint8_t)v.as_int();
        }
        if (baik) tabel = baru;
    }
    auto angka = [&](const char* kunci, uint32_t bawaan) {
        int64_t v = cfg.get_int("protokol", kunci, bawaan);
        return (v >= 0 && v <= 0xffffffffll) ? (uint32_t)v : bawaan;
    };
    return KunciAcak(tabel, angka("acak_s", S_BAWAAN), angka("acak_m", M_BAWAAN));
}

uint32_t KunciAcak::buka_grup(const uint8_t grup[8], size_t pos) const {
    // Unsigned wrap-around is intended once pos / 2 exceeds _s; tutup_grup must compute the same
    // start.
    uint32_t idx = (uint32_t)(_s - (uint32_t)(pos / 2)) % PANJANG;
    uint8_t b[8];
    for (int i = 0; i < 8; ++i) {
        b[i] = (uint8_t)(grup[i] ^ _kunci[idx]);
        idx = (idx + PANJANG - 1) % PANJANG;
    }
    uint32_t a = ((uint32_t)b[0] << 24) | ((uint32_t)b[1] << 16) | ((uint32_t)b[2] << 8) | b[3];
    uint32_t c = ((uint32_t)b[4] << 24) | ((uint32_t)b[5] << 16) | ((uint32_t)b[6] << 8) | b[7];
    // Set bits of _m choose c, clear bits a: with mask 0xFFFF0000, a = 0x11112222 and c =
    // 0x33334444 give 0x33332222.
    return (c & _m) | (a & ~_m);
}

void KunciAcak::tutup_grup(uint32_t a, uint32_t c, size_t pos, uint8_t out[8]) const {
    const uint8_t raw[8] = {(uint8_t)(a >> 24), (uint8_t)(a >> 16), (uint8_t)(a >> 8), (uint8_t)a,
                            (uint8_t)(c >> 24), (uint8_t)(c >> 16), (uint8_t)(c >> 8), (uint8_t)c};
    uint32_t idx = (uint32_t)(_s - (uint32_t)(pos / 2)) % PANJANG;
    for (int i = 0; i < 8; ++i) {
        out[i] = (uint8_t)(raw[i] ^ _kunci[idx]);
        idx = (idx + PANJANG - 1) % PANJANG;
    }
}

std::vector<uint8_t> KunciAcak::tutup(std::span<const uint32_t> nilai) const {
    std::vector<uint8_t> b(nilai.size() * 8);
    // The value fills both halves, so it opens correctly under any mask.
    for (size_t i = 0; i < nilai.size(); ++i) tutup_grup(nilai[i], nilai[i], i * 8, b.data() + i * 8);
    return b;
}

std::optional<uint32_t> KunciAcak::buka(std::span<const uint8_t> berkas, size_t pos) const {
    // The first test keeps the subtraction from wrapping. In a 10-byte file pos 2 is the last that
    // opens.
    if (pos > berkas.size() || berkas.size() - pos < 8) return std::nullopt;
    return buka_grup(berkas.data() + pos, pos);
}

}  // namespace aset
