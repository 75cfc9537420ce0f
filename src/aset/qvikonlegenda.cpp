/*
 * Draws indexed frames onto a small fixed square through a recoloured palette. The constructor
 * prepares the shared colours first, because its own check reads the base palette. gambar paints a
 * fresh image on each call, and texture wraps it with a cache keyed by number and colour.
 */
#include "aset/qvikonlegenda.h"

#include <algorithm>

#include "aset/qvwarna.h"
#include "mesin/log.h"

namespace aset {

QvIkonLegenda::QvIkonLegenda(const std::filesystem::path& folder) {
    QvWarna::siapkan(folder);
    std::optional<std::span<const uint8_t>> epf;
    // epf is a non-owning span, so the archive it was found in stays in the same scope until the
    // Epf is built.
    ArsipDat arsip;
    auto path = folder / "misc.dat";
    if (mesin::exists(path)) {
        arsip = QvAssets::read_dat(path);
        epf = arsip.cari("symbols.epf");
    }
    if (!epf || QvWarna::palet_bawaan().size() != 256) {
        mesin::log_line("[legenda] symbols.epf atau lusan.pal tidak ada");
        return;
    }
    _epf = QvAssets::Epf(*epf);
    _siap = true;
}

mesin::Image QvIkonLegenda::gambar(int nomor, int warna) const {
    if (!_siap) return {};
    FrameEpf f = _epf.frame_signed(nomor);
    if (f.kosong()) return {};
    Palet pal = QvWarna::palet(QvWarna::palet_bawaan(), warna, 0, false);
    mesin::Image img(SISI, SISI);
    // Taking the smaller of data length and area keeps the loop inside short pixel data.
    size_t n = std::min(f.piksel.size(), (size_t)f.width * (size_t)f.height);
    for (size_t i = 0; i < n; ++i) {
        uint8_t idx = f.piksel[i];
        if (idx == 0) continue;
        // With width 5, left 2 and top 3, pixel 7 is column 2, row 1 and lands on (4, 4); pixels
        // shifted off the square are dropped.
        int64_t x = (int64_t)(i % (size_t)f.width) + f.left;
        int64_t y = (int64_t)(i / (size_t)f.width) + f.top;
        if (x < 0 || y < 0 || x >= SISI || y >= SISI) continue;
        img.set_pixel((int)x, (int)y, idx < pal.size() ? pal[idx] : mesin::Rgba{});
    }
    return img;
}

std::shared_ptr<mesin::Texture> QvIkonLegenda::texture(int nomor, int warna) {
    if (!_siap) return nullptr;
    auto key = std::make_pair(nomor, warna);
    if (auto it = _cache.find(key); it != _cache.end()) return it->second;
    std::shared_ptr<mesin::Texture> tex;
    mesin::Image img = gambar(nomor, warna);
    if (!img.empty()) tex = mesin::Texture::from_image(std::move(img));
    _cache.emplace(key, tex);
    return tex;
}

}  // namespace aset
