// Entity drawing: the visual point, walking, action and emote frames, the
// composition of a player's layers, creatures, non-player characters and
// ground items, the selection highlight, name labels, the markers of
// entities without a picture, and the emote icons. The map drawing calls
// it row by row and reuses the same sprites for the shadows.
#pragma once

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "aset/palet.h"
#include "dunia/dunia.h"
#include "mesin/geom.h"

namespace aset {
class QvChar;
class QvItem;
class QvMob;
class QvTunggangan;
}  // namespace aset

namespace mesin {
class Canvas;
class Font;
}  // namespace mesin

namespace dunia {

// One sprite of an entity in drawing order, tagged with its part name
// ("tunggangan" for the mount, "mob" for a creature's one sprite).
struct SpriteBagian {
    aset::Sprite sprite;
    std::string bagian;
};

// Emote motions: emote n plays motion 38 + n.
inline constexpr int EMOSI_GERAK_AWAL = 38;
inline constexpr int EMOSI_GERAK_AKHIR = 54;
inline constexpr int EMOSI_DANSA = 11;
inline constexpr int EMOSI_KISS = 13;
inline constexpr double EMOSI_LAMA = 2.5;

// Player layers.
inline constexpr int LAPIS_BADAN = 50;
inline constexpr int LAPIS_SENJATA = 55;
inline constexpr int LAPIS_PERISAI = 56;
inline constexpr int LAPIS_SEPATU = 58;
inline constexpr int LAPIS_TUNGGANGAN = 60;
inline constexpr std::array<int, 4> LAPIS_KEPALA{51, 52, 53, 54};
// The layer order of a motion the motion table does not list.
inline constexpr std::array<int, 12> URUT_CADANGAN{62, 57, 58, 50, 59, 51, 52, 53, 54, 56, 55, 61};
// Model numbers of the body and the weapon: file m / LOOK_KELOMPOK of the
// group, model m mod LOOK_KELOMPOK in it.
inline constexpr int LOOK_KELOMPOK = 10000;
inline constexpr std::array<const char*, 2> BERKAS_BADAN{"body", "coat"};
inline constexpr std::array<const char*, 4> BERKAS_SENJATA{"sword", "spear", "bow", "fan"};
// Bodies below LOOK_KELOMPOK that leave the shoes visible.
inline constexpr std::array<int, 6> BADAN_BERSEPATU{0, 1, 57, 58, 160, 161};

// A sprite's rectangle relative to the foot point, and the union of two.
inline mesin::Rect kotak_sprite(const aset::Sprite& s) {
    return {s.offset.x, s.offset.y, (float)s.tex->width(), (float)s.tex->height()};
}
inline mesin::Rect gabung_kotak(const mesin::Rect& a, const mesin::Rect& b) {
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const float x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}
// Appends a sprite to a composed picture, growing its rectangle.
inline void tambah_lapis(GambarLapis& g, aset::Sprite s) {
    const mesin::Rect r = kotak_sprite(s);
    g.kotak = g.lapis.empty() ? r : gabung_kotak(g.kotak, r);
    g.lapis.push_back(std::move(s));
}
// A model field that names no part.
inline bool tanpa_model(int m) { return m == protokol::TIDAK_DIPAKAI || m == 255; }

// What a player's layers show at one moment: the body's motion base and
// step, and the head's while it plays an emote.
struct GerakPemain {
    int arah = 2;
    int dasar = GERAK_DIAM;
    int step = 0;
    bool kepala_emosi = false;  // the head plays an emote: weapon and shield are hidden
    int dasar_kepala = 0;
    int step_kepala = 0;
    bool tunggang = false;      // layer 60 holds the mount
    bool jalan = false;         // the mount walks
};

// The composition of a player from its part layers, shared by the world
// drawing, the shadows, the body picture and the portrait. Layer orders of
// the motion table are kept per motion and step, and the working lists are
// reused, so composing allocates nothing once a combination was seen.
class SusunPemain {
public:
    void set_aset(aset::QvChar* karakter, aset::QvTunggangan* tunggangan);
    aset::QvChar* karakter() const { return _karakter; }

    // The sprites of every layer in drawing order, appended to `keluar`.
    void susun(const protokol::RupaPemain& rupa, const GerakPemain& g, std::vector<SpriteBagian>& keluar);
    // The sprites of one layer (`_sprite_lapis`) with the given base and step.
    void sprite_lapis(const protokol::RupaPemain& rupa, int lapis, int arah, int dasar, int step, bool jalan,
                      std::vector<SpriteBagian>& keluar);
    // The layer order of a motion at a step, or the fallback order.
    std::span<const int> urutan(int gerak, int step);

