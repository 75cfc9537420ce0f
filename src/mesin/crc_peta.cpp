/*
 * Folds cell values, three at a time, into a 16-bit CRC through a table built once at start-up.
 */
#include "mesin/crc_peta.h"

#include <array>

namespace mesin {

namespace {
std::array<uint16_t, 256> build_table() {
    std::array<uint16_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n * 256;
        for (int i = 0; i < 8; ++i) c = (c & 0x8000) ? ((c << 1) ^ 0x1021) : (c << 1);
        t[n] = (uint16_t)(c & 0xFFFF);
    }
    return t;
}
// Built before main(), so worker tasks only ever read it.
const std::array<uint16_t, 256> TABEL = build_table();
}  // namespace

const uint16_t* tabel_crc_peta() { return TABEL.data(); }

uint16_t crc_peta(std::span<const int32_t> nilai) {
    uint32_t crc = 0;
    for (size_t i = 0; i + 3 <= nilai.size(); i += 3) {
        // Only the low 16 bits count: -1 and 65535 give the same checksum.
        uint32_t a = (uint32_t)nilai[i] & 0xFFFF, b = (uint32_t)nilai[i + 1] & 0xFFFF, c = (uint32_t)nilai[i + 2] & 0xFFFF;
        crc = (TABEL[crc >> 8] ^ (crc << 8) ^ a) & 0xFFFF;
        uint32_t t = (TABEL[crc >> 8] ^ b) & 0xFFFF;
        // Two byte steps in one, with t carrying the first. The triple (1, 0, 0) leaves crc 1,
        // then t 0, and ends as TABEL[1], 0x1021.
        crc = ((t << 8) ^ TABEL[(crc & 0xFF) ^ (t >> 8)] ^ c) & 0xFFFF;
    }
    return (uint16_t)crc;
}

}  // namespace mesin
