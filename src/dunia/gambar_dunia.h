// The map drawing: the floor, the warp markers, the shadows of creatures
// and players as one group, and the world canvas (ground items, then the
// object tiles and standing entities row by row, effects, health bars and
// damage numbers), under a camera that follows the player.
//
// The floor, the shadows and the world canvas are laid out on demand: when
// the world asks for a redraw, at every step of the palette clock, and when
// the visible cells or the drawing settings change. What was laid out is
// kept as a list of draws and replayed every frame, so a frame in which
// nothing changed costs the draws alone. The shadows are drawn into a kept
// layer only when they or the camera changed. Where a layer is cheap, the
// replay is first run without submitting, for a fingerprint: a world whose
// fingerprint stayed for a frame is drawn once into a kept layer and then
// composited from it alone until something in it changes. Entities are
// drawn at replay by the entity drawing, in their place among the object
// tiles; effects, health bars and damage numbers change every frame while
// they exist and are drawn directly, over that layer.
//
// Tile textures near the player are built ahead of need by a queue worked
// off within a time budget per frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "dunia/dunia.h"
#include "dunia/gambar_entitas.h"
#include "dunia/tanda_warp.h"
#include "mesin/canvas.h"
#include "mesin/geom.h"

namespace aset {
class QvAssets;
class QvEfek;
}  // namespace aset

namespace mesin {
class Font;
class Texture;
}  // namespace mesin

namespace dunia {

inline constexpr mesin::Vec2 MIRING_BAYANGAN{-0.45f, 0.55f};
inline constexpr float GELAP_BAYANGAN = 0.32f;
inline constexpr float BANGUNAN_SEMI = 0.5f;
inline constexpr int ANGGARAN_TILE_USEC = 2500;
inline constexpr int TEPI_SIAP = 12;
// Rows below the view whose objects are still drawn: tall objects reach up into it.
inline constexpr int BARIS_BAWAH = 12;
// Shadows are cast by entities up to this many cells outside the view.
inline constexpr int TEPI_BAYANGAN = 3;
inline constexpr int BAR_LEBAR = 48;
inline constexpr int BAR_TINGGI = 7;
inline constexpr int BAR_JARAK = 6;
// A health report shows its bar this long (seconds).
inline constexpr double NYAWA_TAMPIL = 10.0;

// The health percentage whose bar an entity shows at `sekarang` (seconds),
// or -1 for none: a report at most 10 s old, else a full bar for the
// selected target unless it is a player. Items, non-player characters and
// the own character never show one.
int persen_bar(const Dunia& dunia, uint32_t id, const Entitas& e, double sekarang);
// The fill colour of a bar filled to `rasio` (0 ... 1).
mesin::Color warna_bar(float rasio);

// How a damage number shows at its age: opacity and rise above its point.
struct RupaLuka {
    float opasitas = 1;
    float naik = 0;
};
RupaLuka rupa_luka(const AngkaLuka& l);

// One draw of a laid-out layer.
struct Goresan {
    enum Jenis : uint8_t { TEKSTUR, ENTITAS };
    Jenis jenis = TEKSTUR;
    std::shared_ptr<mesin::Texture> tex;
    mesin::Vec2 pos;     // top-left corner; for shadows relative to `asal`
    mesin::Vec2 asal;    // shadows: the foot point the shadow leans from
    float alpha = 1.0f;
    uint32_t id = 0;     // ENTITAS: the entity drawn here
};

// A tile waiting in the preparation queue.
struct TileAntre {
    const char* prefix = "tile";  // "tile" (floor) or "tilec" (object)
    int nomor = 0;
    bool operator==(const TileAntre& o) const;
};

// Microseconds spent laying out and drawing each layer.
struct WaktuGambar {
    int64_t dunia = 0;
    int64_t lantai = 0;
    int64_t bayangan = 0;
};

class GambarDunia {
public:
    GambarDunia(Dunia& dunia, Antarmuka& ui, GambarEntitas& entitas);
    ~GambarDunia();
    GambarDunia(const GambarDunia&) = delete;
    GambarDunia& operator=(const GambarDunia&) = delete;

    // The readers of the current login; either may be null.
    void set_aset(aset::QvAssets* tile, aset::QvEfek* efek);
    // The warp and cave cells per map (read from the resources at start).
    void set_petak_warp(PetakWarp petak) { _petak_warp = std::move(petak); _gambar_ulang(); }

