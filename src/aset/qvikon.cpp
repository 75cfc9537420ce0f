/*
 * Loads one indexed-frame file and one palette from an archive at construction, then turns single
 * frames into textures on request. A missing archive, entry or palette ends the constructor early
 * with _siap still false, and texture then gives null for the life of the object.
 */
#include "aset/qvikon.h"

#include <string>

#include "mesin/log.h"

namespace aset {

QvIkonKelas::QvIkonKelas(const std::filesystem::path& folder) {
    auto path = folder / "bint2.dat";
    if (!mesin::exists(path)) {
        std::string baris = "[ikon] bint2.dat tidak ada di ";
        baris += mesin::path_to_utf8(folder);
        mesin::log_line(baris);
        return;
    }
    ArsipDat arsip = QvAssets::read_dat(path);
    auto epf = arsip.cari("icon.epf");
    auto pal = arsip.cari("userlist.pal");
    if (!epf || !pal) {
        std::string baris = "[ikon] isi bint2.dat tidak lengkap: ";
        baris += std::to_string(arsip.size());
        baris += " entri";
        mesin::log_line(baris);
        return;
    }
    auto palet = baca_palet(*pal);
    if (palet.empty()) return;
    _palet = std::move(palet.front());
    _epf = QvAssets::Epf(*epf);
    _siap = true;
    mesin::log_line(mesin::strf("[ikon] icon.epf siap: %d frame, palet %d warna", _epf.count, (int)_palet.size()));
}

std::shared_ptr<mesin::Texture> QvIkonKelas::texture(int nomor) {
    // Refused numbers return before the cache is touched, so they never take up entries in it.
    if (!_siap || nomor <= 0) return nullptr;
    if (auto it = _cache.find(nomor); it != _cache.end()) return it->second;
    std::shared_ptr<mesin::Texture> tex;
    FrameEpf f = _epf.frame(nomor - 1);
    if (!f.kosong()) {
        mesin::Image img = QvAssets::gambar_indeks(f.piksel, f.width, f.height, _palet);
        if (!img.empty()) tex = mesin::Texture::from_image(std::move(img));
    }
    // A null result is stored too, so a frame without a picture is decoded once and not on each
    // request.
    _cache.emplace(nomor, tex);
    return tex;
}

}  // namespace aset
