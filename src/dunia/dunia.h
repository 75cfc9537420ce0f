// The world: the client's picture of the current map (cells, entities,
// effects, creature health, damage numbers, the own character), the handlers
// of the client's world events, the filling of a map from the map pack on a
// worker task, walking with local prediction, and the world's frame step.
//
// The world reaches the interface only through Antarmuka. Layers that draw
// or automate (map and entity drawing, auto-hunt, exploration) hook in
// through the signals below.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "aset/palet.h"
#include "dunia/antarmuka.h"
#include "dunia/gambar_lapis.h"
#include "dunia/sel_peta.h"
#include "mesin/geom.h"
#include "mesin/signal.h"
#include "mesin/tasks.h"
#include "protokol/net.h"
#include "protokol/rekaman.h"

namespace aset {
class QvAssets;
class QvChar;
class QvEfek;
class QvPeta;
}  // namespace aset

namespace dunia {

// A tile; (-1, -1) when unknown.
struct Petak {
    int x = -1;
    int y = -1;
    bool operator==(const Petak&) const = default;
};

// Motion bases of the character sprites.
inline constexpr int GERAK_JALAN = 0;
inline constexpr int GERAK_JALAN_SENJATA = 4;
inline constexpr int GERAK_TUNGGANG = 8;
inline constexpr int GERAK_AYUN = 12;
inline constexpr int GERAK_TUSUK = 16;
inline constexpr int GERAK_TEMBAK = 20;
inline constexpr int GERAK_PUNGUT = 24;
inline constexpr int GERAK_SIHIR = 28;
inline constexpr int GERAK_DIAM = 55;
inline constexpr int GERAK_DIAM_SENJATA = 59;

// An entity as the world keeps it: the server's record plus the world's keys.
struct Entitas : protokol::InfoEntitas {
    int step = 0;                // walking frame 0 to 3
    std::optional<int> aksi;     // motion base of a running action
    double aksi_mulai = 0;       // seconds
    double aksi_lama = 0;        // seconds
    std::optional<int> emosi;    // emote 0 to 13
    double emosi_mulai = 0;      // seconds
    float atas = 0;              // top above the foot point, written by the entity drawing
};

struct EfekAktif {
    uint32_t id = 0;             // 0 for a tile effect
    int nomor = 0;
    double mulai = 0;            // seconds
    double lama = 0;             // seconds
    std::optional<mesin::Vec2> pos;
    Petak petak;
};

struct AngkaLuka {
    uint32_t id = 0;
    mesin::Vec2 pos;
    float geser = 0;
    std::string teks;
    double umur = 0;
    bool kritis = false;
    mesin::Color warna;
};

struct Nyawa {
    int persen = 0;
    double waktu = 0;  // seconds
};

// A step toward a tile that looks blocked, waiting for the server.
struct UjiTembus {
    Petak dari;
    Petak ke;
    int dir = 0;
    bool dinding = false;
    double sisa = 0;
};

// The timings of effects, as the world needs them. WaktuEfekQv reads them
// from the effect reader.
class WaktuEfek {
public:
    virtual ~WaktuEfek() = default;
    virtual bool siap() const = 0;
    virtual int jumlah_frame(int nomor) const = 0;
    virtual double lama_putaran(int nomor) const = 0;
    virtual double lama_penutup(int nomor) const = 0;
    virtual double lama_tampil(int nomor, int detik) const = 0;
};

class WaktuEfekQv : public WaktuEfek {
public:
    explicit WaktuEfekQv(const aset::QvEfek& efek) : _efek(efek) {}
    bool siap() const override;
    int jumlah_frame(int nomor) const override;
    double lama_putaran(int nomor) const override;
    double lama_penutup(int nomor) const override;
    double lama_tampil(int nomor, int detik) const override;

private:
    const aset::QvEfek& _efek;
};

// Arrow keys and Ctrl as the scene root last saw them.
struct TombolJalan {
    bool atas = false;
    bool kanan = false;
    bool bawah = false;
    bool kiri = false;
    bool ctrl = false;
};

class Dunia {
public:
    static constexpr int TILE = 48;
    static constexpr std::array<std::array<int, 2>, 4> DIR_DELTA{{{0, -1}, {1, 0}, {0, 1}, {-1, 0}}};
    static constexpr double TURN_COOLDOWN = 0.12;
    static constexpr double BATAS_UJI_TEMBUS = 0.6;
    static constexpr int KOTAK_TEBAL = 2;
    static constexpr int KOTAK_MAKS = 323;
    static constexpr int JANGKAU_X = 19;
    static constexpr int JANGKAU_Y = 17;
    static constexpr int SPEED_BAWAAN = 80;
    static constexpr int SPEED_LAIN = 90;       // others' speed when their record has none
    static constexpr double AKSI_LAMA = 0.45;
    static constexpr double AKSI_LAMA_MAKS = 1.5;
    static constexpr int EMOSI_JENIS_AWAL = 11;
    static constexpr int EMOSI_JUMLAH = 14;
    static constexpr double UMUR_LUKA = 1.2;
    static constexpr double TUMPUK_LUKA = 0.6;
    static constexpr int FASE_MSEC = 125;
    static constexpr int POTRET_PIKSEL = 96;
    static constexpr int64_t JEDA_SIHIR_MSEC = 3000;
    static constexpr double ULANG_SIHIR = 3.5;
    static constexpr std::array<int, 6> WARNA_CHAT{143, 14, 11, 55, 208, 14};
    static constexpr std::array<std::array<uint8_t, 3>, 6> CADANGAN_CHAT{
        {{255, 255, 255}, {255, 255, 87}, {87, 255, 255}, {187, 211, 171}, {255, 179, 91}, {255, 255, 87}}};
    static constexpr mesin::Color WARNA_SISTEM{1.0f, 0.85f, 0.5f};

