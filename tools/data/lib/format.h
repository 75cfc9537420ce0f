// Writers for every file format of the data folder: ".dat" archives,
// palettes, EPF images, scrambled tables, WAV sounds and the client's own
// packs (maps, creatures, minimap pictures). All output is deterministic.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "aset/acak.h"
#include "mesin/image.h"

namespace data {

using Bytes = std::vector<uint8_t>;

void put_u8(Bytes& b, uint32_t v);
void put_u16(Bytes& b, uint32_t v);
void put_u32(Bytes& b, uint32_t v);
void put_u16_be(Bytes& b, uint32_t v);
void put_u32_be(Bytes& b, uint32_t v);
void put_isi(Bytes& b, size_t n, uint8_t v = 0);
void put_bytes(Bytes& b, const Bytes& x);

// An archive of the files in order (names of at most 13 bytes).
Bytes buat_dat(const std::vector<std::pair<std::string, Bytes>>& berkas);

using Palet = std::array<mesin::Rgba, 256>;
// One palette record with its colour-cycling ranges.
Bytes rekaman_pal(const Palet& p, const std::vector<std::pair<int, int>>& rentang = {});
// A ".pal" file: a u32 count, then the records.
Bytes berkas_pal(const std::vector<Bytes>& rekaman);

// A frame of palette indexes. `opak` says which pixels are drawn (the mask);
// for frames read without a mask the drawn pixels never use index 0.
struct FrameIndeks {
    int left = 0, top = 0, w = 0, h = 0;
    std::vector<uint8_t> px;
    std::vector<uint8_t> opak;
    bool kosong() const { return w <= 0 || h <= 0; }
};
// An EPF file of the frames (edges as 16-bit two's complement).
Bytes buat_epf(const std::vector<FrameIndeks>& frames);

// A table of 32-bit values, each scrambled into its 8-byte group with the
// project's key (the built-in values of aset::KunciAcak); the bits that the
// selection mask does not take from a word are seeded noise.
Bytes acak_tabel(const std::vector<uint32_t>& nilai, uint32_t benih);

// A PCM WAV file (8-bit unsigned or 16-bit signed samples, mono).
Bytes buat_wav(const std::vector<int16_t>& sampel, int rate, int bits);

// The map pack: maps (number, width, height, cells of 3 values each).
struct PetaMentah {
    int id = 0, lebar = 0, tinggi = 0;
    std::vector<std::array<uint16_t, 3>> sel;  // row by row
};
Bytes buat_pwpeta(const std::vector<const PetaMentah*>& peta);

// One picture of the minimap pack.
struct GambarMini {
    int id = 0, lebar = 0, tinggi = 0, px_per_petak = 0;
    uint32_t sidik = 0;
    Bytes webp;
};
Bytes buat_pwmini(const std::vector<GambarMini>& gambar);

// The fingerprint of a map's cells that the minimap compares: the 32-bit
// hash of every cell's three values, row by row.
uint32_t sidik_isi(const PetaMentah& p);

bool tulis_berkas(const std::filesystem::path& p, const Bytes& b);

// A small deterministic random source (xorshift).
class Acak {
public:
    explicit Acak(uint64_t benih) : _s(benih * 0x9E3779B97F4A7C15ull + 1) {}
    uint32_t next() {
        _s ^= _s << 13;
        _s ^= _s >> 7;
        _s ^= _s << 17;
        return (uint32_t)(_s >> 16);
    }
    // A whole number in [a, b].
    int antara(int a, int b) { return a + (int)(next() % (uint32_t)(b - a + 1)); }
    double nyata() { return (next() & 0xffffff) / double(0x1000000); }
    bool peluang(double p) { return nyata() < p; }

private:
    uint64_t _s;
};

// A hash of a cell position and a seed (for position-stable noise).
uint32_t hash_titik(int x, int y, uint32_t benih);

}  // namespace data
