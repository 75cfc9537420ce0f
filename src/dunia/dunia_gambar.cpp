// Pictures composed from character layers: the own portrait and the body
// picture of a clicked player.
#include <algorithm>
#include <cmath>

#include "aset/qvchar.h"
#include "dunia/dunia.h"
#include "mesin/clock.h"

namespace dunia {

namespace {

constexpr int LOOK_KELOMPOK = 10000;
constexpr std::array<const char*, 2> BERKAS_BADAN{"body", "coat"};
constexpr std::array<const char*, 4> BERKAS_SENJATA{"sword", "spear", "bow", "fan"};
constexpr std::array<int, 6> BADAN_BERSEPATU{0, 1, 57, 58, 160, 161};
constexpr std::array<int, 12> URUT_CADANGAN{62, 57, 58, 50, 59, 51, 52, 53, 54, 56, 55, 61};
constexpr int LAPIS_BADAN = 50;
constexpr int LAPIS_SEPATU = 58;

bool tanpa_model(int m) { return m == protokol::TIDAK_DIPAKAI || m == 255; }

mesin::Rect kotak_sprite(const aset::Sprite& s) {
    return {s.offset.x, s.offset.y, (float)s.tex->width(), (float)s.tex->height()};
}

mesin::Rect gabung(const mesin::Rect& a, const mesin::Rect& b) {
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const float x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

struct BagianLapis {
    const char* bagian;
    int model;
    int warna;
};

}  // namespace

aset::Sprite Dunia::_sprite_bagian(const std::string& bagian, int model, int arah, int step, int warna, int dasar,
                                   int kulit) {
    if (!_karakter) return {};
    const bool badan = bagian == "body";
    const bool senjata = bagian == "senjata";
    if (!badan && !senjata) return _karakter->sprite(bagian, model, arah, step, warna, dasar, kulit);
    const auto kelompok = [&](auto const& berkas) -> aset::Sprite {
        const size_t f = (size_t)(model / LOOK_KELOMPOK);
        if (f < berkas.size()) {
            aset::Sprite s = _karakter->sprite(berkas[f], model % LOOK_KELOMPOK, arah, step, warna, dasar, kulit);
            if (!s.kosong()) return s;
        }
        for (const char* b : berkas) {
            aset::Sprite s = _karakter->sprite(b, model, arah, step, warna, dasar, kulit);
            if (!s.kosong()) return s;
        }
        return {};
    };
    return badan ? kelompok(BERKAS_BADAN) : kelompok(BERKAS_SENJATA);
}

void Dunia::_segarkan_potret() {
    const Entitas* e = diri();
    if (!e || !_karakter) return;
    const BagianLapis lapis[] = {{"body", e->armor, e->armor_color},     {"face", e->face, e->face_color},
                                 {"facedec", e->jenggot, e->jenggot_warna}, {"hair", e->hair, e->hair_color},
                                 {"hairdec", e->mahkota, e->mahkota_warna}, {"helmet", e->helm, e->helm_warna}};
    std::array<int, 19> kunci{};
    for (size_t i = 0; i < 6; ++i) {
        kunci[3 * i] = (int)i;
        kunci[3 * i + 1] = lapis[i].model;
        kunci[3 * i + 2] = lapis[i].warna;
    }
    kunci[18] = e->skin;
    if (_potret_lapis == kunci) return;
    _potret_lapis = kunci;
    Potret p;
    p.sisi = POTRET_PIKSEL;
    std::optional<mesin::Rect> wajah;
    for (const BagianLapis& l : lapis) {
        if (tanpa_model(l.model)) continue;
        aset::Sprite s = _sprite_bagian(l.bagian, l.model, 2, 0, l.warna, GERAK_DIAM, e->skin);
        if (s.kosong()) continue;
        const mesin::Rect r = kotak_sprite(s);
        if (std::string_view(l.bagian) == "face") wajah = r;
        p.gambar.kotak = p.gambar.lapis.empty() ? r : gabung(p.gambar.kotak, r);
        p.gambar.lapis.push_back(std::move(s));
    }
    if (!wajah) return;
    const float sisi = std::floor(1.7f * std::max(wajah->w, wajah->h));
    const mesin::Vec2 pusat = wajah->center() - mesin::Vec2{0, 0.08f * sisi};
    p.potong = {pusat.x - sisi / 2, pusat.y - sisi / 2, sisi, sisi};
    _ui.set_potret(p);
}

GambarLapis Dunia::_gambar_badan(uint32_t id) {
    GambarLapis out;
    auto it = entities.find(id);
    if (it == entities.end() || !_karakter) return out;
    // A copy, standing where it is: the entity's own drawn position and
    // animation are left alone.
    Entitas e = it->second;
    e.aksi.reset();
    e.emosi.reset();
    if (e.state == 3) e.state = 0;

    const int arah = 2;
    const bool bersenjata = e.senjata != protokol::TIDAK_DIPAKAI;
    const int dasar = bersenjata ? GERAK_DIAM_SENJATA : GERAK_DIAM;
    const int step = (int)((mesin::Clock::msec() / 180) % 6);
    const bool bersepatu = e.armor >= LOOK_KELOMPOK ||
                           std::find(BADAN_BERSEPATU.begin(), BADAN_BERSEPATU.end(), e.armor) != BADAN_BERSEPATU.end();
    const int sepatu = bersepatu ? e.sepatu : protokol::TIDAK_DIPAKAI;
    const auto bagian_lapis = [&](int lapis) -> std::vector<BagianLapis> {
        switch (lapis) {
            case 50: return {{"body", e.armor, e.armor_color}};
            case 51: return {{"face", e.face, e.face_color}};
            case 52: return {{"facedec", e.jenggot, e.jenggot_warna}};
            case 53: return {{"hair", e.hair, e.hair_color}};
            case 54: return {{"helmet", e.helm, e.helm_warna}, {"hairdec", e.mahkota, e.mahkota_warna}};
            case 55: return {{"senjata", e.senjata, e.senjata_warna}};
            case 56: return {{"shield", e.perisai, e.perisai_warna}};
            case 57: return {{"mantle", e.jubah, e.jubah_warna}};
            case 58: return {{"shoes", sepatu, e.sepatu_warna}};
            default: return {};
        }
    };
    std::vector<int> urut = _karakter->urutan_lapis(dasar + arah, step);
    if (urut.empty()) urut.assign(URUT_CADANGAN.begin(), URUT_CADANGAN.end());
    std::vector<std::pair<int, std::vector<aset::Sprite>>> per_lapis;
    bool sepatu_di_atas = false;
    for (int lapis : urut) {
        std::vector<aset::Sprite> s;
        for (const BagianLapis& b : bagian_lapis(lapis)) {
            if (tanpa_model(b.model)) continue;
            aset::Sprite sp = _sprite_bagian(b.bagian, b.model, arah, step, b.warna, dasar, e.skin);
            if (sp.kosong()) continue;
            if (lapis == LAPIS_BADAN && sp.lapis_di_atas == LAPIS_SEPATU) sepatu_di_atas = true;
            s.push_back(std::move(sp));
        }
        per_lapis.emplace_back(lapis, std::move(s));
    }
    // Shoes that the body lifts above itself come right after it.
    if (sepatu_di_atas) {
        auto s = std::find_if(per_lapis.begin(), per_lapis.end(), [](const auto& p) { return p.first == LAPIS_SEPATU; });
        if (s != per_lapis.end()) {
            auto isi = std::move(*s);
            per_lapis.erase(s);
            auto b = std::find_if(per_lapis.begin(), per_lapis.end(), [](const auto& p) { return p.first == LAPIS_BADAN; });
            if (b != per_lapis.end()) per_lapis.insert(b + 1, std::move(isi));
            else per_lapis.push_back(std::move(isi));
        }
    }
    for (auto& [lapis, sprites] : per_lapis)
        for (aset::Sprite& sp : sprites) {
            const mesin::Rect r = kotak_sprite(sp);
            out.kotak = out.lapis.empty() ? r : gabung(out.kotak, r);
            out.lapis.push_back(std::move(sp));
        }
    return out;
}

}  // namespace dunia
