/*
 * Draws item icons, picking a palette for each through a descrambled table and recolouring it.
 * Frames and palettes are loaded only as a pair, so ok() vouches for both entries having been
 * found, while the table may be absent. icon folds ground numbers first, then looks in the cache,
 * then draws.
 */
#include "aset/qvitem.h"

#include "aset/qvwarna.h"
#include "mesin/log.h"

namespace aset {

std::vector<uint32_t> QvItem::baca_tbl(std::span<const uint8_t> berkas, const KunciAcak& kunci) {
    std::vector<uint32_t> hasil;
    auto n = kunci.buka(berkas, 0);
    if (!n) return hasil;
    for (uint64_t k = 0; k < *n; ++k) {
        // Record 2 starts at byte 88 and its group at byte 96; the pointer and the position given
        // to buka_grup must name the same byte.
        uint64_t awal = 8 + REKAMAN_TBL * k;
        if (awal + REKAMAN_TBL > berkas.size()) break;
        hasil.push_back(kunci.buka_grup(berkas.data() + awal + 8, (size_t)awal + 8));
    }
    return hasil;
}

QvItem::QvItem(std::filesystem::path folder) : QvItem(folder, KunciAcak::dari_pengaturan()) {}

QvItem::QvItem(std::filesystem::path folder, const KunciAcak& kunci) {
    QvWarna::siapkan(folder);
    auto path = folder / "misc.dat";
    if (mesin::exists(path)) {
        ArsipDat arsip = QvAssets::read_dat(path);
        auto epf = arsip.cari("item.epf");
        auto pal = arsip.cari("item.pal");
        if (epf && pal) {
            _epf = QvAssets::Epf(*epf);
            _palet = baca_palet(*pal);
            if (auto tbl = arsip.cari("item.tbl")) _tbl = baca_tbl(*tbl, kunci);
        }
    }
    mesin::log_line(mesin::strf("[ikon] %d ikon, %d palet, item.tbl %d", _epf.count, (int)_palet.size(),
                                (int)_tbl.size()));
}

std::shared_ptr<mesin::Texture> QvItem::icon(int nomor, int warna) {
    if (!ok() || nomor < 0) return nullptr;
    // Folding before the key is made lets both forms share one cache entry: 49159 becomes 7.
    if (nomor >= BENDERA_TANAH) nomor -= BENDERA_TANAH;
    auto key = std::make_pair(nomor, warna);
    if (auto it = _cache.find(key); it != _cache.end()) return it->second;
    std::shared_ptr<mesin::Texture> tex;
    FrameEpf f = _epf.frame_signed(nomor);
    if (!f.kosong()) {
        // Icons past the end of the table use palette 0. The modulo keeps large numbers in range,
        // 23 becoming 3 with ten palettes, and ok() has ruled out a zero divisor.
        uint32_t p = nomor < (int)_tbl.size() ? _tbl[nomor] : 0;
        Palet pal = QvWarna::palet(_palet[p % _palet.size()], warna, 0, true);
        mesin::Image img = QvAssets::gambar_indeks(f.piksel, f.width, f.height, pal);
        if (!img.empty()) tex = mesin::Texture::from_image(std::move(img));
    }
    _cache.emplace(key, tex);
    return tex;
}

}  // namespace aset