    // A part sprite: the body and the weapon ("senjata") through their file
    // groups, the other parts directly.
    static aset::Sprite sprite_bagian(aset::QvChar& karakter, std::string_view bagian, int model, int arah, int step,
                                      int warna, int dasar, int kulit);
    // Whether sprite_bagian would give a picture; builds none.
    static bool ada_bagian(aset::QvChar& karakter, std::string_view bagian, int model, int arah, int step, int dasar);
    // The shoe model that shows with this body (65535 for none).
    static int sepatu_tampak(const protokol::RupaPemain& rupa);
    static bool gerak_emosi(int gerak) { return gerak >= EMOSI_GERAK_AWAL && gerak <= EMOSI_GERAK_AKHIR; }

private:
    struct Rentang {
        int lapis;
        size_t awal, jumlah;
    };

    aset::QvChar* _karakter = nullptr;
    aset::QvTunggangan* _tunggangan = nullptr;
    std::map<std::pair<int, int>, std::vector<int>> _urutan;
    std::vector<int> _urut;
    std::vector<SpriteBagian> _buf;
    std::vector<Rentang> _rentang;
};

// An emote icon: the head layers of the own character making the emote,
// and the transparent square (in the sprites' frame) they are blended into.
struct IkonEmosi {
    GambarLapis gambar;
    mesin::Rect kotak;
};

class GambarEntitas {
public:
    static constexpr double LANGKAH_MENDARAT = 0.6;
    static constexpr int DIAM_MSEC = 180;     // the standing loop advances this often
    static constexpr int DIAM_FRAME = 6;
    static constexpr float TEPI_IKON_EMOSI = 10;
    static constexpr float ATAS_PEMAIN = -60;  // top of a player whose sprites start below the foot point
    static constexpr float ATAS_PENANDA = -28;

    explicit GambarEntitas(Dunia& dunia);
    ~GambarEntitas();
    GambarEntitas(const GambarEntitas&) = delete;
    GambarEntitas& operator=(const GambarEntitas&) = delete;

    // The readers of the current login; any may be null.
    void set_aset(aset::QvChar* karakter, aset::QvMob* makhluk, aset::QvTunggangan* tunggangan, aset::QvItem* ikon);

    // The sprites of a player (all layers in order) or of a creature or
    // non-player character (its one sprite), appended to `keluar`; nothing
    // for items and for entities without a picture. Expired actions and
    // emotes are removed here.
    void sprite_entitas(Entitas& e, std::vector<SpriteBagian>& keluar);

    // Draws one entity at its visual point and writes its `atas`.
    void gambar(mesin::Canvas& c, Entitas& e);

    // The emote icon of the own character for emote n (0 to 13); null while
    // the own entity or its face is missing. Built once per head look and
    // emote; the record stays valid until the readers change.
    const IkonEmosi* ikon_ekspresi(int n);

    // --- the steps, also read by the tests ---------------------------------
    // The drawn point, created at the target point on first use.
    mesin::Vec2 _titik(const Entitas& e);
    bool _sedang_jalan(const Entitas& e);
    int _langkah(const Entitas& e);
    // Removes an action or emote whose time is over.
    static void _bersihkan(Entitas& e, double sekarang);
    int _langkah_aksi(const Entitas& e, double sekarang) const;
    int _frame_gerak_arah(int gerak, int arah) const;
    // The motions of a player's layers now.
    GerakPemain _gerak_pemain(const Entitas& e, double sekarang, int64_t msec);
    void _bagian_pemain(Entitas& e, std::vector<SpriteBagian>& keluar);
    aset::Sprite _sprite_mob(const Entitas& e);

private:
    void _draw_pemain(mesin::Canvas& c, Entitas& e, mesin::Vec2 titik);
    void _draw_mob(mesin::Canvas& c, Entitas& e, mesin::Vec2 titik);
    void _penanda(mesin::Canvas& c, const Entitas& e, mesin::Vec2 titik);
    mesin::Font* _font(int ukuran);

    Dunia& _dunia;
    SusunPemain _susun;
    aset::QvMob* _makhluk = nullptr;
    aset::QvItem* _ikon = nullptr;
    std::vector<SpriteBagian> _sprites;  // reused for each drawn player
    std::shared_ptr<mesin::Font> _font_nama;
    std::shared_ptr<mesin::Font> _font_penanda;
    std::map<std::array<int, 12>, std::optional<IkonEmosi>> _ikon_emosi;
};

}  // namespace dunia
