// Pictures composed from character layers: the own portrait and the body
// picture of a clicked player. Both use the player composition of the
// entity drawing.
#include <algorithm>
#include <cmath>

#include "aset/qvchar.h"
#include "dunia/dunia.h"
#include "dunia/gambar_entitas.h"
#include "mesin/clock.h"

namespace dunia {

namespace {

// One row of the portrait's layer table: the part name the sprite lookup takes, with the entity's
// model and colour for it.
struct BagianLapis {
    const char* bagian;
    int model;
    int warna;
};

}  // namespace

aset::Sprite Dunia::_sprite_bagian(const std::string& bagian, int model, int arah, int step, int warna, int dasar,
                                   int kulit) {
    if (!_karakter) return {};
    return SusunPemain::sprite_bagian(*_karakter, bagian, model, arah, step, warna, dasar, kulit);
}

// Step is fixed at 0, and without a character reader the answer is false.
bool Dunia::_ada_bagian(const std::string& bagian, int model, int arah, int dasar) {
    return _karakter && SusunPemain::ada_bagian(*_karakter, bagian, model, arah, 0, dasar);
}

void Dunia::_segarkan_potret() {
    const Entitas* e = diri();
    if (!e || !_karakter) return;
    const BagianLapis lapis[] = {{"body", e->armor, e->armor_color},     {"face", e->face, e->face_color},
                                 {"facedec", e->jenggot, e->jenggot_warna}, {"hair", e->hair, e->hair_color},
                                 {"hairdec", e->mahkota, e->mahkota_warna}, {"helmet", e->helm, e->helm_warna}};
    // Three slots per layer plus one for the skin, 6 * 3 + 1 = 19: the helmet (i = 5) fills 15 to
    // 17 and the skin goes in 18.
    std::array<int, 19> kunci{};
    for (size_t i = 0; i < 6; ++i) {
        kunci[3 * i] = (int)i;
        kunci[3 * i + 1] = lapis[i].model;
        kunci[3 * i + 2] = lapis[i].warna;
    }
    kunci[18] = e->skin;
    // An empty _potret_lapis equals no key, so the first call always composes; later calls stop
    // here until a model, a colour or the skin differs.
    if (_potret_lapis == kunci) return;
    _potret_lapis = kunci;
    Potret p;
    p.sisi = POTRET_PIKSEL;
    std::optional<mesin::Rect> wajah;
    for (const BagianLapis& l : lapis) {
        if (tanpa_model(l.model)) continue;
        aset::Sprite s = _sprite_bagian(l.bagian, l.model, 2, 0, l.warna, GERAK_DIAM, e->skin);
        if (s.kosong()) continue;
        // The face's box must be taken before the sprite is moved into the picture below.
        if (std::string_view(l.bagian) == "face") wajah = kotak_sprite(s);
        tambah_lapis(p.gambar, std::move(s));
    }
    if (!wajah) return;
    // The crop is a square around the face, shifted up a little. A 20 by 24 face gives floor(1.7 *
    // 24) = 40 a side, its centre raised by 0.08 * 40 = 3.2.
    const float sisi = std::floor(1.7f * std::max(wajah->w, wajah->h));
    const mesin::Vec2 pusat = wajah->center() - mesin::Vec2{0, 0.08f * sisi};
    p.potong = {pusat.x - sisi / 2, pusat.y - sisi / 2, sisi, sisi};
    _ui.set_potret(p);
}

GambarLapis Dunia::gambar_badan(uint32_t id) {
    GambarLapis out;
    auto it = entities.find(id);
    if (it == entities.end() || !_karakter) return out;
    // Standing, facing down, with no action or emote; a rider is drawn
    // standing. The entity's own drawn position and animation are left alone.
    const Entitas& e = it->second;
    GerakPemain g;
    g.arah = 2;
    g.dasar = e.senjata != protokol::TIDAK_DIPAKAI ? GERAK_DIAM_SENJATA : GERAK_DIAM;
    // The clock picks the idle frame, each held for DIAM_MSEC, so calls at different times can
    // return different frames.
    g.step = (int)((mesin::Clock::msec() / GambarEntitas::DIAM_MSEC) % GambarEntitas::DIAM_FRAME);
    // The head takes the body's motion and step, so both show the same frame.
    g.dasar_kepala = g.dasar;
    g.step_kepala = g.step;
    SusunPemain susun;
    susun.set_aset(_karakter, nullptr);
    std::vector<SpriteBagian> sprites;
    susun.susun(e, g, sprites);
    for (SpriteBagian& s : sprites) tambah_lapis(out, std::move(s.sprite));
    return out;
}

}  // namespace dunia
