// The map checksum that client and server compare for map chunks and the
// walk request's box. The network client, the map pack reader and the world
// all use it, so it lives in the layer below all three.
#pragma once

#include <cstdint>
#include <span>

namespace mesin {

// Checksum of a list of cell values, taken three (floor, pass, object) at a
// time; values after the last whole triple are ignored.
uint16_t crc_peta(std::span<const int32_t> nilai);

// The 256-entry table (CRC-16 polynomial 0x1021, most significant bit first).
const uint16_t* tabel_crc_peta();

}  // namespace mesin
