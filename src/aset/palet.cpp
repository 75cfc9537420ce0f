/*
 * Decodes palette records into 256 opaque colours each. baca_palet first reads records back to
 * back behind a leading count, and if their number differs from it, drops them and has
 * pindai_palet search for signatures. Both routes use baca_rekaman, which also reports where the
 * next record may start.
 */
#include "aset/palet.h"

#include "aset/pembaca.h"

namespace aset {

namespace {

constexpr size_t KEPALA = 32;
constexpr size_t WARNA = 1024;

bool tanda_dlp(std::span<const uint8_t> d, size_t pos) {
    return pos + 3 <= d.size() && d[pos] == 68 && d[pos + 1] == 76 && d[pos + 2] == 80;
}

// Reads the record at pos; none when it does not fit. *akhir gets the
// position right after it.
std::optional<PaletTile> baca_rekaman(std::span<const uint8_t> d, size_t pos, size_t* akhir) {
    Pembaca p(d, pos);
    if (!p.cukup(KEPALA)) return std::nullopt;
    p.lewati(24);
    int a = p.u8();
    p.lewati(7);
    PaletTile hasil;
    // Ranges make the record length vary: 32 + 2 * a + 1024 bytes, so two ranges give 1060.
    for (int i = 0; i < a; ++i) {
        int pertama = p.u8();
        int terakhir = p.u8();
        if (!p.ok()) return std::nullopt;
        hasil.rentang.emplace_back(pertama, terakhir);
    }
    auto warna = p.bytes(WARNA);
    if (!p.ok()) return std::nullopt;
    hasil.warna.resize(256);
    // The fourth byte of each colour is ignored; alpha is fixed at 255.
    for (int i = 0; i < 256; ++i) hasil.warna[i] = {warna[4 * i], warna[4 * i + 1], warna[4 * i + 2], 255};
    *akhir = p.pos();
    return hasil;
}

}  // namespace

std::vector<PaletTile> pindai_palet(std::span<const uint8_t> data, size_t mulai) {
    std::vector<PaletTile> hasil;
    size_t pos = mulai;
    while (pos <= data.size() && data.size() - pos >= KEPALA + WARNA) {
        if (tanda_dlp(data, pos)) {
            size_t akhir = 0;
            if (auto r = baca_rekaman(data, pos, &akhir)) {
                hasil.push_back(std::move(*r));
                pos = akhir;
                continue;
            }
        }
        // One byte at a time, because a record may start at any offset.
        ++pos;
    }
    return hasil;
}

std::vector<Palet> baca_palet(std::span<const uint8_t> data) {
    std::vector<Palet> hasil;
    if (data.size() >= 4 && !tanda_dlp(data, 0)) {
        Pembaca p(data);
        uint32_t count = p.u32();
        size_t pos = 4;
        while (true) {
            size_t akhir = 0;
            auto r = baca_rekaman(data, pos, &akhir);
            if (!r) break;
            hasil.push_back(std::move(r->warna));
            pos = akhir;
        }
        // Signatures are not checked in this form, so only an exact count confirms it.
        if (count > 0 && hasil.size() == count) return hasil;
        hasil.clear();
    }
    for (auto& t : pindai_palet(data, 0)) hasil.push_back(std::move(t.warna));
    return hasil;
}

}  // namespace aset
