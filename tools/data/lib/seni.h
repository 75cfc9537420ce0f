// The art of the sample world, drawn in palette indexes: floor and object
// tiles, character parts with their models and motions, creatures and the
// mount, items, legend marks, class icons and spell effects.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "data/lib/format.h"
#include "data/lib/gambar.h"

namespace data {

// Floor tiles (frame t is tile t) and object tiles, and the palette
// number of each: 0 daylight, 1 cave, and 2 and 3 the same with the colour
// cycling ranges, used only by tiles that shimmer (a cycling palette makes
// every tile that uses it cost a texture per phase).
struct SeniTile {
    std::vector<FrameIndeks> lantai, objek;
    std::vector<uint16_t> palet_lantai, palet_objek;
};
SeniTile seni_tile();
constexpr int JUMLAH_PALET_TILE = 4;
// The cycling ranges of the tile palettes (deep water, water, lava/fire).
std::vector<std::pair<int, int>> rentang_tile();

// Motion codes of the character files (a motion number is code + direction).
constexpr int GERAK_JALAN = 0, GERAK_JALAN_SENJATA = 4, GERAK_TUNGGANG = 8, GERAK_AYUN = 12, GERAK_TUSUK = 16,
              GERAK_TEMBAK = 20, GERAK_PUNGUT = 24, GERAK_SIHIR = 28, EMOSI_AWAL = 38, GERAK_DIAM = 55,
              GERAK_DIAM_SENJATA = 59;

struct BlokGerak {
    int frame = 0;       // relative to the model's base
    int lapis = 65535;   // a layer this frame lifts above the body
};
struct ModelBagian {
    int palet = 0;
    int base = 0, frames = 0;
    std::map<int, std::vector<BlokGerak>> gerak;  // motion number -> blocks
};
struct SeniBagian {
    std::string nama;
    std::vector<ModelBagian> model;
    std::vector<Palet> palet;
    std::vector<FrameIndeks> frame;  // global frames (one EPF file)
};
struct SeniKarakter {
    std::vector<SeniBagian> bagian;
    std::map<int, std::vector<std::vector<int>>> gerak;  // motion -> layer orders per frame
    std::vector<int> haircol;
};
SeniKarakter seni_karakter();
// The part names the client knows.
const std::vector<std::string>& nama_bagian();

// Creatures and mounts: models with chunks (1 + d standing, 5 + d walking).
struct ModelSeniMob {
    int frame_awal = 0, palet = 0;
    std::vector<std::vector<int>> chunk;  // relative frames per chunk (chunk 0 unused)
    std::vector<std::vector<int>> waktu;  // display times in ms per chunk
};
struct SeniMob {
    std::vector<ModelSeniMob> model;
    std::vector<FrameIndeks> frame;
    std::vector<Palet> palet;
};
SeniMob seni_makhluk();
SeniMob seni_tunggangan();

// Item icons, legend marks and class icons.
std::vector<FrameIndeks> seni_item(std::vector<int>& palet_item);
std::vector<FrameIndeks> seni_legenda();
std::vector<FrameIndeks> seni_ikon_kelas();

// Spell effects: frames with their palette numbers and the animations.
struct FrameEfekSeni {
    int frame = 0, waktu = 100;
    float transparan = 0;  // 0 opaque
};
struct EfekSeni {
    std::vector<FrameEfekSeni> frame;
    int loop_awal = -1, loop_akhir = -1;
};
struct SeniEfek {
    std::vector<FrameIndeks> frame;
    std::vector<int> palet_frame;
    std::vector<Palet> palet;
    std::vector<EfekSeni> efek;  // effect 1 first (index 0)
};
SeniEfek seni_efek();

}  // namespace data
