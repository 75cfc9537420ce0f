// The sample world shared by the data writer and the local game server:
// its maps (generated from fixed seeds), warps, places, non-player
// characters, creatures, items and spells. Client and server both take it
// from here (or from the "dunia.json" the writer puts beside the data), so
// they always agree.
#pragma once

#include <string>
#include <vector>

#include "data/lib/format.h"
#include "mesin/json.h"

namespace data {

enum class JenisWarp { WARP, PINTU, GUA };

struct Warp {
    int peta = 0, x = 0, y = 0;
    int ke_peta = 0, ke_x = 0, ke_y = 0;
    JenisWarp jenis = JenisWarp::WARP;
    std::string nama;  // the place's name on the full map
};

struct Npc {
    int nomor = 0;  // entity id = NPC_AWAL + nomor - 2
    std::string nama;
    int rupa = 0, warna = 0;
    int peta = 0, x = 0, y = 0, arah = 2;
    std::string peran;  // "penyembuh", "pedagang", "penjaga", "tetua", "pemandu"
};

struct Makhluk {
    int rupa = 0;
    std::string nama;
    int level = 1, hp = 10, exp = 1;
    int warna = 0;
};

struct Sebaran {
    int peta = 0, rupa = 0, warna = 0, jumlah = 0;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // inclusive box
};

struct Barang {
    int nomor = 0;  // also the item icon frame
    std::string nama;
    std::string jenis;  // "senjata", "perisai", "helm", "baju", "jubah", "sepatu", "ramuan", "makanan", "bahan", "lain"
    int warna = 0;
    int model = -1;  // part model when worn
    int harga = 0;
};

struct Sihir {
    std::string nama;
    int efek = 0;
    int jangkauan = 0;  // 0: not a close-range attack
    int jenis = 2;      // 2 on a target, 5 without one
    int suara = 0;
};

struct PetaDunia {
    PetaMentah sel;
    std::string nama;
    int musik = 0;
    int mulai_x = 0, mulai_y = 0;  // where a new arrival stands
    bool kecil_saja = false;
};

struct Dunia {
    std::vector<PetaDunia> peta;
    std::vector<Warp> warp;
    std::vector<Npc> npc;
    std::vector<Makhluk> makhluk;
    std::vector<Sebaran> sebaran;
    std::vector<Barang> barang;
    std::vector<Sihir> sihir;
    const PetaDunia* cari_peta(int id) const;
};

constexpr uint32_t NPC_AWAL = 3221225472u;
constexpr int PETA_KOTA = 1, PETA_PADANG = 2, PETA_GUA = 3;

// The whole world. Every map is generated from its fixed seed: the same
// cells on every run and machine.
Dunia buat_dunia();

// The world description as JSON ("dunia.json").
mesin::OrderedJson dunia_json(const Dunia& d);
// The app's read-only tables drawn from the same world.
mesin::OrderedJson petak_hindari_json(const Dunia& d);  // "data/petak_hindari.json"
mesin::OrderedJson lokasi_peta_json(const Dunia& d);    // "data/lokasi_peta.json"
mesin::OrderedJson sihir_dekat_json(const Dunia& d);    // "data/sihir_dekat.json"

const char* nama_jenis(JenisWarp j);

}  // namespace data