    Dunia(protokol::QvClient& client, Antarmuka& ui);
    ~Dunia();
    Dunia(const Dunia&) = delete;
    Dunia& operator=(const Dunia&) = delete;

    // Connects the world's handlers to the client's world events (map, cells,
    // position, entities, own step, numbers, state, looks, health, action,
    // effects, chat, speech).
    void sambung_klien();

    // The readers of the current login; any may be null. They must outlive
    // their use here (the scene root replaces them together at each login).
    void set_aset(aset::QvAssets* tile, const aset::QvPeta* paket, aset::QvChar* karakter, const WaktuEfek* efek);

    // --- state ----------------------------------------------------------------
    SelPeta cells;
    int map_id = -1;
    int map_w = 0;
    int map_h = 0;
    std::string map_title;
    int isi_berubah = 0;
    std::map<uint32_t, Entitas> entities;
    std::unordered_map<uint32_t, mesin::Vec2> visual;
    Petak me;
    int64_t me_id = -1;
    int my_dir = 2;
    int my_step = 0;
    uint32_t sasaran = 0;
    mesin::Vec2 geser_kamera;   // in tiles, set by the keyboard
    mesin::Vec2 kamera;          // the camera's centre in world pixels
    mesin::Rect batas_kamera;    // the camera's limits
    mesin::Vec2 ukuran_layar{1280, 720};
    float zoom = 1.0f;
    TombolJalan tombol;

    const std::map<uint32_t, Nyawa>& nyawa() const { return _nyawa; }
    const std::vector<AngkaLuka>& luka() const { return _luka; }
    const std::vector<EfekAktif>& efek_aktif() const { return _efek_aktif; }
    // For the drawing, which keeps `pos` of effects and numbers current.
    std::vector<AngkaLuka>& luka() { return _luka; }
    std::vector<EfekAktif>& efek_aktif() { return _efek_aktif; }
    bool peta_lengkap() const { return _peta_lengkap; }
    int speed() const { return _speed; }
    int64_t hp() const { return _hp; }
    int64_t hp_maks() const { return _hp_maks; }
    int64_t setting() const { return _setting; }
    int fase() const { return _fase; }
    const std::optional<UjiTembus>& uji_tembus() const { return _uji_tembus; }
    bool tembus() const { return _tembus; }
    double walk_timer() const { return _walk_timer; }
    const Entitas* diri() const;

    // The camera's centre on screen after its limits: the view stays inside
    // 0 ... map size in pixels, and a map narrower (or lower) than the view
    // is centred on that axis.
    mesin::Vec2 pusat_layar() const;
    // The cells worth drawing: the view around pusat_layar() grown by one
    // cell up and left and two down and right, inside the map (x, y, w, h).
    mesin::IRect _visible_cells() const;
    // An entity's top point: its visual point (its cell's foot point when it
    // has none yet) raised by `atas` (48 pixels before it was first drawn).
    mesin::Vec2 _puncak(uint32_t id, const Entitas& e) const;

    // Scripted walking direction, -1 for none.
    void set_autowalk(int dir) { _autowalk = dir; }
    int autowalk() const { return _autowalk; }

    // Auto-hunt takes the place of the walking input while on: its pause
    // counts down here and langkah_buru is raised when it runs out.
    bool buru_aktif = false;
    double buru_timer = 0;
    // Set when the player moved locally (the frame-time report reads and clears it).
    bool kin_gerak = false;

    // --- events for the layers above ---------------------------------------
    mesin::Signal<> gambar_ulang;               // every world layer redraws
    mesin::Signal<int> peta_baru;               // a new map number: tile preparation and exploration start over
    mesin::Signal<> antre_tile;                 // the map's cells are complete: queue the tile preparation
    // Raised by frame() once per frame, after the animations and timers have
    // moved on and before the walking input: the frame-time report counts the
    // frame (dt), then the map drawing works off part of its tile queue.
    mesin::Signal<double> langkah_kinerja;
    mesin::Signal<> langkah_tile;
    mesin::Signal<uint32_t> entitas_hilang;     // an entity left the map (auto-hunt drops it as a target)
    mesin::Signal<uint32_t, int, int32_t, bool> kena;  // a creature was hit (auto-hunt's notes)
    mesin::Signal<> langkah_buru;               // auto-hunt's next step

