/*
 * Resolves a spell name to an effect number and turns one frame of that effect into a cropped,
 * scaled icon. Names from the JSON document and names asked for go through the same normalisation,
 * so case and outer blanks do not matter. texture caches under the resolved key, while gambar does
 * the work anew each time.
 */
#include "aset/qvikonsihir.h"

#include <algorithm>

#include "mesin/files.h"
#include "mesin/json.h"
#include "mesin/log.h"

namespace aset {

std::string huruf_kecil_rapi(std::string_view nama) {
    const char* spasi = " \t\r\n\v\f";
    size_t a = nama.find_first_not_of(spasi);
    if (a == std::string_view::npos) return {};
    size_t b = nama.find_last_not_of(spasi);
    std::string s(nama.substr(a, b - a + 1));
    // Only the bytes A to Z change, whatever the locale, so multi-byte UTF-8 letters pass through
    // untouched.
    for (auto& c : s)
        if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
    return s;
}

std::map<std::string, int, std::less<>> QvIkonSihir::baca_peta(std::string_view teks) {
    std::map<std::string, int, std::less<>> peta;
    auto doc = mesin::parse_json(teks);
    if (!doc || !doc->is_object()) return peta;
    auto it = doc->find("sihir");
    if (it == doc->end() || !it->is_object()) return peta;
    for (auto& [nama, nilai] : it->items()) {
        if (!nilai.is_number_integer()) continue;
        int64_t v = nilai.get<int64_t>();
        // The range is checked before the narrowing to int. Zero is accepted here, but nomor_efek
        // also uses 0 for "none", so such an entry gives no icon.
        if (v < 0 || v > 0x7fffffff) continue;
        peta[huruf_kecil_rapi(nama)] = (int)v;
    }
    return peta;
}

// efek is held as a plain pointer and not owned, so it must outlive this object. If the file is
// missing the map stays empty and lookups give 0.
QvIkonSihir::QvIkonSihir(QvEfek* efek) : _efek(efek) {
    auto path = mesin::res_path("data/ikon_sihir.json");
    auto teks = mesin::read_text(path);
    if (!teks) {
        std::string baris = "[ikon sihir] ";
        baris += mesin::path_to_utf8(path);
        baris += " tidak ada; semua sihir memakai simbol buatan";
        mesin::log_line(baris);
        return;
    }
    _peta = baca_peta(*teks);
    mesin::log_line(mesin::strf("[ikon sihir] %d sihir berikon efek", (int)_peta.size()));
}

// The keys are taken as given and must already be trimmed and lower case, or the normalised
// lookups will not find them.
QvIkonSihir::QvIkonSihir(QvEfek* efek, std::map<std::string, int, std::less<>> peta)
    : _efek(efek), _peta(std::move(peta)) {}

std::string QvIkonSihir::kunci(std::string_view nama) const {
    std::string k = huruf_kecil_rapi(nama);
    // The full name goes first, so a name with a suffix can have its own entry: "Api (2)" gives
    // "api (2)" if listed, else "api".
    if (_peta.count(k)) return k;
    size_t p = k.rfind(" (");
    if (p != std::string::npos && p > 0) k.resize(p);
    return k;
}

int QvIkonSihir::nomor_efek(std::string_view nama) const {
    auto it = _peta.find(kunci(nama));
    return it == _peta.end() ? 0 : it->second;
}

mesin::Image QvIkonSihir::gambar(std::string_view nama) {
    int efek = nomor_efek(nama);
    if (efek == 0 || !_efek || !_efek->siap()) return {};
    int langkah = _efek->langkah_ikon(efek);
    if (langkah < 0) return {};
    GambarEfek g = _efek->gambar(efek, langkah);
    if (g.kosong()) return {};
    mesin::IRect u = g.img.used_rect();
    if (u.w <= 0 || u.h <= 0) return {};
    mesin::Image img = g.img.sub_image(u);
    int panjang = std::max(u.w, u.h);
    if (panjang == UKURAN) return img;
    // A 32 x 20 crop doubles to 64 x 40. A 200 x 1 crop scales by 0.32, and its height would round
    // to 0 without the lower limit of 1.
    double skala = (double)UKURAN / panjang;
    int w = std::max(1, (int)std::lround(u.w * skala));
    int h = std::max(1, (int)std::lround(u.h * skala));
    return img.resized(w, h, panjang < UKURAN ? mesin::ResizeFilter::Nearest : mesin::ResizeFilter::Lanczos);
}

std::shared_ptr<mesin::Texture> QvIkonSihir::texture(std::string_view nama) {
    std::string k = kunci(nama);
    if (auto it = _cache.find(k); it != _cache.end()) return it->second;
    std::shared_ptr<mesin::Texture> tex;
    mesin::Image img = gambar(nama);
    if (!img.empty()) tex = mesin::Texture::from_image(std::move(img), {.linear = true});
    _cache.emplace(std::move(k), tex);
    return tex;
}

}  // namespace aset
