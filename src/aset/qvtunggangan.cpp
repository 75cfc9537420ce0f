/*
 * Loads the mount models, frames and palettes from an archive and builds a sprite for a given
 * look, direction and step. sprite splits the look number into model and colour, checks the model,
 * and asks _buat only when the cache has no entry. _buat goes from chunk to frame to coloured
 * image, and gives an empty sprite at the first step that fails.
 */
#include "aset/qvtunggangan.h"

#include <string>

#include "aset/pembaca.h"
#include "aset/qvwarna.h"
#include "mesin/log.h"

namespace aset {

QvTunggangan::QvTunggangan(std::filesystem::path folder) {
    QvWarna::siapkan(folder);
    // The first archive holding all three entries is used and ends the search, even if its tables
    // turn out empty; _siap then stays false.
    for (const char* nama : {"ridings.dat", "mon.dat"}) {
        auto path = folder / nama;
        if (!mesin::exists(path)) continue;
        ArsipDat a = QvAssets::read_dat(path);
        auto dna = a.cari("ridings.dna");
        auto epf = a.cari("ridings.epf");
        auto pal = a.cari("ridings.pal");
        if (!dna || !epf || !pal) continue;
        _model = QvMob::baca_dna(*dna);
        _epf = QvAssets::Epf(*epf);
        _palet = baca_palet(*pal);
        _siap = !_model.empty() && !_palet.empty();
        mesin::log_line(mesin::strf("[tunggangan] %d model, %d frame, %d palet", (int)_model.size(), _epf.count,
                                    (int)_palet.size()));
        return;
    }
    std::string baris = "[tunggangan] ridings.dna tidak ada di ";
    baris += mesin::path_to_utf8(folder);
    mesin::log_line(baris);
}

// Look numbers start at 1: 1 is model 0 with colour 0, and JUMLAH_WARNA + 1 is model 1 with colour
// 0.
int QvTunggangan::model_dari_tampilan(int tampilan) { return tampilan >= 1 ? (tampilan - 1) / JUMLAH_WARNA : -1; }
int QvTunggangan::warna_dari_tampilan(int tampilan) { return tampilan >= 1 ? (tampilan - 1) % JUMLAH_WARNA : 0; }

Sprite QvTunggangan::sprite(int tampilan, int arah, int langkah, bool jalan) {
    int model = model_dari_tampilan(tampilan);
    if (model < 0 || model >= (int)_model.size()) return {};
    int warna = warna_dari_tampilan(tampilan);
    auto key = std::make_tuple(model, warna, arah, langkah, jalan);
    auto it = _sprite.find(key);
    if (it != _sprite.end()) return it->second;
    Sprite s = _buat(model, warna, arah, langkah, jalan);
    // Empty results are cached too, so a failed combination is not built again.
    _sprite.emplace(key, s);
    return s;
}

Sprite QvTunggangan::_buat(int model, int warna, int arah, int langkah, bool jalan) {
    if (_palet.empty()) return {};
    const ModelMob& m = _model[model];
    size_t c = (size_t)((jalan ? QvMob::CHUNK_JALAN : QvMob::CHUNK_DIAM) + mod_positif(arah, 4));
    if (c >= m.chunk.size() || m.chunk[c].empty()) return {};
    const auto& blok = m.chunk[c];
    // Added in 64 bits, so the range check sees the true sum.
    int64_t frame = (int64_t)m.frame_awal + blok[mod_positif(langkah, (int64_t)blok.size())];
    if (frame < 0 || frame >= _epf.count) return {};
    FrameEpf f = _epf.frame_signed((int)frame);
    if (f.kosong()) return {};
    // A palette number past the end falls back to the first palette, which the check at the top
    // guarantees.
    const Palet& dasar = m.palet < (int)_palet.size() ? _palet[m.palet] : _palet[0];
    Palet pal = QvWarna::palet(dasar, warna, 0, false);
    auto topeng = _epf.topeng((int)frame, f.width, f.height);
    mesin::Image img = QvAssets::gambar_indeks(f.piksel, f.width, f.height, pal, std::span<const uint8_t>(topeng));
    if (img.empty()) return {};
    Sprite s;
    s.tex = mesin::Texture::from_image(std::move(img));
    s.offset = mesin::Vec2((float)f.left, (float)f.top);
    return s;
}

}  // namespace aset