    // --- handlers -------------------------------------------------------------
    void on_map_info(int id, const std::string& title, int w, int h);
    void on_map_cells(int x0, int y0, int w, int h, const std::vector<int32_t>& nilai);
    void on_entity_seen(const protokol::InfoEntitas& info);
    void on_entity_moved(uint32_t id, int x, int y, int dir);
    void on_entity_turned(uint32_t id, int dir);
    void on_entity_gone(uint32_t id);
    void on_keadaan(uint32_t id, int state, int disguise, int speed);
    void on_penampilan(const protokol::Penampilan& rupa);
    void on_aksi(uint32_t id, int kode, int lama);
    void on_efek(uint32_t id, int nomor, int detik);
    void on_efek_petak(int nomor, int detik, int x, int y);
    void on_mob_health(uint32_t id, int persen, int32_t luka, bool kritis);
    void on_stats(const protokol::Stats& stats);
    void on_chat(int kind, const std::string& teks);
    void on_ucapan(int kind, const std::string& teks);
    void on_moved(int x, int y);
    void on_self_walked(int dir, int fx, int fy);

    // --- operations -------------------------------------------------------------
    // Every world layer redraws (raises gambar_ulang).
    void minta_gambar_ulang();
    // Turns the server's spell animations to the player's choice; unless
    // forced, at most one toggle request per JEDA_SIHIR_MSEC.
    void samakan_sihir(bool paksa);
    // One turn or one step; every input that walks the player comes here.
    void _walk(int dir);
    static double detik_langkah(int speed);
    // The walk box for a step to `ke` in `dir`: x0, y0, w, h, checksum.
    std::optional<std::array<int, 5>> _kotak_baru(Petak ke, int dir);
    // The player's layers composed facing down, standing, with no action or
    // emote (riding drawn as standing); empty when the id is unknown or
    // nothing could be drawn.
    GambarLapis gambar_badan(uint32_t id);
    // The level and option word are forgotten before a new login.
    void lupakan_level_dan_setting();
    // Empties the session's state (session end); the map number and size stay.
    void kosongkan_sesi();
    // The world's step, once per frame (dt in seconds).
    void frame(double dt);

    static mesin::Color warna_chat(int kategori);

private:
    // Entities with everything tied to their ids (drawn positions, effects,
    // health, damage numbers, the target, the own id), at every map info.
    void _lupakan_entitas();
    void _isi_dari_paket();
    void _paket_selesai(uint64_t tugas, int id, int64_t mulai_msec, aset::SusunanPeta&& hasil);
    void _cek_lengkap();
    void _catat_tampilan(const protokol::InfoEntitas& e);
    void _segarkan_potret();
    aset::Sprite _sprite_bagian(const std::string& bagian, int model, int arah, int step, int warna, int dasar,
                                int kulit);
    // Whether a part has a sprite at step 0, without building one.
    bool _ada_bagian(const std::string& bagian, int model, int arah, int dasar);
    void _hentikan_efek(uint32_t id, int nomor, Petak petak);
    // Sets the walk timer after a turn or a step that waits `detik`.
    void _tunggu_jalan(double detik);
    void _pindah_lokal(Petak ke, int dir);
    void _set_me(Petak p);
    void _gerak_visual(double dt);
    void _masukan_jalan(double dt);
    void _status_peta();
    bool _di_peta(Petak p) const { return p.x >= 0 && p.y >= 0 && p.x < map_w && p.y < map_h; }
    Entitas* _diri();

    protokol::QvClient& _client;
    Antarmuka& _ui;
    aset::QvAssets* _tile = nullptr;
    const aset::QvPeta* _paket = nullptr;
    aset::QvChar* _karakter = nullptr;
    const WaktuEfek* _efek = nullptr;

    std::map<uint32_t, Nyawa> _nyawa;
    std::vector<AngkaLuka> _luka;
    std::vector<EfekAktif> _efek_aktif;
    int64_t _hp = 0;
    int64_t _hp_maks = 0;
    int _speed = SPEED_BAWAAN;
    int64_t _setting = -1;
    int64_t _level_kelas = -1;
    int64_t _kelas_diminta_msec = -1000000;
    int64_t _sihir_diubah_msec = -1000000;
    bool _peta_lengkap = false;
    mesin::TaskKey _tugas_peta;
    std::unordered_set<uint32_t> _sudah_dicatat;
    int _fase = -1;
    std::optional<std::array<int, 19>> _potret_lapis;  // the layers of the last portrait
    bool _sel_ditolak = false;

    double _walk_timer = 0;
    std::optional<UjiTembus> _uji_tembus;
    bool _tembus = false;
    int64_t _tembok_msec = -1000000;
    int _autowalk = -1;
    std::vector<int32_t> _kotak_nilai;  // the walk box's values (reused)

    std::shared_ptr<bool> _hidup = std::make_shared<bool>(true);  // delayed calls check it
    std::vector<std::function<void()>> _putus;  // disconnects from the client's events
};

}  // namespace dunia
