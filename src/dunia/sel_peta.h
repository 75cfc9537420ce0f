// The cells of the current map, stored in blocks of 64 x 64 that exist only
// where cells have arrived: memory follows the cells received, not the size
// the server announced. Beyond MAKS_BLOK blocks further cells are refused.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>

#include "aset/qvpeta.h"

namespace dunia {

using Sel = aset::SelPeta;

class SelPeta {
public:
    static constexpr int SISI_BLOK = 64;
    // 1024 blocks of 4096 cells: the largest map the pack may expand.
    static constexpr size_t MAKS_BLOK = (size_t)aset::QvPeta::MAKS_SEL / (SISI_BLOK * SISI_BLOK);

    // The cell at (x, y) when it is known.
    std::optional<Sel> di(int x, int y) const;
    bool ada(int x, int y) const { return di(x, y).has_value(); }
    // Stores a cell; false when it lies below 0 or when no block is left
    // for it (nothing is stored then).
    bool set(int x, int y, const Sel& s);
    void clear();
    int64_t jumlah() const { return _jumlah; }
    // Calls fn(x, y, cell) for every known cell, block by block (no order
    // across blocks; row by row inside one).
    template <class F>
    void tiap(F&& fn) const {
        for (const auto& [k, b] : _blok) {
            const int bx = (int)(uint32_t)(k >> 32) * SISI_BLOK, by = (int)(uint32_t)k * SISI_BLOK;
            for (size_t i = 0; i < b->sel.size(); ++i)
                if (b->ada[i]) fn(bx + (int)(i % SISI_BLOK), by + (int)(i / SISI_BLOK), b->sel[i]);
        }
    }
    size_t jumlah_blok() const { return _blok.size(); }

private:
    struct Blok {
        std::array<Sel, SISI_BLOK * SISI_BLOK> sel{};
        std::bitset<SISI_BLOK * SISI_BLOK> ada;
    };
    static uint64_t _kunci(int bx, int by) { return ((uint64_t)(uint32_t)bx << 32) | (uint32_t)by; }

    std::unordered_map<uint64_t, std::unique_ptr<Blok>> _blok;
    int64_t _jumlah = 0;
};

}  // namespace dunia
