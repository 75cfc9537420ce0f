// Exploration and path search. The map is cut into blocks of JELAJAH_KOTAK
// tiles a side; each block with a passable tile gets one goal tile (the one
// nearest its centre), and exploring walks searched paths to the nearest
// goal not yet visited, marking blocks visited as it passes within reach of
// their goals; when every goal is visited (or none can be reached) a new
// round starts. The same breadth-first search leads auto-hunt to a tile
// beside its target.
//
// The mask of passable tiles is built from the known cells (pass value 0)
// minus the map's warp and cave tiles from "data/petak_hindari.json", so
// exploring never leaves the map by accident. It is rebuilt when the number
// of known cells changes. A map larger than the cell store can hold gets no
// mask (exploring wanders there), and a search works on flat arrays over
// its own bounds only: the approach search touches a 25 x 25 square, never
// the whole map.
//
// A whole-map search first floods the mask as a bitset (64 tiles a word,
// rows swept down and up until nothing changes), which tells in a few
// passes over the map whether any goal can be reached at all; only then
// does the breadth-first search run, so the costly case (every goal cut
// off, as when the unvisited blocks lie behind walls) stays cheap.
//
// No step the explorer takes lands on a tile it knows to be a wall or an
// avoided tile: wandering turns instead.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "aset/qvpeta.h"
#include "dunia/dunia.h"
#include "dunia/tanda_warp.h"

namespace dunia {

inline constexpr int JELAJAH_KOTAK = 10;

class Jelajah {
public:
    static constexpr int JANGKAUAN = 5;              // tiles: a goal this near (Chebyshev) counts as visited
    static constexpr int BATAS_MENDEKAT = 2 * JANGKAUAN + 2;  // the approach search's square, each way
    static constexpr int MACET_MAKS = 3;             // refused steps in a row that force a new plan
    static constexpr double JEDA_ACAK = 0.45;        // seconds after a wandering step
    // The largest map a mask is built for: what the cell store can hold.
    static constexpr int64_t PETAK_MAKS = aset::QvPeta::MAKS_SEL;

    // Connects to the world's new-map event (everything starts over there).
    explicit Jelajah(Dunia& dunia);
    ~Jelajah();
    Jelajah(const Jelajah&) = delete;
    Jelajah& operator=(const Jelajah&) = delete;

    // The avoided tiles of every map; read from the resources at first need
    // unless given here.
    void set_hindari(PetakWarp hindari) { _hindari_semua = std::move(hindari); }

    // Forgets mask, goals, visits, path and the remembered failed search.
    void reset();
    // Builds the mask and the goals when the known cells changed; false while
    // the map size or its cells are unknown, or the map is too large.
    bool siapkan();
    // The fewest-steps path from the own tile to the nearest goal (tile
    // indexes y * width + x), the first step first and the start left out;
    // empty when there is none. With batas >= 0 the search keeps to the
    // square of that many tiles around the player. siapkan() must be true.
    std::vector<Petak> cari_jalur(const std::vector<int64_t>& tujuan, int batas = -1);
    // The direction of the first step of a path to a tile beside t, -1 when
    // there is none (or no mask).
    int arah_mendekat(Petak t);
    // One exploring step (auto-hunt's step without a target); returns the
    // pause auto-hunt waits before its next step.
    double langkah();
    // The current path is dropped (auto-hunt switched on or off).
    void buang_jalur();
    // Whether the explorer may step on the tile: the mask when there is one,
    // else no known wall and no avoided tile (and inside a known map).
    bool boleh_injak(Petak p);

    // --- read by tests and the benchmarks ---
    bool lolos(Petak p) const;
    // The goal of block (bx, by), none when the block has no passable tile.
    std::optional<Petak> titik(int bx, int by) const;
    bool sudah(int bx, int by) const;
    int jumlah_titik() const { return _jumlah_titik; }
    int jumlah_sudah() const { return _jumlah_sudah; }
    const std::vector<Petak>& jalur() const { return _jalur; }
    Petak tujuan() const { return _tujuan; }
    int arah_acak() const { return _arah_acak; }
    int64_t jumlah_cari() const { return _jumlah_cari; }  // searches run (whole-map and bounded)

private:
    void _rencana();
    void _tandai();
    void _acak();
    const std::vector<Petak>& _petak_hindari();
    int _kolom() const { return (_d.map_w + JELAJAH_KOTAK - 1) / JELAJAH_KOTAK; }
    int _baris() const { return (_d.map_h + JELAJAH_KOTAK - 1) / JELAJAH_KOTAK; }
    size_t _blok(int bx, int by) const { return (size_t)by * (size_t)_kolom() + (size_t)bx; }
    std::optional<Petak> _titik_kotak(int bx, int by) const;
    // False when no goal can be reached from the own tile (occupied tiles
    // blocking); true when one can, or when the flood did not settle within
    // its pass limit (the search then decides).
    bool _ada_terjangkau(const std::vector<int64_t>& tujuan);

    Dunia& _d;
    mesin::ConnectionId _sambungan_peta = 0;
    std::vector<uint8_t> _lolos;       // 1: passable, per tile in row order
    // The same as bits: _kata words a row, tile x at bit x % 64 of word
    // x / 64, the bits past the width 0. The flood's own rows beside it.
    std::vector<uint64_t> _lolos_bit;
    size_t _kata = 0;
    std::vector<uint64_t> _banjir_lolos, _banjir_isi, _banjir_tujuan;
    int64_t _sel = -1;                 // known cells at the last build, -1 none
    std::vector<Petak> _titik;         // goal per block, (-1, -1) none
    std::vector<uint8_t> _sudah;       // visited per block, this round
    int _jumlah_titik = 0;
    int _jumlah_sudah = 0;
    std::vector<Petak> _jalur;
    Petak _tujuan;
    int _macet = 0;
    int _arah_acak = 1;
    std::optional<PetakWarp> _hindari_semua;
    // A whole-map search that found nothing is not repeated while the known
    // cells and the own tile stay the same.
    struct Gagal {
        int64_t sel = 0;
        Petak me;
    };
    std::optional<Gagal> _gagal;
    int64_t _jumlah_cari = 0;
    // Search buffers, reused: an entry per tile of the bounds and of a frame
    // around them (one of these, else the tile it was reached from), and the queue.
    static constexpr int32_t BELUM = -1;     // passable, not reached yet
    static constexpr int32_t TERISI = -2;    // occupied by an entity
    static constexpr int32_t TUJUAN = -3;    // a goal not reached yet
    static constexpr int32_t TERTUTUP = -4;  // not passable, or the frame
    std::vector<int32_t> _asal;
    std::vector<int32_t> _antre;
};

}  // namespace dunia
