/*
 * Finds and stores cells by splitting each coordinate into a block number and a place inside that
 * block, with `ada` marking the places that were really set.
 */
#include "dunia/sel_peta.h"

namespace dunia {

std::optional<Sel> SelPeta::di(int x, int y) const {
    if (x < 0 || y < 0) return std::nullopt;
    auto it = _blok.find(_kunci(x / SISI_BLOK, y / SISI_BLOK));
    if (it == _blok.end()) return std::nullopt;
    // Row by row inside the block: (70, 130) lies in block (1, 2) at 2 * 64 + 6 = 134.
    const size_t i = (size_t)(y % SISI_BLOK) * SISI_BLOK + (size_t)(x % SISI_BLOK);
    if (!it->second->ada[i]) return std::nullopt;
    return it->second->sel[i];
}

bool SelPeta::set(int x, int y, const Sel& s) {
    if (x < 0 || y < 0) return false;
    const uint64_t k = _kunci(x / SISI_BLOK, y / SISI_BLOK);
    auto it = _blok.find(k);
    if (it == _blok.end()) {
        // The limit stops new blocks only; cells of existing blocks can still be written.
        if (_blok.size() >= MAKS_BLOK) return false;
        it = _blok.emplace(k, std::make_unique<Blok>()).first;
    }
    Blok& b = *it->second;
    const size_t i = (size_t)(y % SISI_BLOK) * SISI_BLOK + (size_t)(x % SISI_BLOK);
    if (!b.ada[i]) {
        b.ada[i] = true;
        ++_jumlah;
    }
    b.sel[i] = s;
    return true;
}

void SelPeta::clear() {
    _blok.clear();
    _jumlah = 0;
}

}  // namespace dunia
