/*
 * Turns an entity's state into sprites and draws them at its foot point. For a player, the current
 * action, emote, riding or walking state is reduced to a motion and frame, and the composer then
 * stacks the part sprites in the layer order of that motion; creatures take a single sprite from
 * their own reader, and items an icon. Drawing also writes back to the entity: expired actions and
 * emotes are dropped and its top edge is stored. The moving foot points live in the world's
 * `visual` table, so walking is judged by the distance between that point and the entity's cell.
 * Composed layer orders and emote icons are cached until the readers are replaced.
 */
#include "dunia/gambar_entitas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "aset/qvchar.h"
#include "aset/qvitem.h"
#include "aset/qvmob.h"
#include "aset/qvtunggangan.h"
#include "mesin/canvas.h"
#include "mesin/clock.h"
#include "mesin/font.h"

namespace dunia {

namespace {

constexpr float PI = 3.14159265358979f;
constexpr int UKURAN_NAMA = 12;
constexpr int UKURAN_PENANDA = 10;
constexpr mesin::Color WARNA_NAMA{1.0f, 1.0f, 0.6f};
constexpr mesin::Color WARNA_SOROT{0.45f, 0.55f, 1.0f, 0.16f};
constexpr mesin::Color WARNA_SOROT_GARIS{0.42f, 0.52f, 1.0f, 0.95f};
constexpr mesin::Color WARNA_CINCIN{1.0f, 0.9f, 0.3f, 0.8f};
constexpr mesin::Color WARNA_TEPI_PENANDA{0.0f, 0.0f, 0.0f, 0.6f};
constexpr mesin::Color WARNA_MAKHLUK{1.0f, 0.4f, 0.4f};
constexpr mesin::Color WARNA_NPC{0.5f, 0.8f, 1.0f};
constexpr mesin::Color WARNA_BARANG{1.0f, 0.9f, 0.4f};

// Wraps any direction into 0 ... 3, negative ones too: -1 gives 3 and 6 gives 2.
int arah4(int dir) { return ((dir % 4) + 4) % 4; }

// The foot point of the entity's cell: the middle of its bottom edge, hence y + 1.
mesin::Vec2 titik_tujuan(const Entitas& e) {
    return {(float)e.x * Dunia::TILE + Dunia::TILE / 2.0f, (float)(e.y + 1) * Dunia::TILE};
}

bool lapis_kepala(int lapis) { return std::find(LAPIS_KEPALA.begin(), LAPIS_KEPALA.end(), lapis) != LAPIS_KEPALA.end(); }

}  // namespace

// --- composition -------------------------------------------------------------------

void SusunPemain::set_aset(aset::QvChar* karakter, aset::QvTunggangan* tunggangan) {
    _karakter = karakter;
    _tunggangan = tunggangan;
    // The cached orders came from the previous character reader, so they must not outlive it.
    _urutan.clear();
}

// The layer order for one motion frame, asked from the reader once and then cached. The step is
// wrapped into the motion's frame count first, so with 4 frames step 5 shares the entry of step 1
// and step -1 that of step 3. An empty order is cached as well and leads to the fallback order.
// The result may view a cache entry, so it must not be kept across `set_aset`.
std::span<const int> SusunPemain::urutan(int gerak, int step) {
    if (_karakter) {
        const int n = _karakter->jumlah_frame_gerak(gerak);
        if (n > 0) {
            const std::pair<int, int> kunci{gerak, ((step % n) + n) % n};
            auto it = _urutan.find(kunci);
            if (it == _urutan.end()) it = _urutan.emplace(kunci, _karakter->urutan_lapis(gerak, kunci.second)).first;
            if (!it->second.empty()) return it->second;
        }
    }
    return URUT_CADANGAN;
}

namespace {

// The two overloads let the file-group lookup below work for sprites and for plain existence tests
// alike; its `return {}` then means an empty sprite or false.
bool kosong(const aset::Sprite& s) { return s.kosong(); }
bool kosong(bool ada) { return !ada; }

// A part through the file-group rule: for the body and the weapon, file
// m / LOOK_KELOMPOK of the group with model m mod LOOK_KELOMPOK first, then
// every file of the group with the whole number; other parts directly.
// `cari` (part file, model) gives what is found, the first that is not empty.
template <typename Cari>
auto lewat_kelompok(std::string_view bagian, int model, Cari cari) -> decltype(cari(bagian, model)) {
    const bool badan = bagian == "body";
    if (!badan && bagian != "senjata") return cari(bagian, model);
    const auto kelompok = [&](const auto& berkas) -> decltype(cari(bagian, model)) {
        const size_t f = (size_t)(model / LOOK_KELOMPOK);
        // Negative models and models past the last file skip this step and go to the full search.
        // Model LOOK_KELOMPOK + 7 asks the second file for model 7 here, and if that is empty, the
        // loop below asks the files in turn for the undivided number.
        if (model >= 0 && f < berkas.size()) {
            auto s = cari(berkas[f], model % LOOK_KELOMPOK);
            if (!kosong(s)) return s;
        }
        for (const char* b : berkas) {
            auto s = cari(b, model);
            if (!kosong(s)) return s;
        }
        return {};
    };
    return badan ? kelompok(BERKAS_BADAN) : kelompok(BERKAS_SENJATA);
}

}  // namespace

aset::Sprite SusunPemain::sprite_bagian(aset::QvChar& karakter, std::string_view bagian, int model, int arah, int step,
                                        int warna, int dasar, int kulit) {
    return lewat_kelompok(bagian, model, [&](std::string_view b, int m) {
        return karakter.sprite(b, m, arah, step, warna, dasar, kulit);
    });
}

// Goes through the same file-group rule as `sprite_bagian`, so both look in the same files in the
// same order.
bool SusunPemain::ada_bagian(aset::QvChar& karakter, std::string_view bagian, int model, int arah, int step,
                             int dasar) {
    return lewat_kelompok(bagian, model,
                          [&](std::string_view b, int m) { return karakter.ada_sprite(b, m, arah, step, dasar); });
}

// Shoes are hidden under a body numbered 0 ... LOOK_KELOMPOK - 1 unless it is listed in
// BADAN_BERSEPATU. Other body numbers keep the player's shoes.
int SusunPemain::sepatu_tampak(const protokol::RupaPemain& rupa) {
    const int b = rupa.armor;
    if (b >= 0 && b < LOOK_KELOMPOK && std::find(BADAN_BERSEPATU.begin(), BADAN_BERSEPATU.end(), b) == BADAN_BERSEPATU.end())
        return protokol::TIDAK_DIPAKAI;
    return rupa.sepatu;
}

// Appends the sprites of one layer to `keluar`; a part without a model or without a sprite adds
// nothing. `dasar` is the motion for direction 0, so `dasar + arah` is the actual motion number.
void SusunPemain::sprite_lapis(const protokol::RupaPemain& rupa, int lapis, int arah, int dasar, int step, bool jalan,
                               std::vector<SpriteBagian>& keluar) {
    // The mount comes from its own reader and takes its look from `disguise`, so it is handled
    // before the character reader is required.
    if (lapis == LAPIS_TUNGGANGAN) {
        if (!_tunggangan) return;
        aset::Sprite s = _tunggangan->sprite(rupa.disguise, arah, step, jalan);
        if (!s.kosong()) keluar.push_back({std::move(s), "tunggangan"});
        return;
    }
    if (!_karakter) return;
    const auto satu = [&](const char* bagian, int model, int warna) {
        if (tanpa_model(model)) return;
        aset::Sprite s;
        const std::string_view nama = bagian;
        // During an emote motion the face is looked for in the emotion sprites first; if none is
        // there, the normal face part is used.
        if (nama == "face" && gerak_emosi(dasar + arah))
            s = _karakter->sprite("emotion", model, arah, step, warna, dasar, rupa.skin);
        if (s.kosong()) s = sprite_bagian(*_karakter, nama, model, arah, step, warna, dasar, rupa.skin);
        if (!s.kosong()) keluar.push_back({std::move(s), bagian});
    };
    switch (lapis) {
        case 50: satu("body", rupa.armor, rupa.armor_color); break;
        case 51: satu("face", rupa.face, rupa.face_color); break;
        case 52: satu("facedec", rupa.jenggot, rupa.jenggot_warna); break;
        case 53: satu("hair", rupa.hair, rupa.hair_color); break;
        // One layer with two parts: the second is appended later and is therefore drawn over the
        // helmet.
        case 54:
            satu("helmet", rupa.helm, rupa.helm_warna);
            satu("hairdec", rupa.mahkota, rupa.mahkota_warna);
            break;
        case 55: satu("senjata", rupa.senjata, rupa.senjata_warna); break;
        case 56: satu("shield", rupa.perisai, rupa.perisai_warna); break;
        case 57: satu("mantle", rupa.jubah, rupa.jubah_warna); break;
        case 58: satu("shoes", sepatu_tampak(rupa), rupa.sepatu_warna); break;
        default: break;  // layers without parts draw nothing
    }
}

// Appends the player's sprites to `keluar` from back to front without clearing it, so a caller
// that reuses a list empties it first. The order follows the body's motion even when the head
// plays an emote of its own.
void SusunPemain::susun(const protokol::RupaPemain& rupa, const GerakPemain& g, std::vector<SpriteBagian>& keluar) {
    if (!_karakter) return;
    const std::span<const int> urut = urutan(g.dasar + g.arah, g.step);
    // Copied because the emote case below removes the weapon and the shield, which must not change
    // the cached order.
    _urut.assign(urut.begin(), urut.end());
    if (g.kepala_emosi)
        std::erase_if(_urut, [](int l) { return l == LAPIS_SENJATA || l == LAPIS_PERISAI; });
    _buf.clear();
    _rentang.clear();
    bool sepatu_di_atas = false;
    for (int lapis : _urut) {
        const size_t awal = _buf.size();
        // During an emote the head layers take the head's motion and frame while the others stay
        // with the body's.
        const bool kepala = g.kepala_emosi && lapis_kepala(lapis);
        if (lapis != LAPIS_TUNGGANGAN || g.tunggang)
            sprite_lapis(rupa, lapis, g.arah, kepala ? g.dasar_kepala : g.dasar, kepala ? g.step_kepala : g.step, g.jalan,
                         _buf);
        // A body sprite can ask for the shoes to be above it; one such sprite is enough to move
        // the whole shoe layer.
        if (lapis == LAPIS_BADAN)
            for (size_t i = awal; i < _buf.size(); ++i)
                if (_buf[i].sprite.lapis_di_atas == LAPIS_SEPATU) sepatu_di_atas = true;
        // Each layer keeps its range within the buffer, even when empty, so reordering moves
        // ranges and leaves the sprites where they are.
        _rentang.push_back({lapis, awal, _buf.size() - awal});
    }
    // Shoes that the body lifts above itself come right after it.
    if (sepatu_di_atas) {
        const auto cari = [this](int lapis) {
            return std::find_if(_rentang.begin(), _rentang.end(), [lapis](const Rentang& r) { return r.lapis == lapis; });
        };
        auto s = cari(LAPIS_SEPATU);
        if (s != _rentang.end()) {
            // Copied before erasing, since the erase invalidates the iterator; the body is
            // searched afterwards for the same reason. The order shoes, body, hair becomes body,
            // shoes, hair.
            const Rentang sepatu = *s;
            _rentang.erase(s);
            auto b = cari(LAPIS_BADAN);
            _rentang.insert(b == _rentang.end() ? b : b + 1, sepatu);
        }
    }
    for (const Rentang& r : _rentang)
        for (size_t i = r.awal; i < r.awal + r.jumlah; ++i) keluar.push_back(std::move(_buf[i]));
}

// --- the entity drawing -------------------------------------------------------------

GambarEntitas::GambarEntitas(Dunia& dunia) : _dunia(dunia) {}
GambarEntitas::~GambarEntitas() = default;

void GambarEntitas::set_aset(aset::QvChar* karakter, aset::QvMob* makhluk, aset::QvTunggangan* tunggangan,
                             aset::QvItem* ikon) {
    _susun.set_aset(karakter, tunggangan);
    _makhluk = makhluk;
    _ikon = ikon;
    _ikon_emosi.clear();
}

// The entity's current foot point on the map. An entity without one is entered at its cell's foot
// point, so it starts out standing rather than sliding in.
mesin::Vec2 GambarEntitas::_titik(const Entitas& e) {
    return _dunia.visual.try_emplace(e.id, titik_tujuan(e)).first->second;
}

bool GambarEntitas::_sedang_jalan(const Entitas& e) { return (titik_tujuan(e) - _titik(e)).length() > 1.0f; }

// The walking frame, from how much of the step is left: an even `e.step` shows frame 1 and then 2,
// an odd one 3 and then 0, so two steps in a row play 1, 2, 3, 0. With a quarter of a tile left,
// 0.75 is compared with LANGKAH_MENDARAT. A distance over one tile counts as a full tile, and
// within one pixel the entity stands.
int GambarEntitas::_langkah(const Entitas& e) {
    const float jarak = (titik_tujuan(e) - _titik(e)).length();
    if (jarak <= 1.0f) return 0;
    const float sisa = std::clamp(jarak / (float)Dunia::TILE, 0.0f, 1.0f);
    const bool mendarat = 1.0f - sisa >= (float)LANGKAH_MENDARAT;
    if (e.step % 2 == 0) return mendarat ? 2 : 1;
    return mendarat ? 0 : 3;
}

// Must run before the motion is chosen, which looks at whether an action or emote is set and not
// at whether its time is up.
void GambarEntitas::_bersihkan(Entitas& e, double sekarang) {
    if (e.aksi && sekarang - e.aksi_mulai >= e.aksi_lama) e.aksi.reset();
    if (e.emosi && sekarang - e.emosi_mulai >= EMOSI_LAMA) e.emosi.reset();
}

// The frame count of a motion in one direction, from the character reader if it knows the motion,
// else a fallback by range of motion number. The result is at least 1.
int GambarEntitas::_frame_gerak_arah(int gerak, int arah) const {
    const aset::QvChar* k = _susun.karakter();
    const int n = k ? k->jumlah_frame_gerak(gerak + arah) : 0;
    if (n > 0) return n;
    if (gerak < 12) return 4;
    if (gerak < 24) return 2;
    if (gerak < GERAK_DIAM) return 1;
    return 6;
}

int GambarEntitas::_langkah_aksi(const Entitas& e, double sekarang) const {
    if (!e.aksi) return 0;
    const double bagian = e.aksi_lama > 0 ? (sekarang - e.aksi_mulai) / e.aksi_lama : 1.0;
    // Capped below 1 so the last moment stays on the last frame: with 6 frames, half the time
    // gives frame 3 and the end gives floor(5.994) = 5. An action without a duration goes straight
    // to its last frame.
    const double t = std::min(std::max(bagian, 0.0), 0.999);
    return (int)std::floor(t * _frame_gerak_arah(*e.aksi, arah4(e.dir)));
}

// Chooses the motion by priority: action, then emote, riding, walking and standing. An emote shows
// only while the player neither rides nor walks. `tunggang` stays set during an action, so the
// mount is still drawn then.
GerakPemain GambarEntitas::_gerak_pemain(const Entitas& e, double sekarang, int64_t msec) {
    GerakPemain g;
    g.arah = arah4(e.dir);
    g.jalan = _sedang_jalan(e);
    g.tunggang = e.state == 3;
    const int langkah = _langkah(e);
    const bool bersenjata = e.senjata != protokol::TIDAK_DIPAKAI;
    // Taken from the common clock rather than per entity, so standing players change frame
    // together.
    const int diam = (int)((msec / DIAM_MSEC) % DIAM_FRAME);
    if (e.aksi) {
        g.dasar = *e.aksi;
        g.step = _langkah_aksi(e, sekarang);
    } else if (e.emosi && !g.tunggang && !g.jalan) {
        const int n = *e.emosi;
        const double lama = std::max(0.0, sekarang - e.emosi_mulai);
        g.kepala_emosi = true;
        // The kiss has a motion per direction, so the direction may be added to its base as usual.
        // The other emotes have one motion for all directions: subtracting the direction here
        // cancels the later addition, and `dasar + arah` comes out as EMOSI_GERAK_AWAL + n.
        g.dasar_kepala = n == EMOSI_KISS ? EMOSI_GERAK_AWAL + EMOSI_KISS : EMOSI_GERAK_AWAL + n - g.arah;
        // The dance runs through 4 frames at 5 per second: after 1.3 s, floor(6.5) = 6 gives frame
        // 2. Other emotes hold frame 0.
        g.step_kepala = n == EMOSI_DANSA ? (int)std::floor(lama * 5) % 4 : 0;
        if (n == EMOSI_KISS) {
            g.dasar = g.dasar_kepala;
            g.step = g.step_kepala;
        } else {
            g.dasar = GERAK_DIAM;
            g.step = diam;
        }
        // Returns early because the code at the end would overwrite the head's motion with the
        // body's.
        return g;
    } else if (g.tunggang) {
        g.dasar = GERAK_TUNGGANG;
        g.step = g.jalan ? langkah : 0;
    } else if (g.jalan) {
        g.dasar = bersenjata ? GERAK_JALAN_SENJATA : GERAK_JALAN;
        g.step = langkah;
    } else {
        g.dasar = bersenjata ? GERAK_DIAM_SENJATA : GERAK_DIAM;
        g.step = diam;
    }
    g.dasar_kepala = g.dasar;
    g.step_kepala = g.step;
    return g;
}

void GambarEntitas::_bagian_pemain(Entitas& e, std::vector<SpriteBagian>& keluar) {
    const double sekarang = mesin::Clock::seconds();
    _bersihkan(e, sekarang);
    _susun.susun(e, _gerak_pemain(e, sekarang, mesin::Clock::msec()), keluar);
}

aset::Sprite GambarEntitas::_sprite_mob(const Entitas& e) {
    if (!_makhluk) return {};
    const int arah = arah4(e.dir);
    if (_sedang_jalan(e)) return _makhluk->sprite(e.look, arah, _langkah(e), e.color, true);
    const int diam = _makhluk->langkah_diam(e.look, arah, (double)mesin::Clock::msec() / 1000.0);
    return _makhluk->sprite(e.look, arah, diam, e.color, false);
}

// Gives the sprites without drawing them, appended to `keluar`, from the same composition the
// drawing uses. Items give none.
void GambarEntitas::sprite_entitas(Entitas& e, std::vector<SpriteBagian>& keluar) {
    if (e.kind == "player") {
        _bagian_pemain(e, keluar);
        return;
    }
    _bersihkan(e, mesin::Clock::seconds());
    if (e.kind == "item") return;
    aset::Sprite s = _sprite_mob(e);
    if (!s.kosong()) keluar.push_back({std::move(s), "mob"});
}

// Made on first use and kept. There is one slot for the name size and one for everything else, so
// callers use just the two sizes defined above.
mesin::Font* GambarEntitas::_font(int ukuran) {
    std::shared_ptr<mesin::Font>& f = ukuran == UKURAN_NAMA ? _font_nama : _font_penanda;
    if (!f) f = mesin::Font::interface_font(ukuran);
    return f.get();
}

void GambarEntitas::gambar(mesin::Canvas& c, Entitas& e) {
    const mesin::Vec2 titik = _titik(e);
    if (e.kind == "player") _draw_pemain(c, e, titik);
    else _draw_mob(c, e, titik);
}

void GambarEntitas::_draw_pemain(mesin::Canvas& c, Entitas& e, mesin::Vec2 titik) {
    _sprites.clear();
    _bagian_pemain(e, _sprites);
    std::optional<float> atas;
    std::optional<mesin::Rect> sorot;
    for (const SpriteBagian& s : _sprites) {
        c.draw_texture(*s.sprite.tex, titik + s.sprite.offset);
        // Offsets count from the foot point and up is negative, so the smallest y is the top edge.
        // It is taken before the skip below: weapon, shield and mount raise the top but do not
        // widen the highlight.
        atas = std::min(atas.value_or(s.sprite.offset.y), s.sprite.offset.y);
        if (s.bagian == "senjata" || s.bagian == "shield" || s.bagian == "tunggangan") continue;
        const mesin::Rect r = kotak_sprite(s.sprite);
        sorot = sorot ? gabung_kotak(*sorot, r) : r;
    }
    // If nothing was drawn, or nothing reaches above the foot point, the standard height is used.
    e.atas = atas && *atas < 0 ? *atas : ATAS_PEMAIN;
    // Target 0 means none is selected. The highlight is drawn after the sprites and so lies over
    // them.
    if (sorot && _dunia.sasaran != 0 && _dunia.sasaran == e.id) {
        const mesin::Rect r = mesin::Rect{sorot->x + titik.x, sorot->y + titik.y, sorot->w, sorot->h}.grown(2);
        c.fill_rect(r, WARNA_SOROT);
        c.stroke_rect(r, WARNA_SOROT_GARIS, 2);
    }
    if (e.name.empty()) return;
    if (mesin::Font* f = _font(UKURAN_NAMA)) {
        const float lebar = f->cached(e.name).size.x;
        c.draw_text(*f, e.name, {titik.x - lebar / 2, titik.y + 16 - (float)f->ascent()}, WARNA_NAMA);
    }
}

void GambarEntitas::_draw_mob(mesin::Canvas& c, Entitas& e, mesin::Vec2 titik) {
    // Drawn before the sprite, so the ring lies beneath the creature.
    if (_dunia.sasaran != 0 && _dunia.sasaran == e.id)
        c.draw_arc(titik - mesin::Vec2{0, 2}, 16, 0, 2 * PI, WARNA_CINCIN, 2, 20);
    if (e.kind == "item") {
        // An item drawn by its icon returns without touching `e.atas`. Without a usable icon it
        // falls through to the marker, as a creature without a sprite does.
        if (_ikon) {
            if (std::shared_ptr<mesin::Texture> t = _ikon->icon(e.look, e.color); t && !t->empty()) {
                c.draw_texture(*t, {titik.x - t->width() / 2.0f, titik.y + 6 - (float)t->height()});
                return;
            }
        }
    } else if (aset::Sprite s = _sprite_mob(e); !s.kosong()) {
        c.draw_texture(*s.tex, titik + s.offset);
        e.atas = s.offset.y;
        return;
    }
    e.atas = ATAS_PENANDA;
    _penanda(c, e, titik);
}

void GambarEntitas::_penanda(mesin::Canvas& c, const Entitas& e, mesin::Vec2 titik) {
    const bool barang = e.kind == "item";
    const mesin::Color w = barang ? WARNA_BARANG : e.kind == "npc" ? WARNA_NPC : WARNA_MAKHLUK;
    const mesin::Vec2 pusat = titik - mesin::Vec2{0, 16};
    c.fill_circle(pusat, 10, {w.r, w.g, w.b, 0.75f});
    c.draw_arc(pusat, 10, 0, 2 * PI, WARNA_TEPI_PENANDA, 1.5f, 16);
    if (barang) return;
    mesin::Font* f = _font(UKURAN_PENANDA);
    if (!f) return;
    char teks[64];
    const int n = std::snprintf(teks, sizeof teks, "%s %d", e.kind.c_str(), e.look);
    if (n <= 0) return;
    // `snprintf` returns the length the full text would have had, so a cut text must be limited to
    // what the buffer holds: 70 becomes 63.
    const std::string_view t(teks, std::min((size_t)n, sizeof teks - 1));
    const float lebar = f->cached(t).size.x;
    c.draw_text(*f, t, {titik.x - lebar / 2, titik.y + 4 - (float)f->ascent()}, w);
}

// --- emote icons -----------------------------------------------------------------------

const IkonEmosi* GambarEntitas::ikon_ekspresi(int n) {
    const Entitas* diri = _dunia.diri();
    if (!diri || !_susun.karakter() || n < 0 || n >= Dunia::EMOSI_JUMLAH) return nullptr;
    // The looks are part of the key, so a change of hair or helmet gives a new icon and changing
    // back finds the old one. Failures are cached too, as an empty entry, and are not composed
    // again.
    const std::array<int, 12> kunci{diri->face,    diri->face_color, diri->jenggot, diri->jenggot_warna,
                                    diri->hair,    diri->hair_color, diri->helm,    diri->helm_warna,
                                    diri->mahkota, diri->mahkota_warna, diri->skin, n};
    auto it = _ikon_emosi.find(kunci);
    if (it != _ikon_emosi.end()) return it->second ? &*it->second : nullptr;

    // Facing down, the emote just started: its first frame.
    const int arah = 2;
    // The same rule as in `_gerak_pemain`: only the kiss differs by direction.
    const int dasar = n == EMOSI_KISS ? EMOSI_GERAK_AWAL + EMOSI_KISS : EMOSI_GERAK_AWAL + n - arah;
    std::vector<SpriteBagian> kepala;
    for (int lapis : LAPIS_KEPALA) _susun.sprite_lapis(*diri, lapis, arah, dasar, 0, false, kepala);
    std::optional<IkonEmosi> ikon;
    const bool ada_wajah = std::any_of(kepala.begin(), kepala.end(), [](const SpriteBagian& s) { return s.bagian == "face"; });
    if (ada_wajah) {
        std::optional<mesin::Rect> kotak;
        IkonEmosi k;
        for (SpriteBagian& s : kepala) {
            // Measured before the sprite is moved into the icon on the last line of the loop.
            const mesin::Rect r = kotak_sprite(s.sprite);
            // The face is left out of the box, so the frame follows the rest of the head and not
            // the size of the emote's face.
            if (s.bagian != "face") kotak = kotak ? gabung_kotak(*kotak, r) : r;
            tambah_lapis(k.gambar, std::move(s.sprite));
        }
        // With no other part there is just the face to measure; the list cannot be empty here, as
        // a face was found.
        const mesin::Rect kepala_kotak = kotak ? *kotak : kotak_sprite(k.gambar.lapis.back());
        // A square around the head's centre, sized by the longer side: a head of 30 by 24 gives 30
        // plus the margin on both sides.
        const float sisi = std::max(kepala_kotak.w, kepala_kotak.h) + 2 * TEPI_IKON_EMOSI;
        const mesin::Vec2 pusat = kepala_kotak.center();
        k.kotak = {pusat.x - sisi / 2, pusat.y - sisi / 2, sisi, sisi};
        ikon = std::move(k);
    }
    auto baru = _ikon_emosi.emplace(kunci, std::move(ikon)).first;
    return baru->second ? &*baru->second : nullptr;
}

}  // namespace dunia
