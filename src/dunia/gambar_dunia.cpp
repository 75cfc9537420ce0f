#include "dunia/gambar_dunia.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>

#include "aset/qvassets.h"
#include "aset/qvefek.h"
#include "mesin/canvas.h"
#include "mesin/clock.h"
#include "mesin/font.h"
#include "mesin/log.h"
#include "mesin/texture.h"

namespace dunia {

namespace {

constexpr const char* LANTAI = "tile";
constexpr const char* OBJEK = "tilec";
constexpr float TILE = (float)Dunia::TILE;
constexpr double UMUR_LUKA = Dunia::UMUR_LUKA;

template <typename Sig, typename Fn>
std::function<void()> sambung(Sig& sig, Fn fn) {
    const mesin::ConnectionId id = sig.connect(std::move(fn));
    return [&sig, id] { sig.disconnect(id); };
}

mesin::IRect tumbuh(mesin::IRect r, int d) { return {r.x - d, r.y - d, r.w + 2 * d, r.h + 2 * d}; }

}  // namespace

bool TileAntre::operator==(const TileAntre& o) const {
    return nomor == o.nomor && std::string_view(prefix) == std::string_view(o.prefix);
}

GambarDunia::GambarDunia(Dunia& dunia, Antarmuka& ui, GambarEntitas& entitas)
    : _dunia(dunia), _ui(ui), _entitas(entitas), _petak_warp(muat_petak_warp()) {
    _putus.push_back(sambung(_dunia.gambar_ulang, [this] { _gambar_ulang(); }));
    _putus.push_back(sambung(_dunia.antre_tile, [this] { _antrekan_tile(); }));
    _putus.push_back(sambung(_dunia.langkah_tile, [this] { _siapkan_tile_sebagian(); }));
    _putus.push_back(sambung(_dunia.peta_baru, [this](int) {
        _kosongkan_antre();
        _gambar_ulang();
    }));
}

GambarDunia::~GambarDunia() {
    for (auto& f : _putus) f();
}

void GambarDunia::set_aset(aset::QvAssets* tile, aset::QvEfek* efek) {
    _tile = tile;
    _efek = efek;
    _tumpukan_objek.clear();
    _kosongkan_antre();
    _kosongkan_goresan();
    _gambar_ulang();
}

WaktuGambar GambarDunia::ambil_waktu() {
    const WaktuGambar w = _waktu;
    _waktu = {};
    return w;
}

void GambarDunia::_kosongkan_antre() {
    _antre_tile.clear();
    _antre_kunci.clear();
    _antre_pusat = {-9999, -9999};
}

void GambarDunia::_kosongkan_goresan() {
    _lantai.clear();
    _bayangan.clear();
    _dunia_gores.clear();
    ++_versi_bayangan;
}

// --- layout ------------------------------------------------------------------------

int GambarDunia::_fase_tile(const char* prefix, int nomor) {
    const int maks = std::max(1, _tile->fase_maksimum(prefix, nomor));
    return std::max(0, _dunia.fase()) % maks;
}

const std::vector<int>& GambarDunia::_tumpukan(int objek) {
    auto it = _tumpukan_objek.find(objek);
    if (it == _tumpukan_objek.end()) it = _tumpukan_objek.emplace(objek, _tile->object_tiles(objek)).first;
    return it->second;
}

void GambarDunia::_tambah_tile(std::vector<Goresan>& ke, const char* prefix, int nomor, mesin::Vec2 pos,
                               float alpha) {
    std::shared_ptr<mesin::Texture> tex = _tile->tile_texture(prefix, nomor, _fase_tile(prefix, nomor));
    if (!tex || tex->empty()) return;
    Goresan g;
    g.tex = std::move(tex);
    g.pos = pos;
    g.alpha = alpha;
    ke.push_back(std::move(g));
}

mesin::Vec2 GambarDunia::_titik(uint32_t id, const Entitas& e) const {
    auto v = _dunia.visual.find(id);
    if (v != _dunia.visual.end()) return v->second;
    return {(float)e.x * TILE + TILE / 2, (float)(e.y + 1) * TILE};
}

bool GambarDunia::susun() {
    if (!_tile || _dunia.cells.jumlah() == 0) {
        if (!_lantai.empty() || !_dunia_gores.empty() || !_bayangan.empty()) _kosongkan_goresan();
        _warp_terlihat = false;
        return false;
    }
    const mesin::IRect area = _dunia._visible_cells();
    if (!(area == _area)) {
        _area = area;
        _perlu_susun = true;
    }
    const bool semi = _ui.bangunan_transparan();
    const bool warp = _ui.tanda_warp();
    if (semi != _semi || warp != _warp) {
        _semi = semi;
        _warp = warp;
        _perlu_susun = true;
    }
    if (!_perlu_susun) return false;
    _perlu_susun = false;
    _susun_ulang();
    return true;
}

void GambarDunia::_susun_ulang() {
    // The last shadows stay alive until the new ones were compared with
    // them: equal texture pointers are then the same textures.
    _bayangan_lama.swap(_bayangan);
    const uint64_t versi = _versi_bayangan;
    _kosongkan_goresan();
    int64_t t0 = mesin::Clock::usec();
    _susun_lantai();
    int64_t t1 = mesin::Clock::usec();
    _waktu.lantai += t1 - t0;
    _susun_bayangan();
    const bool sama = std::equal(_bayangan.begin(), _bayangan.end(), _bayangan_lama.begin(), _bayangan_lama.end(),
                                 [](const Goresan& p, const Goresan& q) {
                                     return p.tex == q.tex && p.pos == q.pos && p.asal == q.asal;
                                 });
    if (sama) _versi_bayangan = versi;
    _bayangan_lama.clear();
    t0 = mesin::Clock::usec();
    _waktu.bayangan += t0 - t1;
    _susun_dunia();
    _waktu.dunia += mesin::Clock::usec() - t0;
}

void GambarDunia::_susun_lantai() {
    const mesin::IRect a = _area;
    for (int y = a.y; y < a.y + a.h; ++y)
        for (int x = a.x; x < a.x + a.w; ++x) {
            std::optional<Sel> s = _dunia.cells.di(x, y);
            if (!s || (*s)[0] == 0) continue;
            // Floors are drawn at their cell; the frame's own offset is not used.
            _tambah_tile(_lantai, LANTAI, (*s)[0], {(float)x * TILE, (float)y * TILE}, 1.0f);
        }
    // Floor tiles no larger than their cell do not overlap, so their order
    // does not show: drawn grouped by texture, the renderer submits a run of
    // the same texture as one batch instead of switching at nearly every tile.
    const bool dalam_sel = std::all_of(_lantai.begin(), _lantai.end(), [](const Goresan& g) {
        return g.tex->width() <= Dunia::TILE && g.tex->height() <= Dunia::TILE;
    });
    if (!dalam_sel) return;
    std::sort(_lantai.begin(), _lantai.end(), [](const Goresan& p, const Goresan& q) {
        if (p.tex != q.tex) return std::less<const mesin::Texture*>()(p.tex.get(), q.tex.get());
        return p.pos.y != q.pos.y ? p.pos.y < q.pos.y : p.pos.x < q.pos.x;
    });
}

void GambarDunia::_susun_bayangan() {
    const mesin::IRect a = tumbuh(_area, TEPI_BAYANGAN);
    for (auto& [id, e] : _dunia.entities) {
        if (e.kind == "item" || !_dalam(a, e.x, e.y)) continue;
        _sprite.clear();
        _entitas.sprite_entitas(e, _sprite);
        const mesin::Vec2 kaki = _titik(id, e);
        for (const SpriteBagian& s : _sprite) {
            if (s.sprite.kosong()) continue;
            Goresan g;
            g.tex = s.sprite.tex;
            g.pos = s.sprite.offset;
            g.asal = kaki;
            _bayangan.push_back(std::move(g));
        }
    }
    // Black shadows in one group darken the union of what they cover, in
    // any order: grouped by texture, the renderer submits a run of the same
    // texture as one batch, where switching textures at nearly every sprite
    // costs several times the drawing.
    std::stable_sort(_bayangan.begin(), _bayangan.end(), [](const Goresan& p, const Goresan& q) {
        return std::less<const mesin::Texture*>()(p.tex.get(), q.tex.get());
    });
}

void GambarDunia::_susun_dunia() {
    const mesin::IRect a = _area;
    auto tambah_entitas = [this](uint32_t id) {
        Goresan g;
        g.jenis = Goresan::ENTITAS;
        g.id = id;
        _dunia_gores.push_back(std::move(g));
    };
    // 1. Ground items.
    for (const auto& [id, e] : _dunia.entities)
        if (e.kind == "item" && _dalam(a, e.x, e.y)) tambah_entitas(id);

    // 2. The other entities by row, in the order of the entity map.
    const int baris_awal = a.y;
    const int baris_akhir = std::min(a.y + a.h - 1 + BARIS_BAWAH, std::max(a.y, _dunia.map_h - 1));
    const int jumlah_baris = std::max(0, baris_akhir - baris_awal + 1);
    _awal_baris.assign((size_t)jumlah_baris + 1, 0);
    auto masuk = [&](const Entitas& e) {
        return e.kind != "item" && e.x >= a.x && e.x < a.x + a.w && e.y >= baris_awal && e.y <= baris_akhir;
    };
    for (const auto& [id, e] : _dunia.entities)
        if (masuk(e)) ++_awal_baris[(size_t)(e.y - baris_awal) + 1];
    for (size_t i = 1; i < _awal_baris.size(); ++i) _awal_baris[i] += _awal_baris[i - 1];
    _per_baris.resize(_awal_baris.back());
    for (const auto& [id, e] : _dunia.entities)
        if (masuk(e)) _per_baris[(size_t)_awal_baris[(size_t)(e.y - baris_awal)]++] = id;
    // _awal_baris[r] now holds the end of row r: row r spans [end of r - 1, end of r).

    // 3. Each row: its objects from the base upwards, then its entities.
    const float alpha = _semi ? BANGUNAN_SEMI : 1.0f;
    for (int r = 0; r < jumlah_baris; ++r) {
        const int y = baris_awal + r;
        for (int x = a.x; x < a.x + a.w; ++x) {
            std::optional<Sel> s = _dunia.cells.di(x, y);
            if (!s || (*s)[2] == 0) continue;
            const std::vector<int>& tumpukan = _tumpukan((*s)[2]);
            for (size_t k = 0; k < tumpukan.size(); ++k) {
                const int nomor = tumpukan[k];
                const mesin::Vec2 o = _tile->tile_offset(OBJEK, nomor);
                _tambah_tile(_dunia_gores, OBJEK, nomor,
                             {(float)x * TILE + o.x, (float)(y - (int)k) * TILE + o.y}, alpha);
            }
        }
        const size_t dari = r == 0 ? 0 : (size_t)_awal_baris[(size_t)r - 1];
        for (size_t i = dari; i < (size_t)_awal_baris[(size_t)r]; ++i) tambah_entitas(_per_baris[i]);
    }
}

// --- drawing -------------------------------------------------------------------------

void GambarDunia::gambar(mesin::Canvas& c) {
    const bool disusun = susun();
    if (!_tile || _dunia.cells.jumlah() == 0) return;

    const float z = _dunia.zoom > 0 ? _dunia.zoom : 1.0f;
    const mesin::Vec2 pusat = _dunia.pusat_layar();
    const mesin::Transform2D kamera = mesin::Transform2D::translation(_dunia.ukuran_layar.x / 2, _dunia.ukuran_layar.y / 2) *
                                      mesin::Transform2D::scaling(z, z) *
                                      mesin::Transform2D::translation(-pusat.x, -pusat.y);
    mesin::TransformScope lingkup(c, kamera);

    // While nothing in it changes, the world below the effects, bars and
    // damage numbers is drawn once into a kept layer and composited from
    // there: its drawing is first run without submitting, for its
    // fingerprint. A world that stayed for a frame, or that changed after
    // it had stayed (a creature's standing loop ticking), goes into the
    // layer; one that keeps changing (walking) is drawn directly. Only
    // where a layer costs no read-back.
    if (c.groups_cheap() && !c.fingerprinting() && c.group_depth() == 0) {
        c.begin_fingerprint();
        _gambar_bawah(c, disusun);
        const uint64_t sidik = c.end_fingerprint();
        const bool sama = sidik == _sidik_dunia;
        const bool ke_lapis = sama || _dunia_diam;
        _sidik_dunia = sidik;
        _dunia_diam = sama;
        if (!sama) _lapis_dunia.reset();
        // The layers' own parts count themselves; the composite counts here.
        if (ke_lapis && !_lapis_dunia.valid(c)) {
            c.begin_kept(_lapis_dunia);
            _gambar_bawah(c, false);
            c.end_kept(_lapis_dunia);
        }
        if (ke_lapis && _lapis_dunia.valid(c)) {
            const int64_t t0 = mesin::Clock::usec();
            c.draw_kept(_lapis_dunia, 1.0f);
            _waktu.dunia += mesin::Clock::usec() - t0;
        } else {
            _gambar_bawah(c, false);
        }
    } else {
        _gambar_bawah(c, disusun);
    }

    const int64_t t1 = mesin::Clock::usec();
    _gambar_efek(c);
    _gambar_nyawa_semua(c);
    _gambar_luka(c);
    _waktu.dunia += mesin::Clock::usec() - t1;
}

void GambarDunia::_gambar_bawah(mesin::Canvas& c, bool disusun) {
    // The shadows go into their kept layer first, when they changed, and
    // are composited over the floor and the markers: the renderer works on
    // the layer while those are drawn instead of stalling at the composite.
    // Unchanged, the last drawing is composited again.
    const bool sidik = c.fingerprinting();
    int64_t t0 = mesin::Clock::usec();
    if (!sidik) _gambar_bayangan(c);
    int64_t t1 = mesin::Clock::usec();
    _waktu.bayangan += t1 - t0;

    _main_ulang(c, _lantai);
    t0 = mesin::Clock::usec();
    _waktu.lantai += t0 - t1;

    // The marker layer changes every frame while a marker is in view; with
    // none in view its last drawing was empty and stays so until a redraw.
    if (!_warp) _warp_terlihat = false;
    else if (disusun || _warp_terlihat) _gambar_tanda_warp(c);

    t0 = mesin::Clock::usec();
    if (sidik) {
        // What the shadow layer shows follows its list and where it lands.
        const mesin::Transform2D xf = c.transform();
        c.fingerprint_add(_bayangan.empty() ? 0 : _versi_bayangan);
        for (float v : {xf.a, xf.b, xf.c, xf.d, xf.tx, xf.ty, c.modulate().r, c.modulate().g, c.modulate().b,
                        c.modulate().a})
            c.fingerprint_add(std::bit_cast<uint32_t>(v));
    } else if (!_bayangan.empty()) {
        c.draw_kept(_lapis_bayangan, GELAP_BAYANGAN);
    }
    t1 = mesin::Clock::usec();
    _waktu.bayangan += t1 - t0;

    _main_ulang(c, _dunia_gores);
    _waktu.dunia += mesin::Clock::usec() - t1;
}

void GambarDunia::_gambar_bayangan(mesin::Canvas& c) {
    if (_bayangan.empty()) return;
    KunciBayangan kunci{_versi_bayangan, c.transform(), c.modulate(), false, {}};
    kunci.klip = c.clip_rect(&kunci.kotak_klip);
    if (_lapis_bayangan.valid(c) && kunci == _kunci_bayangan) return;
    c.begin_kept(_lapis_bayangan);
    const mesin::Transform2D dasar = c.transform();
    for (const Goresan& g : _bayangan) {
        // Sprite point (u, v) from the foot lands at (u - 0.45 v, 0.55 v).
        c.set_transform(dasar * mesin::Transform2D::from_axes({1, 0}, MIRING_BAYANGAN, g.asal));
        c.draw_texture(*g.tex, g.pos, mesin::colors::black);
    }
    c.set_transform(dasar);
    c.end_kept(_lapis_bayangan);
    _kunci_bayangan = kunci;
}

void GambarDunia::_main_ulang(mesin::Canvas& c, const std::vector<Goresan>& daftar) {
    for (const Goresan& g : daftar) {
        if (g.jenis == Goresan::ENTITAS) {
            auto it = _dunia.entities.find(g.id);
            if (it != _dunia.entities.end()) _entitas.gambar(c, it->second);
        } else {
            c.draw_texture(*g.tex, g.pos, mesin::colors::white.with_alpha(g.alpha));
        }
    }
}

void GambarDunia::_gambar_tanda_warp(mesin::Canvas& c) {
    _warp_terlihat = false;
    auto it = _petak_warp.find(_dunia.map_id);
    if (it == _petak_warp.end()) return;
    const double t = (double)mesin::Clock::msec() / 1000.0;
    // The effect's frame, or the drawn marker: chosen once for every marker.
    aset::SpriteEfek efek;
    if (_efek && _efek->siap()) {
        const int langkah = _efek->langkah_pada(EFEK_WARP, t, -1);
        if (langkah >= 0) efek = _efek->sprite(EFEK_WARP, langkah);
    }
    for (const Petak& p : it->second) {
        if (!_dalam(_area, p.x, p.y)) continue;
        _warp_terlihat = true;
        if (!efek.kosong()) {
            const mesin::Vec2 pusat{p.x * TILE + TILE / 2, p.y * TILE + TILE / 2};
            c.draw_texture(*efek.tex, pusat + efek.offset, mesin::colors::white.with_alpha(efek.alpha));
        } else {
            gambar_tanda_warp(c, p.x, p.y, t);
        }
    }
}

void GambarDunia::_gambar_efek(mesin::Canvas& c) {
    if (!_efek || !_efek->siap()) return;
    const double t = mesin::Clock::seconds();
    for (EfekAktif& a : _dunia.efek_aktif()) {
        std::optional<mesin::Vec2> pos;
        if (a.id == 0) {
            pos = mesin::Vec2{a.petak.x * TILE + TILE / 2, (a.petak.y + 1) * TILE};
        } else if (auto it = _dunia.entities.find(a.id); it != _dunia.entities.end()) {
            a.pos = _titik(a.id, it->second);
            pos = a.pos;
        } else {
            pos = a.pos;
        }
        if (!pos) continue;
        const int langkah = _efek->langkah_pada(a.nomor, t - a.mulai, a.lama);
        if (langkah < 0) continue;
        const aset::SpriteEfek s = _efek->sprite(a.nomor, langkah);
        if (s.kosong()) continue;
        c.draw_texture(*s.tex, *pos + s.offset, mesin::colors::white.with_alpha(s.alpha));
    }
}

int persen_bar(const Dunia& dunia, uint32_t id, const Entitas& e, double sekarang) {
    if (e.kind == "item" || e.kind == "npc" || (dunia.me_id >= 0 && id == (uint32_t)dunia.me_id)) return -1;
    auto n = dunia.nyawa().find(id);
    if (n != dunia.nyawa().end() && sekarang - n->second.waktu <= NYAWA_TAMPIL) return n->second.persen;
    if (dunia.sasaran == id && e.kind != "player") return 100;
    return -1;
}

mesin::Color warna_bar(float rasio) {
    if (rasio < 0.25f) return {0.95f, 0.2f, 0.2f};
    if (rasio < 0.5f) return {0.95f, 0.75f, 0.2f};
    return {0.3f, 0.85f, 0.3f};
}

RupaLuka rupa_luka(const AngkaLuka& l) {
    const float t = (float)(l.umur / UMUR_LUKA);
    RupaLuka r;
    r.opasitas = std::clamp(1.0f - std::max(0.0f, t - 0.4f) / 0.6f, 0.0f, 1.0f);
    r.naik = BAR_JARAK + BAR_TINGGI + 6 + l.geser + 30 * t;
    return r;
}

void GambarDunia::_gambar_nyawa_semua(mesin::Canvas& c) {
    const double t = mesin::Clock::seconds();
    for (const auto& [id, e] : _dunia.entities) {
        const int persen = persen_bar(_dunia, id, e, t);
        if (persen < 0) continue;
        const mesin::Vec2 p = _dunia._puncak(id, e) - mesin::Vec2{BAR_LEBAR / 2.0f, BAR_JARAK + BAR_TINGGI};
        const float rasio = std::clamp(persen / 100.0f, 0.0f, 1.0f);
        const mesin::Color isi = warna_bar(rasio);
        c.fill_rect({p.x - 1, p.y - 1, BAR_LEBAR + 2.0f, BAR_TINGGI + 2.0f}, {0, 0, 0, 0.85f});
        c.fill_rect({p.x, p.y, (float)BAR_LEBAR, (float)BAR_TINGGI}, {0.25f, 0.05f, 0.05f, 0.9f});
        if (rasio > 0) {
            c.fill_rect({p.x, p.y, BAR_LEBAR * rasio, (float)BAR_TINGGI}, isi);
            c.fill_rect({p.x, p.y, BAR_LEBAR * rasio, 2.0f}, {1, 1, 1, 0.25f});
        }
    }
}

void GambarDunia::_gambar_luka(mesin::Canvas& c) {
    std::vector<AngkaLuka>& luka = _dunia.luka();
    if (luka.empty()) return;
    if (!_font_luka) _font_luka = mesin::Font::interface_font(18);
    if (!_font_kritis) _font_kritis = mesin::Font::interface_font(22);
    for (AngkaLuka& l : luka) {
        if (auto it = _dunia.entities.find(l.id); it != _dunia.entities.end()) l.pos = _dunia._puncak(l.id, it->second);
        const mesin::Font* font = l.kritis ? _font_kritis.get() : _font_luka.get();
        if (!font) continue;
        const RupaLuka r = rupa_luka(l);
        // From cached digits: every hit has its own value, and one rendering
        // per value would be kept long after the number faded.
        const float lebar = mesin::Canvas::glyph_text_width(*font, l.teks);
        // The baseline starts at pos + (-width / 2, -rise).
        const mesin::Vec2 garis{l.pos.x - lebar / 2, l.pos.y - r.naik - (float)font->ascent()};
        c.draw_glyph_text(*font, l.teks, garis, l.warna.with_alpha(r.opasitas), 4,
                          mesin::Color{0, 0, 0, 0.9f * r.opasitas});
    }
}

// --- tile preparation ----------------------------------------------------------------

void GambarDunia::_antrekan_tile() {
    if (!_tile || !_dunia.peta_lengkap()) return;
    _antre_pusat = _dunia.me;
    const mesin::IRect v = tumbuh(_dunia._visible_cells(), TEPI_SIAP);
    const int x0 = std::max(0, v.x), y0 = std::max(0, v.y);
    const int x1 = std::min(_dunia.map_w, v.x + v.w), y1 = std::min(_dunia.map_h, v.y + v.h);
    int ditambah = 0;
    auto antrekan = [&](const char* prefix, int nomor) {
        if (_tile->tile_siap(prefix, nomor)) return;
        if (!_antre_kunci.insert(aset::QvAssets::_kunci_tile(prefix, nomor, 0)).second) return;
        _antre_tile.push_back({prefix, nomor});
        ++ditambah;
    };
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            std::optional<Sel> s = _dunia.cells.di(x, y);
            if (!s) continue;
            if ((*s)[0] != 0) antrekan(LANTAI, (*s)[0]);
            if ((*s)[2] != 0)
                for (int nomor : _tumpukan((*s)[2])) antrekan(OBJEK, nomor);
        }
    if (ditambah > 0) mesin::log_line(mesin::strf("[kinerja] menyiapkan %d tile di sekitar karakter", ditambah));
}

void GambarDunia::_siapkan_tile_sebagian() {
    if (!_tile) return;
    const Petak me = _dunia.me;
    if (_dunia.peta_lengkap() && me.x >= 0 &&
        std::abs(me.x - _antre_pusat.x) + std::abs(me.y - _antre_pusat.y) >= TEPI_SIAP / 2)
        _antrekan_tile();
    if (_antre_tile.empty()) return;
    const int64_t mulai = mesin::Clock::usec();
    while (!_antre_tile.empty() && mesin::Clock::usec() - mulai < ANGGARAN_TILE_USEC) {
        const TileAntre t = _antre_tile.back();
        _antre_tile.pop_back();
        _antre_kunci.erase(aset::QvAssets::_kunci_tile(t.prefix, t.nomor, 0));
        _tile->siapkan_tile(t.prefix, t.nomor);
    }
    if (_antre_tile.empty()) mesin::log_line("[kinerja] tile sekitar karakter siap");
}

}  // namespace dunia
