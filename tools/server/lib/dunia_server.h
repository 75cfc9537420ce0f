// The server's world: the maps with their cells, the creatures, non-player
// characters and ground items on them, and the players in play. The world
// comes from the sample world shared with the data writer; the cells are
// taken from the data folder's map pack when it lists the map at the same
// size, so that the server serves exactly what the client's pack holds.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "data/lib/dunia.h"
#include "server/lib/akun.h"
#include "server/lib/pesan.h"
#include "server/lib/skenario.h"

namespace server {

class Sambungan;

constexpr uint32_t ID_MAKHLUK_AWAL = 0x80000000u;
constexpr uint32_t ID_BARANG_AWAL = 0xA0000000u;
constexpr int JANGKAUAN_PANDANG = 14;  // Chebyshev distance at which entities are shown
constexpr int MAKS_TAS = 36;

struct PetaServer {
    int id = 0;
    std::string nama;
    int w = 0, h = 0;
    std::vector<std::array<uint16_t, 3>> sel;  // row by row
    int musik = 0;
    int mulai_x = 0, mulai_y = 0;
    int server = 1;  // the map server that serves it (1, 2, ...)

    bool dalam(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    bool tembok(int x, int y) const { return !dalam(x, y) || sel[(size_t)y * w + x][1] != 0; }
};

enum class JenisEntitas { MAKHLUK, NPC, BARANG };

struct Entitas {
    uint32_t id = 0;
    JenisEntitas jenis = JenisEntitas::MAKHLUK;
    int peta = 0, x = 0, y = 0, arah = 2;
    int rupa = 0, warna = 0;
    std::string nama;
    bool ada = true;  // false: a dead creature waiting to come back
    // Creatures.
    int hp = 0, hp_maks = 0, level = 1, exp = 0;
    int sebaran = -1;
    uint32_t musuh = 0;  // the player it fights
    int64_t gerak_ms = 0, serang_ms = 0, bangkit_ms = 0;
    // Non-player characters.
    std::string peran;
    // Ground items.
    int barang = -1;
    uint32_t jumlah = 1;
};

struct SihirPemain {
    std::string nama;
    int jenis = 5;  // 1 asks a typed answer, 2 needs a target, other kinds are cast at once
    std::string tanya;
    int64_t siap_ms = 0;  // cool-down end
};

struct Tukar {
    uint32_t mitra = 0;
    std::vector<IsiTas> barang;  // held until the trade ends
    uint32_t emas = 0;
    bool setuju = false;
};

struct Pemain {
    uint32_t id = 0;
    std::string nama;
    Sambungan* s = nullptr;
    int server = 1;
    int peta = 0, x = 0, y = 0, arah = 2;
    Rupa rupa;
    int level = 1, hp = 100, mp = 50;
    uint32_t exp = 0, gold = 0;
    std::array<IsiTas, MAKS_TAS> tas{};  // slot n at index n - 1
    std::array<int, 7> pakai{-1, -1, -1, -1, -1, -1, -1};  // worn item per equipment code 1..6 (index 0 unused)
    std::vector<SihirPemain> sihir;  // slot n at index n - 1
    std::set<uint32_t> terlihat;     // entities the client was told about
    bool boleh_grup = true, boleh_tukar = true, boleh_bisik = true, animasi_sihir = true;
    bool helm_tampil = true;  // option 14: the helm is drawn
    int64_t mati_sampai = 0;  // while dead: when the player comes back
    int64_t kulit_batu_sampai = 0;
    bool fokus = false;  // the Battle Focus toggle
    std::optional<Tukar> tukar;
    uint32_t grup = 0;  // the leader's id, 0 when alone
    uint32_t dialog_npc = 0;
    int dialog_halaman = 0;
    bool pindah = false;  // a redirect to another map server went out

    int hp_maks() const { return 100 + (level - 1) * 20; }
    int mp_maks() const { return 50 + (level - 1) * 10; }
    bool mati() const { return mati_sampai != 0; }
};

class DuniaServer {
public:
    // Builds the world; the data folder's map pack supplies the cells where it fits.
    void muat(const std::filesystem::path& folder_data, const Skenario& sk, int jumlah_server);

    const data::Dunia& asal() const { return _asal; }
    PetaServer* peta(int id);
    const std::map<int, PetaServer>& semua_peta() const { return _peta; }
    std::map<uint32_t, Entitas>& entitas() { return _entitas; }
    std::map<uint32_t, Pemain>& pemain() { return _pemain; }
    Entitas* cari_entitas(uint32_t id);
    Pemain* cari_pemain(uint32_t id);
    Pemain* cari_pemain_nama(std::string_view nama);
    const data::Barang* barang(int nomor) const;

    // Whether a creature, non-player character or player stands on the tile.
    bool terisi(int peta, int x, int y, uint32_t kecuali = 0) const;
    // A walkable, free tile: the given one or the nearest around it.
    std::pair<int, int> petak_bebas(int peta, int x, int y) const;
    // A new ground item on the tile.
    Entitas& taruh_barang(int peta, int x, int y, int nomor, uint32_t jumlah);

    uint32_t acak();  // the world's seeded random source

private:
    data::Dunia _asal;
    std::map<int, PetaServer> _peta;
    std::map<uint32_t, Entitas> _entitas;
    std::map<uint32_t, Pemain> _pemain;
    uint32_t _barang_berikut = ID_BARANG_AWAL;
    uint64_t _acak = 1;
};

}  // namespace server