    // Draws every layer; the current transform maps the view (the world's
    // `ukuran_layar`) to the screen.
    void gambar(mesin::Canvas& c);
    // Lays the layers out again when something asked for it, the visible
    // cells moved or the drawing settings changed; true when it did.
    bool susun();

    void _gambar_ulang() { _perlu_susun = true; }
    bool perlu_susun() const { return _perlu_susun; }

    // ---- tile preparation ----
    void _antrekan_tile();
    void _siapkan_tile_sebagian();
    bool tile_sedang_disiapkan() const { return !_antre_tile.empty(); }
    const std::vector<TileAntre>& antre_tile() const { return _antre_tile; }
    Petak antre_pusat() const { return _antre_pusat; }

    // ---- what the last layout and drawing gave (frame-time report, tests) ----
    const std::vector<Goresan>& goresan_lantai() const { return _lantai; }
    const std::vector<Goresan>& goresan_bayangan() const { return _bayangan; }
    const std::vector<Goresan>& goresan_dunia() const { return _dunia_gores; }
    mesin::IRect area() const { return _area; }
    bool warp_terlihat() const { return _warp_terlihat; }
    // The layer times since the last call.
    WaktuGambar ambil_waktu();

private:
    void _susun_ulang();
    void _susun_lantai();
    void _susun_bayangan();
    void _susun_dunia();
    void _tambah_tile(std::vector<Goresan>& ke, const char* prefix, int nomor, mesin::Vec2 pos, float alpha);
    const std::vector<int>& _tumpukan(int objek);
    void _main_ulang(mesin::Canvas& c, const std::vector<Goresan>& daftar);
    void _gambar_tanda_warp(mesin::Canvas& c);
    void _gambar_efek(mesin::Canvas& c);
    void _gambar_nyawa_semua(mesin::Canvas& c);
    void _gambar_luka(mesin::Canvas& c);
    mesin::Vec2 _titik(uint32_t id, const Entitas& e) const;
    int _fase_tile(const char* prefix, int nomor);
    bool _dalam(mesin::IRect r, int x, int y) const { return x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h; }
    void _kosongkan_antre();
    void _kosongkan_goresan();
    void _gambar_bayangan(mesin::Canvas& c);
    // The floor, the markers, the shadows and the world canvas.
    void _gambar_bawah(mesin::Canvas& c, bool disusun);

    Dunia& _dunia;
    Antarmuka& _ui;
    GambarEntitas& _entitas;
    aset::QvAssets* _tile = nullptr;
    aset::QvEfek* _efek = nullptr;
    PetakWarp _petak_warp;

    bool _perlu_susun = true;
    mesin::IRect _area{0, 0, -1, -1};
    bool _semi = false;       // the drawing settings at the last layout
    bool _warp = true;
    bool _warp_terlihat = false;

    std::vector<Goresan> _lantai;
    std::vector<Goresan> _bayangan;
    std::vector<Goresan> _bayangan_lama;  // the last layout's, while the new one is compared with it
    // The shadows as last drawn into their kept layer: drawn again only
    // when the shadow list changed or they would land elsewhere on the
    // target (camera, zoom, clip, tint), else composited as they are.
    struct KunciBayangan {
        uint64_t versi = 0;
        mesin::Transform2D xf;
        mesin::Color mod;
        bool klip = false;
        mesin::IRect kotak_klip;
        bool operator==(const KunciBayangan&) const = default;
    };
    uint64_t _versi_bayangan = 1;  // grows whenever the laid-out shadows change
    KunciBayangan _kunci_bayangan;
    mesin::KeptLayer _lapis_bayangan;
    // The world below the effects as last drawn, and the fingerprint of
    // the last frame's.
    mesin::KeptLayer _lapis_dunia;
    uint64_t _sidik_dunia = 0;
    bool _dunia_diam = false;  // the last frame's world was as the one before
    std::vector<Goresan> _dunia_gores;
    std::unordered_map<int, std::vector<int>> _tumpukan_objek;  // object number -> its tiles
    std::vector<SpriteBagian> _sprite;                          // reused per entity
    std::vector<int> _awal_baris;                               // entities per row (counting sort)
    std::vector<uint32_t> _per_baris;

    std::vector<TileAntre> _antre_tile;
    std::unordered_set<uint64_t> _antre_kunci;
    Petak _antre_pusat{-9999, -9999};

    WaktuGambar _waktu;
    std::shared_ptr<mesin::Font> _font_luka;
    std::shared_ptr<mesin::Font> _font_kritis;
    std::vector<std::function<void()>> _putus;
};

}  // namespace dunia
