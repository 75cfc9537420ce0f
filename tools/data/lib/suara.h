// Sound effects and music made by code: short synthesised effects as WAV
// and small tunes encoded as MP3.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "data/lib/format.h"

namespace data {

// Sound effects by number ("%03d.wav"), 8-bit and 16-bit.
std::vector<std::pair<int, Bytes>> buat_suara();
// Music tracks by number ("%08d.mp3"); `detik` is each track's length.
std::vector<std::pair<int, Bytes>> buat_musik(double detik);
// The MP3 of mono samples at `rate` Hz (empty when encoding fails).
Bytes mp3_dari(const std::vector<int16_t>& sampel, int rate);

}  // namespace data
